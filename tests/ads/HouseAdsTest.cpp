// House ads and promotions: the reading side on configurations of our own,
// and the loading side against a server of the test's own on 127.0.0.1 —
// the cursor, the daily limit, a version change, an installed app, hostile
// names and types, an oversized body, and the taps on a shown ad.
#include "../overlays/OverlayTestKit.h"
#include "../services/ServicesTestSupport.h"
#include "../services/TestHttpServer.h"

#include <rapidjson/document.h>
#include <unistd.h>

#include "actors/Player.h"
#include "app/NotiLayer.h"
#include "app/StageScene.h"
#include "app/TraceWriter.h"
#include "data/Settings.h"
#include "engine/Image.h"
#include "engine/VisibleRect.h"
#include "engine/net/Downloader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "kit/TestKit.h"
#include "play/ReviveLayer.h"
#include "services/AdsLayer.h"
#include "services/DesktopInterstitials.h"
#include "services/DesktopRewardedVideos.h"
#include "services/HouseAds.h"
#include "services/PromotesLayer.h"
#include "world/LevelLists.h"

namespace {

using namespace overlaytest;
using services_test::TestHttpServer;

// Exercises house ads through the game's data object, which reads a configuration, picks the ad at
// its cursor and opens it on the notification layer. Most cases feed the configuration in as text
// and write the pictures themselves, while one runs the whole download against a local server. The
// cursor, the stored daily counts, the overridden settings and the ad kit are shared state, so
// each case sets up what it needs and the fixture puts the settings back. Later cases add
// interstitials and rewarded video to check which ad gives way.
std::string png(int w = 8, int h = 8) {
    // Named by process: ctest runs the cases of this file side by side.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("brolt-houseads-picture-" + std::to_string(::getpid()) + ".png")).string();
    // The buffer holds four bytes per pixel, so the default 8 by 8 picture needs 256 bytes.
    engine::Image::savePNG(path, w, h, std::vector<uint8_t>(size_t(w * h * 4), 200));
    // The encoded bytes are read back before the file is removed, so callers get real PNG content
    // and no file stays behind.
    std::string bytes = testkit::readFile(path);
    std::filesystem::remove(path);
    return bytes;
}

// One "ads" entry as the server writes it.
std::string ad(const std::string& pic, const std::string& pkg, int timesPerDay, int version = 1, int game = 7) {
    // The values are pasted in without escaping, so a caller must pass text that is legal inside a
    // JSON string. The store link is always left blank here.
    return "{\"pic_name\":\"" + pic + "\",\"game_id\":" + std::to_string(game) + ",\"version\":" +
           std::to_string(version) + ",\"pkg_id\":\"" + pkg + "\",\"times_per_day\":" + std::to_string(timesPerDay) +
           ",\"ios_url\":\"\"}";
}

// Adds a live notification layer and overridden settings to the overlay fixture. Ads are looked
// for on that layer, not in the scene.
class HouseAdsTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be tested
        // again here. After a skip the layer stays null.
        if (IsSkipped()) return;
        noti = NotiLayer::create();
        Director::getInstance()->setNotificationNode(noti.get());
        // The layer is entered by hand here, and TearDown calls the matching onExit.
        noti->onEnter();
        useSettings({});
    }
    void TearDown() override {
        // The layer is null when SetUp stopped at a skip.
        if (noti) noti->onExit();
        HouseAds::get().resetForTests();
        // The override outlives a single test, so defaults are put back to keep one case's
        // installed apps and host out of the next.
        Settings::override(Settings());
        OverlayTest::TearDown();
    }

    // Replaces the settings as a whole; calling it again drops the earlier list of installed apps.
    // The host goes into the settings and into data, which has a field of its own for it, and the
    // two must agree.
    void useSettings(std::vector<std::string> installed, const std::string& host = "127.0.0.1:9") {
        Settings s;
        s.serverHost = host;
        s.houseAds = true;
        s.installedPackages = std::move(installed);
        Settings::override(s);
        data->serverHost = host;
    }

    // A configuration read straight in, with each ad's picture put in place.
    void load(const std::vector<std::string>& entries, const std::string& promotes = "[]") {
        // The ASSERT below returns only from this helper, so a test goes on even when its
        // configuration was refused.
        std::string list;
        // The comma goes in front of every entry but the first, so two entries give "a,b" and an
        // empty list gives "".
        for (const std::string& a : entries) list += (list.empty() ? "" : ",") + a;
        ASSERT_TRUE(data->loadMyAdsConfig("{\"ads\":[" + list + "],\"promotes\":" + promotes + "}"));
        // An ad whose picture name was refused has an empty path and gets no file. The others need
        // one, because an ad without its picture does not play.
        for (int i = 0; i < data->myAdsCount; ++i)
            if (!data->getMyAdsPicPath(i).empty()) services_test::writeFile(data->getMyAdsPicPath(i), png());
    }

    // The ad on the notification layer, null when none shows.
    AdsLayer* shownAd() const {
        // The ad sits one level down, among the direct children of the node with tag 2. The
        // pointer returned is not owned and is good only while the ad stays up.
        Node* holder = noti->getChildByTag(2);
        if (!holder) return nullptr;
        for (const auto& child : holder->getChildren())
            if (auto* a = dynamic_cast<AdsLayer*>(child.get())) return a;
        return nullptr;
    }
    // One result-screen slot: a house ad when one may show, else the interstitial.
    bool slotShowsHouseAd() {
        // Clearing the layer first takes away an ad left by an earlier slot, so a true result can
        // only come from this call.
        noti->removeAllChildren();
        data->showFullscreenAds();
        return shownAd() != nullptr;
    }

    // Null until SetUp gets past the skip check; TearDown relies on that.
    RefPtr<NotiLayer> noti;
};

