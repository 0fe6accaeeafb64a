// The kit itself: its configuration file, the routing of placements to
// providers, and the desktop providers' game-clock timings and listener calls.
#include "../overlays/OverlayTestKit.h"

#include "data/Settings.h"
#include "engine/VisibleRect.h"
#include "services/DesktopInterstitials.h"
#include "services/DesktopRewardedVideos.h"

namespace {

using namespace overlaytest;

// Reads the file from the source tree, so the test judges the configuration that is kept there and
// not a copy made for testing.
std::string shippedConfig() { return testkit::readFile(std::string(BROLT_SOURCE_DIR) + "/content/services/ads_kit.json"); }

// The shipped file must parse and hold both placements with their kinds. Each bad text must be
// refused with a message that contains a given fragment, so a person editing the file learns which
// part is wrong.
TEST(AdsKitConfigTest, TheShippedFileAndBadOnes) {
    std::string error;
    auto shipped = AdsKitConfig::parse(shippedConfig(), &error);
    ASSERT_TRUE(shipped) << error;
    ASSERT_NE(shipped->find("level_complete"), nullptr);
    EXPECT_EQ(shipped->find("level_complete")->kind, AdsKitConfig::Kind::Interstitial);
    ASSERT_NE(shipped->find("video"), nullptr);
    EXPECT_EQ(shipped->find("video")->kind, AdsKitConfig::Kind::RewardedVideo);
    EXPECT_EQ(shipped->videoSeconds, 5.0f);

    // The row of 60000 brackets stays below the 64 KiB size limit (65536 bytes), so it is the
    // nesting check that has to refuse it. The row after it pads a string with kMaxFileBytes
    // spaces, which the surrounding text pushes over the size limit.
    struct Case {
        std::string text;
        const char* mentions;
    } bad[] = {
        {"[]", "JSON object"},
        {std::string(60000, '['), "nested deeper"},
        {R"({"placements": {}, "x": ")" + std::string(AdsKitConfig::kMaxFileBytes, ' ') + "\"}", "larger than 64 KiB"},
        {R"({"placements":[]})", "placements"},
        {R"({"placements":{"video":{"kind":"banner","provider":"desktop"}}})", "kind"},
        {R"({"placements":{"video":{"kind":"rewarded_video"}}})", "provider"},
        {R"({"placements":{"video":{"provider":7}}})", "provider"},
        {R"({"desktop":{"video_seconds":0}})", "video_seconds"},
        {R"({"desktop":{"interstitial_load_seconds":1e9}})", "interstitial_load_seconds"},
        {R"({"analytics":"flurry"})", "analytics"},
    };
    for (const Case& c : bad) {
        // Cleared for each row, so that a message left from the previous one cannot satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(AdsKitConfig::parse(c.text, &error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.mentions << " -> " << error;
    }
}

// The fixture is itself the listener for both kinds of ads. Each callback adds one short entry, a
// word and the placement or zone, to a single list, so a test can compare both which calls came
// and in what order.
class DesktopAdsTest : public OverlayTest, public InterstitialListener, public RewardedVideoListener {
protected:
    void adViewDidReceiveAd(const std::string& n) override { heard.push_back("receive:" + n); }
    void adViewDidFailToReceiveAdWithError(const std::string& n, const std::string&) override {
        heard.push_back("fail:" + n);
    }
    void adViewWillPresentScreen(const std::string& n) override { heard.push_back("present:" + n); }
    void adViewDidDismissScreen(const std::string& n) override { heard.push_back("dismissed:" + n); }
    void adViewWillDismissScreen(const std::string& n) override { heard.push_back("dismiss:" + n); }
    void adViewWillLeaveApplication(const std::string& n) override { heard.push_back("leave:" + n); }
    void onAdColonyChange(const RewardedVideoInfo& i, bool on) override {
        // The new state is part of the entry, so becoming ready (=1) and being used up (=0) can be
        // told apart.
        heard.push_back("change:" + i.zone + (on ? "=1" : "=0"));
    }
    void onAdColonyReward(const RewardedVideoInfo& i, const std::string&, int, bool) override {
        heard.push_back("reward:" + i.zone);
    }
    void onAdColonyStarted(const RewardedVideoInfo& i) override { heard.push_back("started:" + i.zone); }
    void onAdColonyFinished(const RewardedVideoInfo& i) override { heard.push_back("finished:" + i.zone); }

