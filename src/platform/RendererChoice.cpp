#include "platform/RendererChoice.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

namespace platform {

WindowDrawing chooseWindowDrawing(const std::string& driverHint, bool gpuPresent) {
    if (strcasecmp(driverHint.c_str(), "software") == 0) return WindowDrawing::Processor;
    if (!driverHint.empty()) return WindowDrawing::Named;
    return gpuPresent ? WindowDrawing::Gpu : WindowDrawing::Processor;
}

bool gpuDevicePresent(const std::string& driDir) {
#ifdef __linux__
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(driDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    (void)driDir;
    return true;
#endif
}

}  // namespace platform