// Ad 0 belongs to an installed app and ad 1 does not. The cursor starts on ad 0, so the first call
// shows nothing and only moves on, and the second call shows ad 1.
TEST_F(HouseAdsTest, TheCursorShowsTheAdAtItAndMovesOnToTheNextShowable) {
    useSettings({"org.example.first"});
    load({ad("first.png", "org.example.first", 5), ad("second.png", "org.example.second", 5)});
    ASSERT_FALSE(data->ifMyAdsNeedPlay(0)) << "its app is installed";
    ASSERT_TRUE(data->ifMyAdsNeedPlay(1));

    // A call does not look ahead for another ad to show: it either shows the one at the cursor or
    // shows none, and then moves the cursor.
    data->showMyAdsIfCan();
    EXPECT_EQ(shownAd(), nullptr) << "the cursor's own ad cannot show";
    EXPECT_EQ(data->myAdsCursor, 1);
    data->showMyAdsIfCan();
    ASSERT_NE(shownAd(), nullptr);
    // The count goes up when the ad is shown, not when it is tapped or closed.
    EXPECT_EQ(data->getTodayMyAdsTimes(1), 1);
    // From ad 1 the search for the next showable ad passes over ad 0 and comes back round to 1.
    EXPECT_EQ(data->myAdsCursor, 1) << "the only showable ad stays next";
}