    std::vector<std::string> takeHeard() {
        std::vector<std::string> h;
        // Swapping empties the list, so each expectation covers just the calls since the last
        // look.
        h.swap(heard);
        return h;
    }
    std::vector<std::string> heard;
};

// Follows one card from loading to closing, first by tap and then by keyboard. Caching before
// init() has no effect and is not caught up later, so the placement has to be cached again after
// it.
TEST_F(DesktopAdsTest, AnInterstitialLoadsOnTheGameClockAfterInitAndShowsUntilClosed) {
    DesktopInterstitials cards(2.0f);
    cards.setListener(this);
    cards.cache("level_complete");
    runSeconds(3);
    EXPECT_FALSE(cards.isAvailable("level_complete")) << "nothing loads before init";

    cards.init();
    cards.cache("level_complete");
    // Loading takes 2 seconds, or 120 frames: after 119 the ad is not there yet, after 121 it is.
    runFrames(119);
    EXPECT_FALSE(cards.isAvailable("level_complete"));
    runFrames(2);
    EXPECT_TRUE(cards.isAvailable("level_complete"));
    EXPECT_EQ(takeHeard(), std::vector<std::string>{"receive:level_complete"});

    cards.show("level_complete");
    ASSERT_NE(cards.card(), nullptr);
    EXPECT_EQ(cards.card()->getParent(), scene.get());
    EXPECT_FALSE(cards.isAvailable("level_complete")) << "an ad shows once";
    EXPECT_EQ(takeHeard(), std::vector<std::string>{"present:level_complete"});
    // The middle of the screen lies outside the close mark, so this tap must leave the card open.
    tapAt(VisibleRect::center());
    EXPECT_NE(cards.card(), nullptr) << "only the close mark closes it";
    const RectF close = cards.card()->closeArea();
    tapAt({close.getMidX(), close.getMidY()});
    EXPECT_EQ(cards.card(), nullptr);
    // The announcement comes before the completed dismissal, and both come once.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"dismiss:level_complete", "dismissed:level_complete"}));
    EXPECT_TRUE(scene->getChildren().empty());

    // From the keyboard: Escape closes it, and the screen behind hears no key.
    int keysBehind = 0;
    auto behind = EventListenerKeyboard::create();
    behind->onKeyPressed = [&](KeyCode, void*) { ++keysBehind; };
    // This listener belongs to the scene, the card's parent, and stands for the screen behind. It
    // would count any key that the card lets through.
    events()->addEventListenerWithSceneGraphPriority(behind.get(), scene.get());
    // Showing used up the first ad, so another one has to be cached and loaded.
    cards.cache("level_complete");
    runSeconds(2.1);
    cards.show("level_complete");
    ASSERT_NE(cards.card(), nullptr);
    events()->handleKeyPressed(KeyCode::Left);
    EXPECT_NE(cards.card(), nullptr);
    events()->handleKeyPressed(KeyCode::Escape);
    EXPECT_EQ(cards.card(), nullptr);
    EXPECT_EQ(keysBehind, 0);
    // With the card gone the same key arrives. This shows that the listener was working all along
    // and that the zero above came from the card holding the keys back.
    events()->handleKeyPressed(KeyCode::Left);
    EXPECT_EQ(keysBehind, 1);
}

