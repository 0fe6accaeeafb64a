/*
 * Checks an address against a short list of schemes, then starts the opener program on it directly
 * and leaves a detached thread to collect its exit status.
 */
#include "platform/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace platform {

bool DesktopUrlOpener::isOpenable(const std::string& url) {
    std::string scheme;
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    // Schemes ignore case, so "HTTPS:" passes too. The cast is needed because tolower is undefined
    // for negative char values.
    for (size_t i = 0; i < colon; ++i) scheme += char(std::tolower(static_cast<unsigned char>(url[i])));
    if (scheme != "market" && scheme != "http" && scheme != "https") return false;
    // A bare "http:" is refused, as is anything over 4096 bytes.
    if (url.size() == colon + 1 || url.size() > 4096) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool DesktopUrlOpener::open(const std::string& url, const std::string& program) {
    if (!isOpenable(url)) {
        engine::logMessage(engine::LogLevel::Warning,
                           "not opening '%s': only market:, http: and https: addresses without blanks are opened",
                           url.c_str());
        return false;
    }
    // argv wants writable char pointers, so both strings are copied.
    std::string programArg = program, urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, so errno is not consulted.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::logMessage(engine::LogLevel::Error, "cannot start %s to open %s: %s", program.c_str(), url.c_str(),
                           std::strerror(error));
        return false;
    }
    // Reaped in the background, so the game never waits for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace platform
