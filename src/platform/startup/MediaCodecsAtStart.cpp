// Installs the picture and font codecs before main runs, for programs (tests,
// benchmarks, fuzzers) whose main is not ours.
#include "platform/SdlMediaCodecs.h"

namespace {
const bool kInstalled = (platform::installMediaCodecs(), true);
}  // namespace