// The provider takes the load time, the play time and the zones it serves. Its own zone is unknown
// until init() and loads from then on without a cache call; a zone outside the list stays unknown.
TEST_F(DesktopAdsTest, AVideoIsReadyAfterInitPlaysItsSecondsAndComesBack) {
    DesktopRewardedVideos videos(3.0f, 5.0f, {"video"});
    videos.setListener(this);
    EXPECT_EQ(videos.getStatus("video"), RewardedVideoService::kZoneUnknown);
    videos.init();
    EXPECT_EQ(videos.getStatus("video"), RewardedVideoService::kZoneLoading);
    EXPECT_EQ(videos.getStatus("other"), RewardedVideoService::kZoneUnknown);
    runSeconds(3.1);
    EXPECT_EQ(videos.getStatus("video"), RewardedVideoService::kZoneActive);

    videos.show("video");
    ASSERT_NE(videos.card(), nullptr);
    // The first entry comes from the end of loading. Showing then withdraws the zone before it
    // reports the start.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"change:video=1", "change:video=0", "started:video"}));
    // Unlike an interstitial, a video must not be closed by Escape.
    events()->handleKeyPressed(KeyCode::Escape);
    // 299 of the 300 frames. A sixtieth of a second is left and still reads as 1, so the counter
    // does not show 0 while the video is playing.
    runFrames(5 * 60 - 1);
    EXPECT_NE(videos.card(), nullptr) << "a video plays to its end";
    EXPECT_EQ(videos.card()->secondsLeft(), 1);
    runFrames(1);
    EXPECT_EQ(videos.card(), nullptr);
    // The reward is reported before the finish, so a listener already knows about it when the
    // video ends.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"reward:video", "finished:video"}));
    EXPECT_EQ(videos.getStatus("video"), RewardedVideoService::kZoneLoading) << "the next one loads";
}

// The "videoAds" setting (and --no-video, which overrides it for a run) is
// the game's own switch: a provider with a video ready is not even asked.
TEST_F(DesktopAdsTest, VideosSwitchedOffInTheSettingsAreNeverReadyWhateverTheProvider) {
    for (bool on : {true, false}) {
        Settings settings;
        settings.videoAds = on;
        // Has to come before the fresh data below, because rewardVideoOff is expected to match
        // this setting as soon as the data is made.
        Settings::override(settings);
        data = testkit::freshData();
        // The provider is ready in both rounds, so a different answer can come from the setting
        // alone.
        ads->videoReady = true;
        ads->calls.clear();
        EXPECT_EQ(data->rewardVideoOff, !on);
        EXPECT_EQ(data->ifRewardVideoReady(), on);
        // The log of calls shows whether the provider was asked at all, which the returned value
        // alone would not tell.
        EXPECT_EQ(contains(ads->calls, "ready?video"), on);
    }
    // The override outlives the test's local objects, so default settings are put back for the
    // tests that follow.
    Settings::override(Settings());
}

// A failed screen that comes under a playing video (its countdown ran out)
// asks for its interstitial; it must not cover the video and outlive it.
TEST_F(DesktopAdsTest, OneCardAtATime) {
    // With load times of 0 both kinds are ready within two frames. The interstitial still needs
    // its cache call, the video does not.
    DesktopRewardedVideos videos(0.0f, 5.0f, {"video"});
    DesktopInterstitials cards(0.0f);
    videos.init();
    cards.init();
    cards.cache("level_complete");
    runFrames(2);
    videos.show("video");
    ASSERT_NE(videos.card(), nullptr);
    // The refused card must not use up the ad: it stays available and can be shown once the video
    // has ended.
    cards.show("level_complete");
    EXPECT_EQ(cards.card(), nullptr);
    EXPECT_TRUE(cards.isAvailable("level_complete")) << "kept for the next slot";
    runSeconds(5.1);
    EXPECT_EQ(videos.card(), nullptr);
    cards.show("level_complete");
    EXPECT_NE(cards.card(), nullptr);
}

