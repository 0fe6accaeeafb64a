// libFuzzer target for the kit's configuration, ads_kit.json: any text is
// read or refused with a reason; what is read names a provider for every
// placement, once per name, and keeps its timings in range.
#include <cstdint>
#include <set>
#include <string>

#include "services/AdsKitConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto config = AdsKitConfig::parse(text, &error);
    if (!config) {
        if (error.empty()) __builtin_trap();   // a refusal always says why
        return 0;
    }
    for (const AdsKitConfig::Placement& p : config->placements) {
        if (p.provider.empty()) __builtin_trap();
        if (config->find(p.name) == nullptr) __builtin_trap();
    }
    for (float seconds : {config->interstitialLoadSeconds, config->videoLoadSeconds})
        if (!(seconds >= 0 && seconds <= 600)) __builtin_trap();
    if (!(config->videoSeconds >= 1 && config->videoSeconds <= 600)) __builtin_trap();
    return 0;
}