// The limit is 2 and the version 3. Two slots show the ad and use up the count, and the third
// falls through to the interstitial. The later steps then change the day and the version
// separately.
TEST_F(HouseAdsTest, TheDailyLimitCountsPerDayAndPerVersion) {
    load({ad("promo.png", "org.example.app", 2, 3)});
    EXPECT_TRUE(slotShowsHouseAd());
    EXPECT_TRUE(slotShowsHouseAd());
    // Drops the notes of the first two slots, so the check below speaks only of the third.
    takeNotes();
    EXPECT_FALSE(slotShowsHouseAd()) << "the third slot of the day";
    EXPECT_TRUE(contains(takeNotes(), "ad:showInterstitial:level_complete") ||
                contains(ads->calls, "available?level_complete"))
        << "the slot falls back to the interstitial";
    // The refused third slot added nothing, so the count stays at the limit of 2.
    EXPECT_EQ(store()->getIntegerForKey(DataStub::getTodayMyAdsKey(0, 3)), 2);
    EXPECT_EQ(DataStub::getTodayMyAdsKey(0, 3), "my_ads_" + DataStub::getDateString() + "_0_v3");
    // Another day's counter is another key: yesterday's count does not hold today.
    store()->setIntegerForKey(DataStub::getTodayMyAdsKey(0, 3), 0);
    // The count under the old date stands at the limit, yet the ad may play because only today's
    // key is read.
    store()->setIntegerForKey("my_ads_01-01-2000_0_v3", 2);
    EXPECT_TRUE(data->ifMyAdsNeedPlay(0));

    // A new version: a fresh count and a new picture path.
    const std::string oldPath = data->getMyAdsPicPath(0);
    // Today's count for version 3 is put back at its limit, so the ad can show again below only if
    // version 4 counts under its own key.
    store()->setIntegerForKey(DataStub::getTodayMyAdsKey(0, 3), 2);
    load({ad("promo.png", "org.example.app", 2, 4)});
    EXPECT_NE(data->getMyAdsPicPath(0), oldPath);
    // The file name is built from the game id, the version and the picture name. A new version
    // therefore looks for a new file instead of reusing the old picture.
    EXPECT_NE(data->getMyAdsPicPath(0).find("game_id7version4_promo.png"), std::string::npos);
    EXPECT_TRUE(slotShowsHouseAd());
}

// Each entry is loaded alone and must neither play nor fill a slot. Its picture path must be empty
// or lie inside the writable folder. Whole documents of the wrong shape follow, and last a look at
// the disk.
TEST_F(HouseAdsTest, HostileEntriesNeverShowAndNeverNameAFile) {
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    struct Case {
        // Printed when a check fails, since all the entries run through the same loop.
        const char* why;
        std::string entry;
    } cases[] = {
        {"a parent folder", ad("../escape.png", "org.example.app", 5)},
        {"a path", ad("pics/escape.png", "org.example.app", 5)},
        {"an absolute path", ad("/tmp/escape.png", "org.example.app", 5)},
        {"only dots", ad("..", "org.example.app", 5)},
        {"a hidden name", ad(".png", "org.example.app", 5)},
        {"a package that is not one", ad("a.png", "org.example.app;rm -rf", 5)},
        {"a one-part package", ad("a.png", "example", 5)},
        {"a negative count", ad("a.png", "org.example.app", -1)},
        {"an absurd count", ad("a.png", "org.example.app", 2000000000)},
        {"a negative version", ad("a.png", "org.example.app", 5, -3)},
        {"a count as text", R"({"pic_name":"a.png","pkg_id":"org.example.app","times_per_day":"5"})"},
        {"a name as a number", R"({"pic_name":7,"pkg_id":"org.example.app","times_per_day":5})"},
        {"a version as a float", R"({"pic_name":"a.png","pkg_id":"org.example.app","times_per_day":5,"version":1.5})"},
        {"a store link as a list", R"({"pic_name":"a.png","pkg_id":"org.example.app","times_per_day":5,"ios_url":[]})"},
        {"not an object", R"("a.png")"},
        {"no limit (reads 0)", R"({"pic_name":"a.png","pkg_id":"org.example.app"})"},
    };
    for (const Case& c : cases) {
        // load writes a valid picture wherever the entry yields a path, so a missing picture
        // cannot be what keeps such an ad away.
        load({c.entry});
        EXPECT_FALSE(data->ifMyAdsNeedPlay(0)) << c.why;
        const std::string path = data->getMyAdsPicPath(0);
        // Two outcomes are accepted: no path at all, or a path below the writable folder. Some
        // entries are bad only in their count or package, so their picture name may still give a
        // path.
        if (!path.empty()) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(path.rfind(writable, 0), 0u) << c.why;
        }
        EXPECT_FALSE(slotShowsHouseAd()) << c.why;
    }
    // Lists of the wrong kind load nothing; neither does a document that is not JSON.
    EXPECT_FALSE(data->loadMyAdsConfig(R"({"ads":"everything","promotes":{}})"));
    // The closing brackets are missing, so the text breaks off after one entry that would be good
    // by itself.
    EXPECT_FALSE(data->loadMyAdsConfig("{\"ads\":[" + ad("a.png", "org.example.app", 5)));
    // This is valid JSON, but its top level is a list where an object is required.
    EXPECT_FALSE(data->loadMyAdsConfig("[]"));
    // The loads above write pictures to whatever path they are given, so an accepted absolute name
    // would have left this file.
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape.png"));
    // When the folder ends in a slash, the first parent_path only drops that slash: "/a/b/"
    // becomes "/a/b", and the second step gives "/a".
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(writable).parent_path().parent_path() / "escape.png"));
}

