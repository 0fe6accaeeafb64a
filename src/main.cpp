// Brolt: the command line and the wiring of platform and game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/ContentCheck.h"
#include "app/GameApplication.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/PlayerNotice.h"
#include "app/SettingsLayer.h"
#include "app/StartChoice.h"
#include "app/TraceWriter.h"
#include "data/Preferences.h"
#include "data/Settings.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/TextureKey.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/DataFolderLock.h"
#include "platform/DesktopUrlOpener.h"
#include "platform/GameClockAudioBackend.h"
#include "platform/SdlAudioBackend.h"
#include "platform/SdlInput.h"
#include "platform/SdlMediaCodecs.h"
#include "services/AssetsStub.h"
#include "services/InstalledUpdate.h"
#include "services/UrlOpener.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebLoop.h"
#include "platform/web/WebPage.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = "0.1.0";

int badValue(const std::string& message) {
    engine::logMessage(engine::LogLevel::Error, "%s\nTry 'brolt --help'.", message.c_str());
    return 2;
}

int badFile(const std::string& message) {
    engine::logMessage(engine::LogLevel::Error, "%s", message.c_str());
    return 2;
}

fs::path executableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

// The shipped content: the build writes it to "res" beside the binary; an
// installed game keeps it under share/brolt.
std::string findResDir(const char* argv0) {
    fs::path dir = executableDir(argv0);
    for (const fs::path& candidate : {dir / "res", dir / ".." / "share" / "brolt" / "res"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return "";
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Relative folders on the command line are the user's, taken from the
// working folder, not from the content folder.
std::string absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

StartChoice startChoiceOf(const platform::CommandLineOptions& o) {
    using Start = platform::CommandLineOptions::Start;
    switch (o.start) {
    case Start::Title: return {StartChoice::Kind::Title, 0};
    case Start::Select: return {StartChoice::Kind::Select, 0};
    case Start::Level: return {StartChoice::Kind::Level, o.startLevel};
    case Start::Play: return {StartChoice::Kind::Play, o.startLevel};
    case Start::Demo: return {StartChoice::Kind::Demo, 0};
    }
    return {};
}

int printStore() {
    for (const engine::StoreEntry& e : engine::UserDefault::getInstance()->allEntries())
        std::printf("%s=%d\n", e.key.c_str(), e.value);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

InputEvent::Kind eventKindOf(platform::InputRecord::Kind kind) {
    using K = platform::InputRecord::Kind;
    switch (kind) {
    case K::KeyPressed: return InputEvent::Kind::KeyDown;
    case K::KeyReleased: return InputEvent::Kind::KeyUp;
    case K::TouchBegan: return InputEvent::Kind::TouchBegan;
    case K::TouchMoved: return InputEvent::Kind::TouchMoved;
    case K::TouchEnded: return InputEvent::Kind::TouchEnded;
    case K::TouchCancelled: return InputEvent::Kind::TouchCancelled;
    }
    return InputEvent::Kind::KeyDown;
}

// Headless and muted runs never open a sound device. In a window the device
// plays, but the game clock says when a sound has ended, as headless. The
// device is opened once the first frame is shown (openSoundDevice), so the
// start does not wait for it; the game's sounds until then start on it.
// Answers where the device goes, or nullptr for a silent run.
platform::GameClockAudioBackend* installAudio(bool silent) {
    if (silent) {
        engine::AudioEngine::setBackend(std::make_unique<engine::SilentAudioBackend>());
        return nullptr;
    }
    auto sound = std::make_unique<platform::GameClockAudioBackend>();
    platform::GameClockAudioBackend* waiting = sound.get();
    engine::AudioEngine::setBackend(std::move(sound));
    return waiting;
}

void openSoundDevice(platform::GameClockAudioBackend*& waiting) {
    if (!waiting) return;
    waiting->attachDevice(platform::SdlAudioBackend::create());
    waiting = nullptr;
}

// A headless run that asked for an update lets it end after the last frame,
// so that a script can update the game and then start it.
void waitForTheUpdate() {
    constexpr auto kLongest = std::chrono::minutes(5);
    AssetsStub* update = AssetsStub::getInstance();
    if (!update->isBusy()) return;
    engine::logMessage(engine::LogLevel::Info, "waiting for the content update to finish");
    const auto until = std::chrono::steady_clock::now() + kLongest;
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    while (update->isBusy() && std::chrono::steady_clock::now() < until) {
        scheduler->runFunctionsPostedToMainThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (update->isBusy())
        engine::logMessage(engine::LogLevel::Warning, "the content update did not finish; it starts again next time");
}

// Headless with --update-assets and no --frames the program is an updater:
// the game runs at its own pace until the update ends, and the update's
// outcome is the exit code.
int runTheUpdateAlone(platform::Application& app) {
    constexpr auto kFrame = std::chrono::microseconds(16667);
    AssetsStub* update = AssetsStub::getInstance();
    while (update->isBusy() && app.runFrame()) std::this_thread::sleep_for(kFrame);
    if (update->isBusy()) {
        engine::logMessage(engine::LogLevel::Warning,
                           "stopped before the content update finished; it starts again next time");
        return 1;
    }
    return update->succeeded() && !app.hadErrors() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    platform::installMediaCodecs();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = platform::CommandLine::parse(args, &error);
    if (!parsed) return badValue(error);
    const platform::CommandLineOptions& o = *parsed;
    if (o.help) {
        const std::string dataDir =
            o.dataDir.empty() ? engine::FileUtils::getInstance()->getWritablePath() : absolute(o.dataDir);
        std::fputs(platform::CommandLine::usage(dataDir, o.resDir.empty() ? findResDir(argv[0]) : absolute(o.resDir)).c_str(),
                   stdout);
        return 0;
    }
    if (o.version) {
        std::printf("brolt %s\n", kVersion);
        return 0;
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!o.dataDir.empty()) {
        std::error_code ec;
        if (fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
            return badValue("--data-dir: '" + o.dataDir + "' is not a folder");
        files->setWritablePath(absolute(o.dataDir));
    }
    if (o.printStore) return printStore();
    // Both games keep their progress (the store merges what only grows), but
    // the player should know why counters may jump.
    platform::DataFolderLock folderLock;
    if (folderLock.take(files->getWritablePath()) == platform::DataFolderLock::Outcome::HeldByOther) {
        engine::logMessage(engine::LogLevel::Warning,
                           "another game is running on the data folder '%s'; this one plays on",
                           files->getWritablePath().c_str());
        PlayerNotice::post("Another game is running on this data folder.");
    }
    if (o.noVideo) {
        Settings settings = Settings::get();
        settings.videoAds = false;
        Settings::override(settings);
    }

    std::string resDir = o.resDir;
    if (!resDir.empty() && !isDirectory(resDir)) return badValue("--res-dir: '" + resDir + "' is not a folder");
    resDir = resDir.empty() ? findResDir(argv[0]) : absolute(resDir);
    // The game cannot go on without its content: say what is missing, once, and stop.
    // (The engine demo comes up without content, leaving those parts out.)
    if (o.start != platform::CommandLineOptions::Start::Demo) {
        const std::string missing = ContentCheck::firstMissing(resDir);
        if (!missing.empty() && resDir.empty())
            return badFile("no content folder found next to the program (it looks for res/ beside it and "
                           "../share/brolt/res); give one with --res-dir");
        if (!missing.empty())
            return badFile("the content folder '" + resDir + "' is incomplete: " + missing +
                           " is missing; reinstall the game or give another folder with --res-dir");
    }
    // The player's folders first, in the order given, then the content itself.
    std::vector<std::string> searchPaths;
    for (const std::string& dir : o.searchPaths) {
        if (!isDirectory(dir)) return badValue("--search-path: '" + dir + "' is not a folder");
        searchPaths.push_back(absolute(dir));
    }
    // Then the content an update installed, ahead of the shipped copy it replaces.
    const std::string updated = InstalledUpdate::folderToUse(resDir, AssetsStub::storagePath());
    if (!updated.empty()) {
        searchPaths.push_back(updated);
        searchPaths.push_back(updated + "/res");
    }
    searchPaths.push_back("");
    files->setSearchPaths(searchPaths);
    if (o.start != platform::CommandLineOptions::Start::Demo) {
        // As the launch will find them: the content folder as the root, the
        // packed pictures opened with the same key parts.
        files->setDefaultResourceRootPath(resDir);
        for (int part = 0; part < 4; ++part) engine::TextureKey::setPart(part, Settings::get().textureKey[size_t(part)]);
        const std::string unreadable = ContentCheck::firstUnreadable(resDir);
        if (!unreadable.empty())
            return badFile("the content folder '" + resDir + "' is damaged: " + unreadable +
                           " cannot be read (above: why); reinstall the game or give another folder with --res-dir");
    }

    // Every file is checked before the first frame: a bad script stops the run here.
    std::optional<InputScript> script;
    if (!o.inputFile.empty()) {
        script = InputScript::load(o.inputFile, &error);
        if (!script) return badFile(error);
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!o.recordFile.empty()) {
        recorder = InputRecorder::open(o.recordFile, o.width, o.height, &error);
        if (!recorder) return badFile(error);
    }
    std::unique_ptr<TraceWriter> trace;
    if (!o.traceFile.empty()) {
        trace = TraceWriter::open(o.traceFile, &error);
        if (!trace) return badFile(error);
    }

    // A window run opens store pages in the desktop's browser; a headless one
    // only says which it would open.
#ifdef __EMSCRIPTEN__
    if (!o.headless) UrlOpener::setHandler([](const std::string& url) { platform::web::WebPage::openUrl(url); });
#else
    if (!o.headless) UrlOpener::setHandler([](const std::string& url) { platform::DesktopUrlOpener::open(url); });
#endif

    if (!o.headless && !platform::Application::findDisplay()) return 1;
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::GameClockAudioBackend* soundDevice = installAudio(o.headless || o.mute);
#ifdef __EMSCRIPTEN__
    openSoundDevice(soundDevice);   // the page runs its own loop: the device opens at once there
#endif
    // The player's volumes, unless the command line silences this run.
    SettingsLayer::setRunSilence(o.noMusic, o.mute);
    SettingsLayer::applyVolumes();
    SettingsLayer::keepFullscreenChoice();
    platform::Application::installStopSignals();

    platform::ApplicationConfig config;
    config.headless = o.headless;
    config.width = o.width;
    config.height = o.height;
    config.frames = o.frames;
    config.drawEveryFrame = o.draw;
    config.fullscreen = o.fullscreen || (!o.headless && Preferences::get().fullscreen);
    if (!resDir.empty() && fs::exists(fs::path(resDir) / "icon.png")) config.iconFile = (fs::path(resDir) / "icon.png").string();
    config.screenshots = o.screenshots;
    config.pauseOnFocusLoss = [] { return Preferences::get().pauseOnFocusLoss; };
    config.controllerMappingsFile = files->getWritablePath() + "gamecontrollerdb.txt";
#ifdef __EMSCRIPTEN__
    // The page keeps the time; full screen needs the player's own gesture.
    config.pacedByHost = true;
    config.fullscreen = false;
#endif
    platform::Application app(config);

    // Input of the window is recorded for the step it comes before.
    if (recorder) {
        app.setInputObserver([&](const platform::InputRecord& r) {
            const long frame = app.frame() + 1;
            if (r.kind == platform::InputRecord::Kind::KeyPressed || r.kind == platform::InputRecord::Kind::KeyReleased)
                recorder->recordKey(frame, r.key, r.kind == platform::InputRecord::Kind::KeyPressed);
            else
                recorder->recordTouch(frame, eventKindOf(r.kind), r.touchId, r.world);
        });
    }
    app.setFrameHooks(
        [&](long frame) {
            if (!script) return;
            engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
            for (InputEvent e : script->takeUpTo(frame)) {
                e.frame = frame;
                if (recorder) recorder->record(e);
                InputScript::dispatch(e, *events);
            }
        },
        [&](long frame) {
            if (trace) trace->writeFrame(frame);
            if (recorder) recorder->flush();
        });

    const StartChoice start = startChoiceOf(o);
    GameApplication game(resDir, [start] { return start.createScene(); });
    auto shutDown = [&](int code) {
        // Sound goes quiet before the platform closes down.
        engine::AudioEngine::end();
        app.stop();
        // Every value is written when it changes; closing makes the file whole on disk.
        engine::UserDefault::getInstance()->close();
        if ((trace && trace->hadErrors()) || (recorder && recorder->hadErrors())) code = 1;
        trace.reset();
        recorder.reset();
        return code;
    };
    if (!app.start(game)) return shutDown(1);
    if (o.updateAssets) AssetsStub::getInstance()->updateHostAndAssets();
    if (o.updateAssets && o.headless && o.frames == 0) return shutDown(runTheUpdateAlone(app));
#ifdef __EMSCRIPTEN__
    // The page drives the frames from here; main's objects live on.
    platform::web::WebLoop::run(app, [&] { platform::web::WebPage::runEnded(shutDown(app.hadErrors() ? 1 : 0)); });
#endif
    while (app.runFrame()) openSoundDevice(soundDevice);
    if (o.updateAssets && o.headless) waitForTheUpdate();
    return shutDown(app.hadErrors() ? 1 : 0);
}
