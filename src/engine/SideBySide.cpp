/*
 * Hands out the indices 0 to count - 1 through one atomic counter, so a thread that finishes early
 * takes the next piece.
 */
#include "engine/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

void runSideBySide(size_t count, size_t maxThreads, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    auto takeTurns = [&] {
        for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
    };
#ifndef __EMSCRIPTEN__
    // hardware_concurrency may answer 0 when the number is not known.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({count, maxThreads, cores});
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(takeTurns);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: fewer hands do the rest
        }
    }
    takeTurns();
    // The helpers use next and work by reference, so they must end before this returns.
    for (std::thread& helper : helpers) helper.join();
#else
    (void)maxThreads;
    takeTurns();
#endif
}

}  // namespace engine