// The ad is shown three times: closed by its mark, tapped in the middle, and closed by Escape. The
// limit of 5 leaves room for all three.
TEST_F(HouseAdsTest, TheCloseMarkOnlyClosesAndTheAdOpensTheStore) {
    load({ad("promo.png", "org.example.app", 5)});
    for (bool onClose : {true, false}) {
        // Notes and opened links are cleared on each pass, so the second pass cannot succeed on
        // what the first one left.
        takeNotes();
        openedUrls.clear();
        data->showMyAdsIfCan();
        AdsLayer* shown = shownAd();
        ASSERT_NE(shown, nullptr);
        // The report's label carries the picture name and the link, and its keys have no quotes.
        // The link is made from the package name, as the entry's own store link is blank.
        const std::string label = "{pic_name:\"promo.png\", url:\"market://details?id=org.example.app\"}";
        EXPECT_TRUE(contains(takeNotes(), "event:MyAds|" + label + "|show"));
        const RectF close = shown->closeArea();
        // An empty area would turn the tap on the mark into a tap on some arbitrary point.
        ASSERT_GT(close.size.width, 0);
        // The second pass taps the middle of the screen, which has to lie outside the close mark
        // for the two passes to differ.
        tapAt(onClose ? Vec2f(close.getMidX(), close.getMidY()) : VisibleRect::center());
        // The tap takes the layer down, so the pointer in shown must not be used from here on.
        EXPECT_EQ(shownAd(), nullptr) << "both take the ad down";
        const auto notes = takeNotes();
        if (onClose) {
            EXPECT_TRUE(contains(notes, "event:MyAds|" + label + "|close_click"));
            // Closing must not lead to the store as well, although the mark lies on an ad that is
            // itself tappable.
            EXPECT_TRUE(openedUrls.empty());
        } else {
            EXPECT_TRUE(contains(notes, "event:MyAds|" + label + "|ads_click"));
            EXPECT_EQ(openedUrls, std::vector<std::string>{"market://details?id=org.example.app"});
        }
    }
    // Escape is the close mark's key.
    takeNotes();
    // Showing the ad writes a report too, so the check below looks at the last report and not at
    // the first.
    data->showMyAdsIfCan();
    ASSERT_NE(shownAd(), nullptr);
    events()->handleKeyPressed(KeyCode::Escape);
    EXPECT_EQ(shownAd(), nullptr);
    const auto reports = withPrefix(takeNotes(), "event:MyAds");
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(DataStub::endWith(reports.back(), "|close_click")) << reports.back();
}

