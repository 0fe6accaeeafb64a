// Values the player's machine may change without a rebuild, read from
// "settings.json" in the writable folder (written with the defaults on first run).
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct Settings {
    std::string serverHost = "brolt-games.example.org";
    std::array<uint32_t, 4> textureKey{};   // defaults: the engine's built-in key
    std::string packageId = "org.brolt.game";

    // A settings file is a few hundred bytes; anything past this is not ours.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    Settings();
    // The settings of this run, loaded on first use from the writable folder.
    static const Settings& get();
    // Reads a settings file; a missing one is created with the defaults, a
    // damaged one is renamed aside with a message and replaced by the defaults.
    static Settings loadOrCreate(const std::string& path);
    // For tests and the command line: use these values from now on.
    static void override(const Settings& settings);
    std::string toJson() const;
};
