// Independent pieces of work run side by side on a few threads, for the
// start-up work that splits so (the packed pictures). The browser build has
// no threads: there the pieces run one after another.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Calls work(i) for every i in [0, count) on up to maxThreads threads, the
// calling one among them, and returns when every call has returned. work
// must be safe to call from any thread and must not throw.
void runSideBySide(size_t count, size_t maxThreads, const std::function<void(size_t)>& work);

}  // namespace engine