// Of the four entries, 0 is installed, 2 has a refused icon name, and 1 and 3 are plain. The wall
// should hold 1, 3, 0 in that order, with nothing in place of 2.
TEST_F(HouseAdsTest, ThePromotionWallPutsAppsNotInstalledFirstAndSkipsMissingIcons) {
    useSettings({"org.example.one"});
    const std::string promotes = R"([{"icon_name":"one.png","pkg_id":"org.example.one"},
        {"icon_name":"two.png","pkg_id":"org.example.two"},
        {"icon_name":"../three.png","pkg_id":"org.example.three"},
        {"icon_name":"four.png","pkg_id":"org.example.four"}])";
    load({}, promotes);
    // Entry 2 is left out because it has no path to write to, as the next line checks.
    for (int g : {0, 1, 3}) services_test::writeFile(data->getMyPromotesPicPath(g), png());
    EXPECT_EQ(data->getMyPromotesPicPath(2), "");
    RefPtr<PromotesLayer> wall = PromotesLayer::create();
    ASSERT_NE(wall, nullptr);
    std::vector<int> tags;
    std::vector<ui::ListView*> lists;
    // The two lists are told apart only by their order among the wall's children, the left one
    // first.
    for (const auto& child : wall->getChildren())
        if (auto* l = dynamic_cast<ui::ListView*>(child.get())) lists.push_back(l);
    ASSERT_EQ(lists.size(), 2u);
    // Alternately left and right: two (not installed), four, then one (installed).
    for (size_t i = 0; i < 3; ++i) {
        // Item i sits in list i % 2 at row i / 2: 0 is left row 0, 1 is right row 0, and 2 is left
        // row 1.
        ui::ListView* list = lists[i % 2];
        ui::Widget* item = list->getItem(int(i / 2));
        ASSERT_NE(item, nullptr) << i;
        // The icon's tag is the entry's index in the configuration, which is how the order on the
        // wall is read back.
        tags.push_back(item->getChildByName("icon")->getTag());
    }
    EXPECT_EQ(tags, (std::vector<int>{1, 3, 0}));
    // Counting both lists shows that the refused entry left no extra row, which the loop over
    // three items would not notice.
    EXPECT_EQ(lists[0]->getItems().size() + lists[1]->getItems().size(), 3u);
}

// The loading, end to end: the configuration and its pictures come from the
// server; a picture that is not one is removed, the oversized configuration
// is refused, and nothing lands outside the writable folder.
TEST_F(HouseAdsTest, TheConfigurationAndPicturesLoadFromTheServerAndBadOnesAreRefused) {
    TestHttpServer server;
    ASSERT_GT(server.port(), 0);
    // The server picks its port at run time, so the host is put together only once it is
    // listening.
    useSettings({}, "127.0.0.1:" + std::to_string(server.port()));
    // One ad is good, one will get a body that is not a picture, and one has a refused name. All
    // three stay in the list, so the count is 3 even though one can play.
    const std::string config = "{\"ads\":[" + ad("good.png", "org.example.good", 3) + "," +
                               ad("bad.png", "org.example.bad", 3) + "," + ad("../evil.png", "org.example.evil", 3) +
                               "],\"promotes\":[{\"icon_name\":\"icon.png\",\"game_id\":2,\"pkg_id\":\"org.example.icon\"}]}";
    server.route("/brolt/36/server_config.js", {200, config});
    server.route("/brolt/36/pics/game_id7version1_good.png", {200, png()});
    server.route("/brolt/36/pics/game_id7version1_bad.png", {200, "<html>not a picture</html>"});
    // The promotion entry gives no version, which reads as 0 and shows up in the file name.
    server.route("/brolt/36/pics/game_id2version0_icon.png", {200, png()});

    takeNotes();
    data->updateSdk();
    // The check is reported as soon as loading starts, before any reply has been pumped through.
    EXPECT_TRUE(contains(takeNotes(), "event:checkAdsServer|http://127.0.0.1:" + std::to_string(server.port()) +
                                          "/brolt/36/server_config.js|"));
    // All three conditions are needed together: an empty queue alone does not show that the
    // configuration was read and its pictures asked for.
    ASSERT_TRUE(services_test::pumpUntil([&] {
        return data->myAdsLoaded && data->downloader->pendingCount() == 0 && data->myAdsCount == 3;
    }));
    EXPECT_TRUE(data->myPromotesLoaded);
    EXPECT_TRUE(data->ifMyAdsNeedPlay(0));
    EXPECT_FALSE(std::filesystem::exists(data->getMyAdsPicPath(1))) << "a picture that does not decode is removed";
    // Removing the file is also what keeps the ad from playing, since an ad needs its picture on
    // disk.
    EXPECT_FALSE(data->ifMyAdsNeedPlay(1));
    // The refused name must not even be asked for; no route was set up for it either.
    EXPECT_EQ(server.hits("/brolt/36/pics/game_id7version1_../evil.png"), 0);
    EXPECT_TRUE(std::filesystem::exists(data->getMyPromotesPicPath(0)));
    EXPECT_TRUE(slotShowsHouseAd());

    // Another run with a configuration over the cap: refused, nothing loads.
    data = testkit::freshData();
    // The new data object needs the server's address again, and the loader is reset so that it can
    // start a second time.
    data->serverHost = "127.0.0.1:" + std::to_string(server.port());
    HouseAds::get().resetForTests();
    // The filler alone is as long as the cap, so the whole body is over it. The rest is well
    // formed with a good ad, which leaves size as the only reason to refuse.
    std::string huge = "{\"ads\":[" + ad("good.png", "org.example.good", 3) + "],\"pad\":\"" +
                       std::string(size_t(HouseAds::kMaxConfigBytes), 'x') + "\"}";
    server.route("/brolt/36/server_config.js", {200, huge});
    HouseAds::get().startLoading();
    // The result is not checked, because the lines below judge what the load left behind.
    services_test::pumpUntil([&] { return data->downloader->pendingCount() == 0; });
    EXPECT_FALSE(data->myAdsLoaded);
    EXPECT_FALSE(slotShowsHouseAd());

    // And one nested deeper than any stack, under the size cap: refused with one message.
    data = testkit::freshData();
    data->serverHost = "127.0.0.1:" + std::to_string(server.port());
    HouseAds::get().resetForTests();
    // These are 256,000 opening brackets, one nesting level for each byte.
    server.route("/brolt/36/server_config.js", {200, std::string(250 * 1024, '[')});
    // Only the messages written during this load are captured, so the count of lines below belongs
    // to it alone.
    testing::internal::CaptureStderr();
    HouseAds::get().startLoading();
    services_test::pumpUntil([&] { return data->downloader->pendingCount() == 0; });
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(data->myAdsLoaded);
    // One line break means one message, not one for each level or each retry.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_NE(messages.find("nested deeper"), std::string::npos) << messages;
}

