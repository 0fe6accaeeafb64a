// The content update against a server of the test's own on 127.0.0.1: an
// update that installs, a bad hash, a path that climbs out, a download cut
// off, an update killed half-way (in the real program), and the probe's
// three answers.
#include "../overlays/OverlayTestKit.h"
#include "../services/ServicesTestSupport.h"
#include "../services/TestHttpServer.h"

#include <signal.h>
#include <functional>
#include <sys/wait.h>

#include "data/Settings.h"
#include "engine/net/AssetsManager.h"
#include "engine/net/Manifest.h"
#include "services/AssetsStub.h"
#include "services/InstalledUpdate.h"

namespace {

using namespace overlaytest;
using engine::AssetsManager;
using engine::Manifest;
using services_test::TestHttpServer;
namespace fs = std::filesystem;
using Code = AssetsManager::EventCode;

// The bytes go through a real file because the hash is taken with Manifest::sha256OfFile. The file
// name holds just the process id, so each call reuses it: two calls at the same time in one
// process would overwrite each other's bytes.
std::string hashOf(const std::string& bytes) {
    const fs::path p = fs::temp_directory_path() / ("brolt-hash-" + std::to_string(::getpid()));
    services_test::writeFile(p.string(), bytes);
    std::string h = Manifest::sha256OfFile(p.string());
    fs::remove(p);
    return h;
}

// A manifest of files given by content, URLs under the test server.
Manifest manifestOf(const std::string& version, const std::map<std::string, std::string>& files,
                    const std::string& base) {
    // The base may still hold placeholders such as {serverAddress}; they are stored as given.
    // Assets come out sorted by path, since the files are in a std::map, and each size and hash is
    // derived from the given content.
    Manifest m;
    m.version = version;
    m.packageUrl = base;
    m.remoteManifestUrl = base + "project.manifest";
    m.remoteVersionUrl = base + "version.manifest";
    for (const auto& [path, bytes] : files) m.assets.push_back({path, int64_t(bytes.size()), hashOf(bytes)});
    return m;
}

// Each test plays both sides of an update. ship() writes the local manifest, publish() sets what
// the server answers, and runUpdate() drives an AssetsManager between them. installed() and
// installedVersion() then read the result from the storage folder, and programCommand() gives the
// same server to the real program instead.
class AssetsUpdateTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // A skip in the base SetUp ends just that function, so without this check the rest of the
        // set-up would run for a skipped test.
        if (IsSkipped()) return;
        shippedDir = dir_ / "shipped";
        fs::create_directories(shippedDir);
        // The test's own folder comes before the real content, so that project_local_ip.manifest
        // is found as ship() wrote it and not as the program ships it.
        FileUtils::getInstance()->setSearchPaths({shippedDir.string(), contentDir()});
        storage = (dir_ / "assets").string();
        base = "http://{serverAddress}/brolt/36/update/";
        variables = {{"serverAddress", "127.0.0.1:" + std::to_string(server.port())}};
        // Version 1.0 is the starting point of the tests that call runUpdate(). Its two files are
        // listed in the manifest but their bytes are not written under shippedDir.
        ship(manifestOf("1.0", shippedFiles, base));
    }
    void TearDown() override {
        // The stub and the settings outlive a test, so both are put back here; otherwise a changed
        // host or a stub in mid-work would reach the next test.
        AssetsStub::getInstance()->resetForTests();
        Settings::override(Settings());
        OverlayTest::TearDown();
    }

    void ship(const Manifest& m) { services_test::writeFile((shippedDir / "project_local_ip.manifest").string(), m.toJson()); }
    // The remote side: manifest, version file and each file's bytes.
    void publish(const Manifest& m, const std::map<std::string, std::string>& files) {
        // The version file is the same manifest with its asset list emptied, so the two agree on
        // the version number.
        Manifest head = m;
        head.assets.clear();
        server.route("/brolt/36/update/project.manifest", {200, m.toJson()});
        server.route("/brolt/36/update/version.manifest", {200, head.toJson()});
        // Routes given earlier stay in place unless they are set again. Passing no files therefore
        // publishes a new manifest and leaves the file routes as they were, which several tests
        // use to set a special reply themselves.
        for (const auto& [path, bytes] : files) server.route("/brolt/36/update/" + Manifest::urlPath(path), {200, bytes});
    }

    // Runs an update to its end; the events' codes in order (progress left out).
    std::vector<Code> runUpdate() {
        // Both lists are emptied first, so a test can call this repeatedly and compare just the
        // latest run.
        codes.clear();
        messages.clear();
        RefPtr<AssetsManager> m = AssetsManager::create("project_local_ip.manifest", storage, variables);
        EXPECT_TRUE(m->isLocalManifestLoaded());
        auto* listener = events()->addCustomEventListener(m->getEventName(), [this](EventCustom* e) {
            auto* event = static_cast<const AssetsManager::Event*>(e->getUserData());
            if (event->code == Code::UPDATE_PROGRESSION) return;
            // The two lists grow together: messages[1] is the text that came with codes[1].
            codes.push_back(event->code);
            messages.push_back(event->message);
        });
        m->update();
        // A timeout is recorded as a failure but does not stop the test; the codes gathered so far
        // are still returned.
        EXPECT_TRUE(services_test::pumpUntil([&] { return !m->isUpdating(); }));
        // The lambda holds this, so the listener must be removed before the fixture is gone.
        events()->removeEventListener(listener);
        return codes;
    }
    std::string installed(const std::string& path) const {
        // The second argument is the shipped version. The folder is empty when no installed set is
        // to be used over it, and the result is then an empty string.
        const std::string folder = AssetsManager::installedFolder(storage, "1.0");
        return folder.empty() ? "" : testkit::readFile(folder + "/" + path);
    }
    std::string installedVersion() const {
        // This reads the manifest in the storage folder directly, without comparing it with the
        // shipped version as installed() does. An empty string means that no manifest could be
        // loaded.
        auto m = Manifest::load(storage + "/project.manifest", nullptr);
        return m ? m->version : "";
    }

    // The real program and its shipped manifest, for the tests that run it.
    static bool programIsBuilt() {
        return fs::exists(testkit::programPath()) && fs::exists(contentDir() + "/project_local_ip.manifest");
    }
    // The shell command that runs it headless with these flags, on a data
    // folder of its own whose settings reach the test server (the probe
    // answered); its output goes to out.txt.
    std::string programCommand(const std::string& flags) {
        const fs::path dataDir = dir_ / "data";
        fs::create_directories(dataDir);
        Settings s;
        s.serverHost = "127.0.0.1:" + std::to_string(server.port());
        services_test::writeFile((dataDir / "settings.json").string(), s.toJson());
        // A 200 from the probe makes the program choose project_local_ip.manifest, the one
        // programIsBuilt() looks for.
        server.route("/brolt/ip", {200, "ok"});
        // With exec the shell becomes the program, so a pid from fork() is the program's own and a
        // SIGKILL sent to it does not stop at the shell. The single > empties out.txt at each
        // start, so the file holds the output of the latest run alone.
        return "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec " + testkit::programPath().string() +
               " --headless " + flags + " --res-dir " + contentDir() + " --data-dir " + dataDir.string() + " >" +
               (dir_ / "out.txt").string() + " 2>&1";
    }

    // The server is a member, so each test has its own port, routes and hit counts, and it is
    // still there while TearDown runs.
    TestHttpServer server;
    fs::path shippedDir;
    std::string storage, base;
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> shippedFiles{{"levels/3.txt", "level three"}, {"sound/Game Win.txt", "tada"}};
    std::vector<Code> codes;
    std::vector<std::string> messages;
};

