// Values the player's machine may change without a rebuild, read from
// "settings.json" in the writable folder (written with the defaults on first run).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Preferences;

struct Settings {
    // The game's own server, by numeric address and by name: "host" or
    // "host:port". House ads and the asset update start with the address.
    std::string serverHost = "203.0.113.36";
    std::string serverHostName = "brolt-games.example.org";
    std::array<uint32_t, 4> textureKey{};   // defaults: the engine's built-in key
    std::string packageId = "org.brolt.game";
    // Load and show the house ads of the game's server (off: none ever shows).
    bool houseAds = false;
    // The desktop ads kit has a rewarded video ready (off: a death goes
    // straight to the failed screen; --no-video turns it off for one run).
    bool videoAds = true;
    // Packages that count as installed on this machine (house ads skip them).
    std::vector<std::string> installedPackages;

    // A settings file is a few hundred bytes; anything past this is not ours.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    Settings();
    // The settings of this run, loaded on first use from the writable folder
    // together with the player's preferences: the file is read once.
    static const Settings& get();
    // The preferences that load read, for Preferences::get; read again from
    // the file (the same way) when they were already taken.
    static Preferences takePreferences();
    // Reads a settings file, and the preferences kept in it when asked; a
    // missing one is created with the defaults, a damaged one (unreadable,
    // too large, nested too deep, not a settings object) is renamed aside
    // with a message and replaced by the defaults.
    static Settings loadOrCreate(const std::string& path, Preferences* preferences = nullptr);
    // The fields of a settings text over the defaults in out; false with a
    // reason when the text is not a settings object.
    static bool parse(const std::string& text, Settings& out, std::string& reason);
    // For tests and the command line: use these values from now on.
    static void override(const Settings& settings);
    std::string toJson() const;

    // "name", "1.2.3.4" or either with ":port": nothing that could change
    // which URL a server address makes.
    static bool isHostAndPort(const std::string& text);
};