TEST_F(HouseAdsTest, NothingLoadsOrShowsWhileTheSettingIsOff) {
    Settings s;
    s.houseAds = false;
    Settings::override(s);
    data->updateSdk();
    // With the setting off, not even the downloader is created, so no request can go out.
    EXPECT_EQ(data->downloader, nullptr);
    EXPECT_FALSE(data->myAdsLoaded);
    EXPECT_FALSE(slotShowsHouseAd());
}

// WATCH pressed with 4 s left: the countdown's failed screen opens under the
// video card. One ad covers the game at a time, so its house ad stays away,
// and after the revive no ad is left over play.
TEST_F(HouseAdsTest, NoHouseAdCoversTheRewardedVideoNorThePlayItRevives) {
    // The limit of 5 is far from reached, so a missing ad below can only be due to the other ad or
    // to play going on.
    load({ad("promo.png", "org.example.app", 5)});
    auto kit = std::make_unique<AdsKit>(AdsKitConfig::defaults());
    kit->addInterstitialProvider("desktop", std::make_unique<DesktopInterstitials>(0.0f));
    kit->addRewardedVideoProvider(
        "desktop", std::make_unique<DesktopRewardedVideos>(0.0f, 5.0f, std::vector<std::string>{"video"}));
    // The kit must be installed with both providers before updateSdk, which gets the video ready.
    AdsKit::install(std::move(kit));
    data->updateSdk();
    runFrames(2);   // a video is ready

    RefPtr<Player> hero = Player::create();
    ASSERT_TRUE(hero);
    hero->setPosition(300, 200);
    hero->safePosition = Vec2f(260, 180);
    scene->addChild(hero.get());
    // The level lists take a plain pointer, and the local hero reference keeps the player alive
    // for the whole test.
    LevelLists::get().player = hero.get();
    hero->letDying(kStageFailed);
    runSeconds(0.6);
    auto* revive = dynamic_cast<ReviveLayer*>(deathOverlay());
    ASSERT_NE(revive, nullptr);
    runSeconds(5);
    // Fixes the moment of the tap: 4 s are left, which is less than the video needs, so the
    // countdown runs out beneath it.
    ASSERT_EQ(revive->countdown, 4);
    tap(revive->videoMiddleBtn);
    ASSERT_TRUE(AdsKit::isAdOnScreen()) << "the video card is up";

    // 4.1 s is just past the 4 s left on the countdown but short of the 5 s given to the video
    // provider, so both screens are up at once.
    runSeconds(4.1);   // the countdown ends under the card
    ASSERT_NE(dynamic_cast<StageScene*>(deathOverlay()), nullptr) << "the failed screen, under the card";
    EXPECT_TRUE(AdsKit::isAdOnScreen());
    EXPECT_EQ(shownAd(), nullptr) << "no house ad over the video card";

    // 4.1 s and 1 s make 5.1 s, which passes the video's 5 s.
    runSeconds(1);   // the video ends: the hero is revived
    EXPECT_EQ(deathOverlay(), nullptr);
    EXPECT_FALSE(hero->isDying);
    EXPECT_FALSE(data->paused);
    EXPECT_EQ(shownAd(), nullptr) << "no ad over live play";
    EXPECT_FALSE(AdsKit::isAdOnScreen());
    // The blocked slot must not use up one of the day's showings.
    EXPECT_EQ(data->getTodayMyAdsTimes(0), 0) << "an ad that never showed is not counted";

    // The next result screen has the screen to itself: its house ad shows.
    data->showStage(kStageFailed);
    runFrames(1);
    // This shows that the ad was held back only by the video and was not lost for good.
    EXPECT_NE(shownAd(), nullptr);
    EXPECT_TRUE(AdsKit::isAdOnScreen());
}