TEST_F(AssetsUpdateTest, AnUpdateFetchesOnlyWhatChangedAndInstallsItLast) {
    std::map<std::string, std::string> v2 = shippedFiles;
    v2["levels/3.txt"] = "level three, harder";
    v2["levels/71.txt"] = "a new level";
    publish(manifestOf("2.0", v2, base), v2);
    EXPECT_EQ(runUpdate(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED, Code::ASSET_UPDATED,
                                              Code::UPDATE_FINISHED}));
    EXPECT_EQ(installedVersion(), "2.0");
    EXPECT_EQ(installed("levels/3.txt"), "level three, harder");
    EXPECT_EQ(installed("levels/71.txt"), "a new level");
    EXPECT_EQ(server.hits("/brolt/36/update/sound/Game%20Win.txt"), 0) << "the shipped copy is the same";

    // Up to date: only the version file is read.
    EXPECT_EQ(runUpdate(), std::vector<Code>{Code::ALREADY_UP_TO_DATE});
    // The single hit dates from the first run. The second saw version 2.0 in the version file,
    // equal to the installed one, and stopped there.
    EXPECT_EQ(server.hits("/brolt/36/update/project.manifest"), 1);

    // The next version keeps the earlier update's files without fetching them again.
    std::map<std::string, std::string> v3 = v2;
    // levels/71.txt is in the installed 2.0 set but not in the shipped 1.0, so the 3.0 set can
    // have it without a download only by taking it over from the earlier set.
    v3["sound/Game Win.txt"] = "fanfare";
    publish(manifestOf("3.0", v3, base), v3);
    EXPECT_EQ(runUpdate(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
    EXPECT_EQ(installed("levels/71.txt"), "a new level");
    EXPECT_EQ(installed("sound/Game Win.txt"), "fanfare");
    EXPECT_EQ(server.hits("/brolt/36/update/levels/71.txt"), 1);
    // The shipped content, newer than what was installed, wins again.
    EXPECT_EQ(AssetsManager::installedFolder(storage, "3.1"), "");
}

TEST_F(AssetsUpdateTest, ABadHashACutOffFileOrAClimbingPathLeavesTheInstalledSetAsItWas) {
    std::map<std::string, std::string> v2 = shippedFiles;
    v2["levels/3.txt"] = "level three, v2";
    publish(manifestOf("2.0", v2, base), v2);
    // The cases below are all measured against this installed 2.0, so the test stops here if it
    // did not install.
    ASSERT_EQ(runUpdate().back(), Code::UPDATE_FINISHED);
    // A directory is listed in no particular order, so the names are sorted to make two listings
    // comparable. It is called once before the cases and again after each of them.
    const auto setsBefore = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(storage)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = setsBefore();

    // The order of the cases matters: each changes some routes and inherits the others. The
    // manifest that does not parse, for instance, is fetched because version.manifest still says
    // 3.0 from the case before it.
    struct Case {
        const char* what;
        std::function<void()> serve;
        std::vector<Code> expected;
    } cases[] = {
        {"a hash that does not match",
         [&] {
             std::map<std::string, std::string> v3 = v2;
             v3["levels/3.txt"] = "level three, v3";
             // The manifest carries the hash of one text while the server sends another, so the
             // download itself succeeds and the check afterwards has to refuse it.
             publish(manifestOf("3.0", v3, base), {{"levels/3.txt", "level three, tampered"}});
         },
         {Code::NEW_VERSION_FOUND, Code::ERROR_UPDATING, Code::UPDATE_FAILED}},
        {"a file cut off mid-way",
         [&] {
             std::map<std::string, std::string> v3 = v2;
             v3["levels/3.txt"] = std::string(100000, 'x');
             publish(manifestOf("3.0", v3, base), {});
             // The manifest lists 100000 bytes and the reply announces as many, but its body ends
             // after 50000.
             server.route("/brolt/36/update/levels/3.txt", {200, std::string(50000, 'x'), 100000, 0});
         },
         {Code::NEW_VERSION_FOUND, Code::ERROR_UPDATING, Code::UPDATE_FAILED}},
        {"a path out of the storage folder",
         [&] {
             Manifest m = manifestOf("3.0", v2, base);
             std::string text = m.toJson();
             // The path is swapped in the finished JSON, so nothing else of the manifest changes.
             // 14 is the length of levels/3.txt with its two quotes, 12 + 2. If the text were not
             // found, replace() would throw instead of serving an unaltered manifest.
             text.replace(text.find("\"levels/3.txt\""), 14, "\"../../evil.txt\"");
             server.route("/brolt/36/update/project.manifest", {200, text});
             server.route("/brolt/36/update/version.manifest", {200, R"({"version":"3.0"})"});
         },
         {Code::ERROR_PARSE_MANIFEST}},
        {"a manifest that does not parse",
         [&] { server.route("/brolt/36/update/project.manifest", {200, "{\"version\": \"3.0\", \"assets\": ["}); },
         {Code::ERROR_PARSE_MANIFEST}},
        {"a manifest nested a megabyte deep",
         [&] {
             server.route("/brolt/36/update/version.manifest", {200, R"({"version":"3.0"})"});
             // A parser that calls itself for each bracket could run out of stack here. The
             // expected result is an ordinary parse error, with the program still running.
             server.route("/brolt/36/update/project.manifest", {200, std::string(1000000, '[')});
         },
         {Code::ERROR_PARSE_MANIFEST}},
        {"a version file nested a megabyte deep, then the manifest",
         [&] {
             // An unreadable version file does not end the update; the manifest is fetched next.
             // This one is well-formed, with 100000 brackets opened and closed, so its depth is
             // what gets it refused. The next case keeps this version file and ends in a manifest
             // download error, which shows the same step.
             server.route("/brolt/36/update/version.manifest", {200, std::string(1000000, '[')});
             server.route("/brolt/36/update/project.manifest", {200, "{\"version\":\"3.0\",\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}"});
         },
         {Code::ERROR_PARSE_MANIFEST}},
        {"no manifest on the server",
         [&] { server.route("/brolt/36/update/project.manifest", {404, "gone"}); },
         {Code::ERROR_DOWNLOAD_MANIFEST}},
    };
    for (const Case& c : cases) {
        c.serve();
        EXPECT_EQ(runUpdate(), c.expected) << c.what;
        // As each case must leave 2.0 installed, the next one starts from the same state without
        // any cleaning up.
        EXPECT_EQ(installedVersion(), "2.0") << c.what;
        EXPECT_EQ(installed("levels/3.txt"), "level three, v2") << c.what;
        EXPECT_EQ(setsBefore(), before) << c.what << ": nothing new is left behind";
    }
    // From a set's folder inside storage, ../../evil.txt leads to dir_. The storage folder itself
    // is checked as well.
    EXPECT_FALSE(fs::exists(dir_ / "evil.txt"));
    EXPECT_FALSE(fs::exists(fs::path(storage) / "evil.txt"));
}

// Files come from the server of the shipped manifest the probe picked: not
// from wherever the remote manifest points, not by a name that may not
// resolve when the numeric address answered, and not through a redirect to
// another server.
TEST_F(AssetsUpdateTest, FilesComeFromTheShippedManifestsServerOnly) {
    TestHttpServer other;
    other.route("/brolt/36/update/levels/3.txt", {200, "level three, from elsewhere"});
    // Names under .invalid are reserved never to resolve, so a download that used {serverName}
    // would fail.
    variables["serverName"] = "brolt-games.invalid";
    std::map<std::string, std::string> v2 = shippedFiles;
    v2["levels/3.txt"] = "level three, v2";
    for (const std::string& remoteBase : {"http://127.0.0.1:" + std::to_string(other.port()) + "/brolt/36/update/",
                                          std::string("http://{serverName}/brolt/36/update/")}) {
        SCOPED_TRACE(remoteBase);
        // With the storage gone each round starts from the shipped 1.0 again; otherwise the second
        // would find 2.0 already installed and fetch nothing.
        fs::remove_all(storage);
        publish(manifestOf("2.0", v2, remoteBase), v2);
        EXPECT_EQ(runUpdate().back(), Code::UPDATE_FINISHED) << messages.back();
        EXPECT_EQ(installed("levels/3.txt"), "level three, v2");
    }
    EXPECT_EQ(other.hits("/brolt/36/update/levels/3.txt"), 0);

    // A redirect within the server is followed; one to another server is not.
    fs::remove_all(storage);
    // No files are passed, because the route for the level is set below to a redirect.
    publish(manifestOf("2.0", v2, base), {});
    TestHttpServer::Reply moved(302, "");
    moved.headers = "Location: /brolt/36/update/moved/3.txt\r\n";
    server.route("/brolt/36/update/levels/3.txt", moved);
    server.route("/brolt/36/update/moved/3.txt", {200, "level three, v2"});
    EXPECT_EQ(runUpdate().back(), Code::UPDATE_FINISHED) << messages.back();
    // The other server now offers the very bytes the manifest asks for. Size and hash would pass,
    // so the failure expected below can come only from refusing the redirect.
    other.route("/brolt/36/update/levels/3.txt", {200, "level three, v2"});
    fs::remove_all(storage);
    moved.headers = "Location: " + other.url("/brolt/36/update/levels/3.txt") + "\r\n";
    server.route("/brolt/36/update/levels/3.txt", moved);
    EXPECT_EQ(runUpdate(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ERROR_UPDATING, Code::UPDATE_FAILED}));
    // Index 1 is the message of ERROR_UPDATING, the second of the three codes.
    EXPECT_NE(messages[1].find("another server"), std::string::npos) << messages[1];
    EXPECT_EQ(other.hits("/brolt/36/update/levels/3.txt"), 0);
    EXPECT_EQ(installedVersion(), "");
}

