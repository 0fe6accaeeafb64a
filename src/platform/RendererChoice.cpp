/*
 * Decides whether the window is drawn by the processor, the GPU or a renderer named in the hint,
 * using cheap checks first and GL's own word where needed. GlProbe forks a child that opens a
 * hidden GL window and sends one letter back through a pipe; answer() reads it once, reaps the
 * child and keeps the result.
 */
#include "platform/RendererChoice.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

WindowDrawing chooseWindowDrawing(const std::string& driverHint, bool gpuPresent) {
    // Tested first, since "software" is also a non-empty hint and would otherwise count as Named.
    if (strcasecmp(driverHint.c_str(), "software") == 0) return WindowDrawing::Processor;
    if (!driverHint.empty()) return WindowDrawing::Named;
    return gpuPresent ? WindowDrawing::Gpu : WindowDrawing::Processor;
}

bool gpuDevicePresent(const std::string& driDir) {
#ifdef __linux__
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing or unreadable directory sets ec, which ends the loop and gives false instead of
    // throwing.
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

bool isProcessorGl(const std::string& glRenderer) {
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
        if (glRenderer.find(soft) != std::string::npos) return true;
    return false;
}

namespace {

// In the child: 'g' (a GPU), 'p' (the processor) or 'n' (no GL at all).
char askGl() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 'n';
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!context) return 'n';
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return 'n';
    return isProcessorGl(reinterpret_cast<const char*>(name)) ? 'p' : 'g';
}

}  // namespace

GlProbe::GlProbe() {
#ifdef __linux__
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const char answer = askGl();
        // Straight out: nothing of the parent's is to be flushed or torn down here.
        if (write(fds[1], &answer, 1) != 1) _exit(1);
        _exit(0);
    }
    // With the parent's write end closed, a child that dies without answering ends the read at
    // once instead of using up the whole wait.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    fd_ = fds[0];
#endif
}

// Reaps the child and closes the pipe even if nobody asked, so this can wait as long as answer().
GlProbe::~GlProbe() { answer(); }

GlProbe::Answer GlProbe::answer() {
    // Without a child (no pipe, a failed fork, not Linux) this stays at the default, Gpu.
    if (asked_ || pid_ <= 0) return answer_;
    asked_ = true;
    constexpr int kLongestMs = 3000;
    pollfd p{fd_, POLLIN, 0};
    char c = 'n';
    if (poll(&p, 1, kLongestMs) != 1 || read(fd_, &c, 1) != 1) {
        c = 'n';
        // Needed before waitpid, which would otherwise wait without limit for a child stuck in a
        // driver.
        kill(pid_, SIGKILL);
    }
    close(fd_);
    waitpid(pid_, nullptr, 0);
    answer_ = c == 'g' ? Answer::Gpu : c == 'p' ? Answer::Processor : Answer::None;
    return answer_;
}

}  // namespace platform