// No ad opens over another, in either order, and a house ad still up when
// play goes on is taken down.
TEST_F(HouseAdsTest, OneAdOnScreenAtATime) {
    load({ad("promo.png", "org.example.app", 5)});
    auto kit = std::make_unique<AdsKit>(AdsKitConfig::defaults());
    auto interstitials = std::make_unique<DesktopInterstitials>(0.0f);
    // The plain pointer is taken before ownership moves to the kit, and it is good only while that
    // kit stays installed.
    DesktopInterstitials* cards = interstitials.get();
    kit->addInterstitialProvider("desktop", std::move(interstitials));
    AdsKit::install(std::move(kit));
    data->updateSdk();
    // An interstitial is made ready in advance, so its absence below means it was held back and
    // not that none was loaded.
    AdsKit::get().cacheInterstitial("level_complete");
    runFrames(2);

    data->showMyAdsIfCan();
    ASSERT_NE(shownAd(), nullptr);
    EXPECT_EQ(TraceWriter::screensOf(scene.get()).overlays, std::vector<std::string>{"AdsLayer"})
        << "the trace names the house ad above the screen";
    data->showAdmobAds("level_complete");
    EXPECT_EQ(cards->card(), nullptr) << "no interstitial over a house ad";
    // Pausing and resuming stands for play going on after a result screen; the resume clears the
    // ad.
    data->gamePause(false);
    data->gameResume();
    EXPECT_EQ(shownAd(), nullptr) << "play goes on: the house ad is taken down";
    EXPECT_FALSE(AdsKit::isAdOnScreen());

    data->showAdmobAds("level_complete");
    // The same request that was refused under the house ad now opens a card, which confirms the
    // earlier refusal came from the ad on screen.
    ASSERT_NE(cards->card(), nullptr);
    data->showMyAdsIfCan();
    EXPECT_EQ(shownAd(), nullptr) << "no house ad over an interstitial";
}

}  // namespace