// Before a start uses an installed set, each file the set should hold is
// there at its size and, for the documents the game parses, reads.
TEST_F(AssetsUpdateTest, AnInstalledSetIsUsedOnlyWhenEveryFileOfItReads) {
    // The shipped manifest lets a set leave out files that are unchanged. The second case lists
    // just such files and has an empty folder, yet is usable; the third lists a level whose
    // content differs from the shipped one, so its absence counts.
    const Manifest shipped = manifestOf("1.0", shippedFiles, base);
    const fs::path set = dir_ / "set-1";
    struct Case {
        const char* what;
        std::map<std::string, std::string> listed;   // in the set's manifest
        std::map<std::string, std::string> onDisk;   // in the set's folder
        const char* problem;                         // "" when the set is usable
    } cases[] = {
        {"a changed level", {{"levels/3.txt", "v2"}}, {{"levels/3.txt", "v2"}}, ""},
        {"a file the shipped content serves", shippedFiles, {}, ""},
        {"a changed file missing", {{"levels/3.txt", "v2"}}, {}, "levels/3.txt: missing"},
        {"a file cut short", {{"levels/3.txt", "v2, longer"}}, {{"levels/3.txt", "v2"}}, "levels/3.txt: not the 10 bytes"},
        {"a kit configuration the kit refuses", {{"ads_kit.json", R"({"placements": []})"}},
         {{"ads_kit.json", R"({"placements": []})"}}, "ads_kit.json: \"placements\""},
        {"a layout nested too deep", {{"node/BeginNode.csb", std::string(1000, '[')}},
         {{"node/BeginNode.csb", std::string(1000, '[')}}, "node/BeginNode.csb: nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left from the previous case could hide one that should be missing.
        fs::remove_all(set);
        for (const auto& [path, bytes] : c.onDisk) {
            fs::create_directories((set / path).parent_path());
            services_test::writeFile((set / path).string(), bytes);
        }
        const std::string problem = InstalledUpdate::firstUnreadable(set.string(), manifestOf("2.0", c.listed, base), &shipped);
        // An empty text is found in any string, so a search would pass whatever the problem was.
        // The usable cases are therefore compared for equality.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

TEST_F(AssetsUpdateTest, TheProbesThreeAnswersPickTheManifestAndTheHost) {
    struct Case {
        const char* what;
        int status;   // 0: nothing listens
        std::string manifest;
        std::string note;
        bool switchesHost;
    } cases[] = {
        {"an answer", 200, "project_local_ip.manifest", "", false},
        {"an HTTP error", 500, "project_local.manifest", "event:updateHostAndAssets|http ip request failed|HTTP status 500",
         true},
        {"no answer", 0, "project_local.manifest", "event:updateHostAndAssets|no response|", false},
    };
    for (const Case& c : cases) {
        Settings s;
        // For status 0 the address is a port where nothing listens, so the route set below is not
        // reached in that case.
        s.serverHost = "127.0.0.1:" + std::to_string(c.status ? server.port() : TestHttpServer::closedPort());
        s.serverHostName = "localhost:4";
        Settings::override(s);
        data->serverHost = s.serverHost;
        server.route("/brolt/ip", {c.status, "ok"});
        // The result is dropped: this clears notes left from earlier, so that those taken after
        // the update belong to this case.
        takeNotes();
        AssetsStub* stub = AssetsStub::getInstance();
        stub->resetForTests();
        stub->updateHostAndAssets();
        ASSERT_TRUE(services_test::pumpUntil([&] { return !stub->isBusy(); })) << c.what;
        const auto notes = takeNotes();
        EXPECT_TRUE(contains(notes, "event:updateAssetsWithManifest|" + c.manifest + "|")) << c.what;
        if (!c.note.empty()) {
            EXPECT_TRUE(contains(notes, c.note)) << c.what;
        }
        // Only the HTTP error moves the game to the host name. With no answer at all the manifest
        // changes but the host stays as it was.
        EXPECT_EQ(data->serverHost, c.switchesHost ? "localhost:4" : s.serverHost) << c.what;
    }
}

// In the real program: an update killed half-way leaves the old set whole,
// and the next run's update completes it.
TEST_F(AssetsUpdateTest, AnUpdateKilledHalfWayLeavesTheOldSetWholeAndTheNextOneFinishes) {
    if (!programIsBuilt()) GTEST_SKIP() << "the program or its shipped manifests are not built";
    auto shipped = Manifest::load(contentDir() + "/project_local_ip.manifest", nullptr);
    ASSERT_TRUE(shipped);
    // Two published versions, each changing the same level and one sound.
    auto versionWith = [&](const std::string& version, const std::string& mark) {
        // Starting from the real shipped manifest leaves the other entries with their shipped size
        // and hash, so just the two changed files have to be fetched and served.
        Manifest m = *shipped;
        m.version = version;
        std::map<std::string, std::string> changed{{"levels/1.pvr.ccz", "level " + mark},
                                                   {"sound/Game Win.wav", "win " + mark}};
        for (auto& a : m.assets) {
            auto it = changed.find(a.path);
            if (it == changed.end()) continue;
            a.size = int64_t(it->second.size());
            a.sha256 = hashOf(it->second);
        }
        return std::make_pair(m, changed);
    };
    // This must be the folder programCommand() passes as --data-dir, since the installed sets are
    // looked up under it.
    const fs::path dataDir = dir_ / "data";
    const std::string command = programCommand("--frames 2 --update-assets");

    auto [v2, files2] = versionWith(shipped->version + ".1", "two");
    publish(v2, files2);
    ASSERT_EQ(std::system(command.c_str()), 0) << testkit::readFile((dir_ / "out.txt").string());
    const std::string storageDir = (dataDir / "assets").string();
    // The shipped version is the one to compare with: appending .1 made the published version
    // newer, so its set is chosen over the shipped content.
    const std::string set2 = AssetsManager::installedFolder(storageDir, shipped->version);
    ASSERT_FALSE(set2.empty()) << testkit::readFile((dir_ / "out.txt").string());

    auto [v3, files3] = versionWith(shipped->version + ".2", "three");
    publish(v3, files3);
    // This comes after publish(), which has just set a plain reply for the same path. The kill has
    // to arrive while this second file is still outstanding.
    server.route("/brolt/36/update/" + Manifest::urlPath("sound/Game Win.wav"), {200, "win three", -1, 20000});
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves the child without running the exit handlers it
        // inherited from the test program.
        _exit(127);
    }
    // A request for the level proves that the update is under way. The short sleep after it gives
    // that file time to arrive, so the kill finds a partly fetched set.
    ASSERT_TRUE(services_test::pumpUntil([&] { return server.hits("/brolt/36/update/levels/1.pvr.ccz") > 0; }, 30));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, SIGKILL);
    // Waiting for the killed process makes sure that it has ended, and writes nothing more, before
    // its files are examined.
    int status = 0;
    ::waitpid(pid, &status, 0);

    EXPECT_EQ(AssetsManager::installedFolder(storageDir, shipped->version), set2);
    EXPECT_EQ(testkit::readFile(set2 + "/levels/1.pvr.ccz"), "level two");
    EXPECT_EQ(testkit::readFile(set2 + "/sound/Game Win.wav"), "win two");

    server.route("/brolt/36/update/" + Manifest::urlPath("sound/Game Win.wav"), {200, "win three"});
    ASSERT_EQ(std::system(command.c_str()), 0) << testkit::readFile((dir_ / "out.txt").string());
    const std::string set3 = AssetsManager::installedFolder(storageDir, shipped->version);
    ASSERT_FALSE(set3.empty());
    // The finished update has a folder of its own; it was not written over the files of the
    // earlier set.
    EXPECT_NE(set3, set2);
    EXPECT_EQ(testkit::readFile(set3 + "/levels/1.pvr.ccz"), "level three");
    EXPECT_EQ(testkit::readFile(set3 + "/sound/Game Win.wav"), "win three");
    EXPECT_NE(testkit::readFile((dir_ / "out.txt").string()).find("content updated"), std::string::npos);
}

}  // namespace

