// Installs the game's hooks before main runs, for programs (tests,
// benchmarks, fuzzers, tools) whose main is not the game's.
#include "app/GameHooks.h"

namespace {
const bool kInstalled = (installGameHooks(), true);
}  // namespace
