// Brolt: the command line and the wiring of platform and game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/EngineDemoApplication.h"
#include "engine/FileUtils.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = "0.1.0";

int badValue(const std::string& message) {
    std::fprintf(stderr, "brolt: %s\nTry 'brolt --help'.\n", message.c_str());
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = platform::CommandLine::parse(args, &error);
    if (!parsed) return badValue(error);
    const platform::CommandLineOptions& o = *parsed;
    if (o.help) {
        std::fputs(platform::CommandLine::usage().c_str(), stdout);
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
        files->setWritablePath(o.dataDir);
    }
    std::string resDir = o.resDir;
    if (!resDir.empty() && !isDirectory(resDir)) return badValue("--res-dir: '" + resDir + "' is not a folder");
    if (resDir.empty()) resDir = findResDir(argv[0]);
    if (!resDir.empty()) files->addSearchPath(resDir);
    for (auto it = o.searchPaths.rbegin(); it != o.searchPaths.rend(); ++it) {
        if (!isDirectory(*it)) return badValue("--search-path: '" + *it + "' is not a folder");
        files->addSearchPath(*it, true);
    }

    if (o.printStore) return 0;   // the store's listing comes with the game data
    if (!o.inputFile.empty()) std::fprintf(stderr, "brolt: --input is not yet supported; ignored\n");
    if (!o.recordFile.empty()) std::fprintf(stderr, "brolt: --record is not yet supported; ignored\n");
    if (!o.traceFile.empty()) std::fprintf(stderr, "brolt: --trace is not yet supported; ignored\n");
    if (o.start != platform::CommandLineOptions::Start::Title)
        std::fprintf(stderr, "brolt: --start: only the engine demo exists yet; showing it\n");

    // Headless runs never open a sound device, whoever asks for one.
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);

    platform::ApplicationConfig config;
    config.headless = o.headless;
    config.width = o.width;
    config.height = o.height;
    config.frames = o.frames;
    config.screenshots = o.screenshots;
    platform::Application app(config);
    EngineDemoApplication game;
    return app.run(game);
}