// Removing the scene's children takes the card away in the middle of playing. The provider must
// then no longer point to it, and waiting 6 seconds, longer than the video's 5, must not bring a
// finish.
TEST_F(DesktopAdsTest, AVideoTakenDownWithItsSceneFinishesNothing) {
    DesktopRewardedVideos videos(0.0f, 5.0f, {"video"});
    videos.setListener(this);
    videos.init();
    runFrames(2);
    videos.show("video");
    // Drops the entries from loading and starting, so that the loop below looks at what comes
    // after the removal.
    takeHeard();
    scene->removeAllChildren();
    EXPECT_EQ(videos.card(), nullptr);
    runSeconds(6);
    for (const std::string& h : takeHeard()) EXPECT_EQ(h.rfind("finished", 0), std::string::npos) << h;
}

// The added placement names a provider that is never registered with this kit. Caching and asking
// must then do nothing and answer no, while a placement routed to the registered provider keeps
// working beside it.
TEST_F(DesktopAdsTest, APlacementWithoutAProviderAnswersNothing) {
    AdsKitConfig config = AdsKitConfig::defaults();
    config.placements.push_back({"elsewhere", AdsKitConfig::Kind::Interstitial, "admob", ""});
    AdsKit kit(config);
    kit.addInterstitialProvider("desktop", std::make_unique<DesktopInterstitials>(0.0f));
    kit.initInterstitials();
    kit.cacheInterstitial("elsewhere");
    kit.cacheInterstitial("video");   // a zone, not a placement of interstitials
    runFrames(2);
    EXPECT_FALSE(kit.isInterstitialAvailable("elsewhere"));
    EXPECT_FALSE(kit.isInterstitialAvailable("video"));
    // No provider of rewarded videos has been added, so the zone is unknown even though the
    // configuration has it.
    EXPECT_EQ(kit.getRewardedVideoStatus("video"), RewardedVideoService::kZoneUnknown);
    kit.cacheInterstitial("level_complete");
    runFrames(2);
    EXPECT_TRUE(kit.isInterstitialAvailable("level_complete"));
}

// A provider the configuration names but this build lacks turns its placement
// off, and the kit says so once, naming both.
TEST_F(DesktopAdsTest, AProviderThatIsNotBuiltInIsNamedOnceWithItsPlacement) {
    AdsKitConfig config;
    config.placements = {{"level_complete", AdsKitConfig::Kind::Interstitial, "admob", ""},
                         {"video", AdsKitConfig::Kind::RewardedVideo, "adcolony", ""}};
    AdsKit kit(config);
    kit.addInterstitialProvider("desktop", std::make_unique<DesktopInterstitials>(0.0f));
    // This provider serves the zone "video" and needs no time to load, yet the placement names
    // another one. The unknown status below shows that the kit goes by the configured name and
    // does not fall back to whatever is at hand.
    kit.addRewardedVideoProvider("desktop", std::make_unique<DesktopRewardedVideos>(0.0f, 5.0f, std::vector<std::string>{"video"}));
    kit.initInterstitials();
    kit.initRewardedVideos();
    // Capturing starts after both init calls, so the text holds the report and whatever the loop
    // below might add.
    testing::internal::CaptureStderr();
    kit.reportMissingProviders();   // as the kit of this build does once it is made
    // Three rounds of each call, to show that using a switched-off placement does not repeat the
    // message.
    for (int i = 0; i < 3; ++i) {
        kit.cacheInterstitial("level_complete");
        EXPECT_FALSE(kit.isInterstitialAvailable("level_complete"));
        kit.showInterstitial("level_complete");
        EXPECT_EQ(kit.getRewardedVideoStatus("video"), RewardedVideoService::kZoneUnknown);
        kit.showRewardedVideo("video");
        runFrames(2);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* line : {"the placement \"level_complete\" names the provider \"admob\"",
                             "the placement \"video\" names the provider \"adcolony\""}) {
        const size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << line << " in:\n" << said;
        // Searches again from just behind the first match, so a second copy of the line fails the
        // test. If the first search found nothing, at + 1 wraps round to 0 and this search finds
        // nothing either, leaving the failure to the check above.
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said once: " << line << " in:\n" << said;
    }
    // Two line ends for two placements: nothing else may be written to the error output.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

}  // namespace