// Headless with --update-assets and no --frames: the program is an updater,
// ending when the update ends with its outcome as exit code.
TEST_F(AssetsUpdateTest, HeadlessWithoutFramesTheUpdateEndsTheRunWithItsOutcome) {
    if (!programIsBuilt()) GTEST_SKIP() << "the program or its shipped manifests are not built";
    auto shipped = Manifest::load(contentDir() + "/project_local_ip.manifest", nullptr);
    ASSERT_TRUE(shipped);
    Manifest newer = *shipped;
    newer.version = shipped->version + ".1";
    for (auto& a : newer.assets)
        if (a.path == "levels/1.pvr.ccz") {
            // 9 is the length of "level one", the text the first case serves.
            a.size = 9;
            a.sha256 = hashOf("level one");
        }
    // The cases share one data folder and run in order. The second publishes the same version with
    // no files, and is up to date because the first installed it.
    struct Case {
        const char* what;
        std::function<void()> serve;
        int code;
        std::string says;
    } cases[] = {
        {"a new version", [&] { publish(newer, {{"levels/1.pvr.ccz", "level one"}}); }, 0, "content updated"},
        {"the same version", [&] { publish(newer, {}); }, 0, "content is up to date"},
        {"no manifest on the server",
         [&] {
             server.route("/brolt/36/update/project.manifest", {404, ""});
             server.route("/brolt/36/update/version.manifest", {404, ""});
         },
         1, "content update:"},
    };
    const fs::path out = dir_ / "out.txt";
    const std::string command = programCommand("--update-assets");
    for (const Case& c : cases) {
        c.serve();
        // std::system would block for as long as the program runs. With fork the test keeps the
        // pid and can end a program that does not stop by itself.
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs and its pid once it has ended, so it
        // can be polled. That last call also collects the exit status.
        const bool ended = services_test::pumpUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60);
        // The kill comes before the assertion, because a failed ASSERT leaves the test at once and
        // would leave the program running.
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended) << c.what << ": still running a minute after it started";
        // The exit code below has a meaning only if the program exited normally and was not ended
        // by a signal.
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.what << "\n" << testkit::readFile(out.string());
        EXPECT_NE(testkit::readFile(out.string()).find(c.says), std::string::npos)
            << c.what << "\n" << testkit::readFile(out.string());
    }
}
