// The kit's own configuration, "ads_kit.json" in the content folder: the
// placements the game asks for by name, which provider serves each, the
// analytics provider and the desktop provider's timings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct AdsKitConfig {
    enum class Kind { Interstitial, RewardedVideo };
    struct Placement {
        std::string name;       // what the game asks for: "level_complete", "video"
        Kind kind = Kind::Interstitial;
        std::string provider;   // "desktop" here; a phone build registers its own
        std::string unit;       // the network's ad unit or zone id (unused on the desktop)
    };

    std::vector<Placement> placements;
    std::string analyticsProvider = "jsonl";
    std::string analyticsKey;   // the network's application key (unused on the desktop)
    // The desktop provider, in seconds of game time.
    float interstitialLoadSeconds = 2.0f;   // from cache to available
    float videoLoadSeconds = 3.0f;          // from init (and after each view) to ready
    float videoSeconds = 5.0f;              // how long the video card plays

    // The file is a few hundred bytes; anything past this is not ours.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    // "level_complete" and "video" on the desktop provider, the JSON-lines analytics.
    static AdsKitConfig defaults();
    // nullopt and *error (what is wrong, naming the key) for a document that
    // is not a kit configuration.
    static std::optional<AdsKitConfig> parse(const std::string& text, std::string* error);
    // Through the content search paths; a missing or bad file (too large,
    // nested too deep, not a kit configuration) gives one message on stderr
    // and the defaults.
    static AdsKitConfig load(const std::string& file = "ads_kit.json");

    const Placement* find(const std::string& name) const;
};
