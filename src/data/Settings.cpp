/*
 * Turns the settings JSON into a checked Settings object and writes the defaults when no usable
 * file exists. Settings::get() starts the load: loadOrCreate() parses the file, then
 * readSettings() and Preferences::fromJson() each take their part from that one document. The
 * settings stay in current() for later calls, while the preferences wait in preferencesRead()
 * until takePreferences() moves them out. override() fills current() directly, so a get() after it
 * loads nothing.
 */
#include "data/Settings.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "data/Preferences.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/TextureKey.h"

namespace {
// Null until get() or override() fills it, and that null is what tells get() to load.
std::unique_ptr<Settings>& current() {
    static std::unique_ptr<Settings> settings;
    return settings;
}

// What the first load read, until Preferences::get takes it.
std::unique_ptr<Preferences>& preferencesRead() {
    static std::unique_ptr<Preferences> prefs;
    return prefs;
}

std::string settingsPath() { return engine::FileUtils::getInstance()->getWritablePath() + "settings.json"; }

// Reads the fields that are present and well typed; answers false with a
// reason when the document is not a settings object.
bool readSettings(const rapidjson::Document& doc, Settings& out, std::string& reason) {
    if (!doc.IsObject()) {
        reason = "not a JSON object";
        return false;
    }
    // An absent key keeps the value already in out, but a present key with a bad value fails the
    // whole document: one wrong port makes loadOrCreate() set the entire file aside.
    for (auto [key, field] : {std::pair{"serverHost", &out.serverHost}, std::pair{"serverHostName", &out.serverHostName}}) {
        if (!doc.HasMember(key)) continue;
        if (!doc[key].IsString() || !Settings::isHostAndPort(doc[key].GetString())) {
            reason = std::string(key) + " is not a host name or address (with an optional :port)";
            return false;
        }
        *field = doc[key].GetString();
    }
    for (auto [key, field] : {std::pair{"houseAds", &out.houseAds}, std::pair{"videoAds", &out.videoAds}}) {
        if (!doc.HasMember(key)) continue;
        if (!doc[key].IsBool()) { reason = std::string(key) + " is not true or false"; return false; }
        *field = doc[key].GetBool();
    }
    if (doc.HasMember("installedPackages")) {
        const auto& list = doc["installedPackages"];
        if (!list.IsArray()) { reason = "installedPackages is not a list"; return false; }
        for (const auto& pkg : list.GetArray()) {
            if (!pkg.IsString()) { reason = "installedPackages holds something that is not text"; return false; }
            // Appends, so out should arrive with an empty list. The explicit length keeps a name
            // whole even if it contains a NUL character.
            out.installedPackages.emplace_back(pkg.GetString(), pkg.GetStringLength());
        }
    }
    if (doc.HasMember("packageId")) {
        if (!doc["packageId"].IsString()) { reason = "packageId is not a string"; return false; }
        out.packageId = doc["packageId"].GetString();
    }
    if (doc.HasMember("textureKey")) {
        const auto& key = doc["textureKey"];
        if (!key.IsArray() || key.Size() != 4) { reason = "textureKey is not an array of 4"; return false; }
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            // IsUint() refuses negatives, fractions and anything above 4294967295, so GetUint() is
            // only called on a value that fits.
            if (!key[i].IsUint()) { reason = "textureKey holds a value that is not a 32-bit number"; return false; }
            out.textureKey[i] = key[i].GetUint();
        }
    }
    return true;
}
}  // namespace

// On false, out may already hold the fields read before the bad one; a caller that needs all or
// nothing should pass a scratch object, as loadOrCreate() does.
bool Settings::parse(const std::string& text, Settings& out, std::string& reason) {
    rapidjson::Document doc;
    return engine::JsonReader::parse(text, kMaxFileBytes, doc, reason) && readSettings(doc, out, reason);
}

Settings::Settings() {
    auto key = engine::TextureKey::defaults();
    for (size_t i = 0; i < 4; ++i) textureKey[i] = key.part[i];
}

// Writes the settings fields only, no preferences. Each key must match the one readSettings()
// looks up, or the value would be ignored at the next load.
std::string Settings::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("serverHost"); w.String(serverHost.c_str());
    w.Key("serverHostName"); w.String(serverHostName.c_str());
    w.Key("packageId"); w.String(packageId.c_str());
    w.Key("houseAds"); w.Bool(houseAds);
    w.Key("videoAds"); w.Bool(videoAds);
    w.Key("installedPackages");
    w.StartArray();
    for (const std::string& pkg : installedPackages) w.String(pkg.c_str(), rapidjson::SizeType(pkg.size()));
    w.EndArray();
    w.Key("textureKey");
    w.StartArray();
    for (uint32_t part : textureKey) w.Uint(part);
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

Settings Settings::loadOrCreate(const std::string& path, Preferences* preferences) {
    auto* files = engine::FileUtils::getInstance();
    Settings settings;
    // Reset first, so the missing-file and damaged-file paths both hand back default preferences.
    if (preferences) *preferences = Preferences();
    if (!std::filesystem::exists(path)) {
        files->writeStringToFile(settings.toJson(), path);
        return settings;
    }
    std::string reason;
    rapidjson::Document doc;
    // Separate from settings, which must stay at pure defaults: a file that fails halfway leaves
    // its partial values here, and they are dropped.
    Settings parsed;
    if (engine::JsonReader::parseFile(path, kMaxFileBytes, doc, reason) && readSettings(doc, parsed, reason)) {
        if (preferences) *preferences = Preferences::fromJson(doc);
        return parsed;
    }

    // A name of its own: a second damaged file in the same second keeps the first.
    const std::string stamp = path + ".damaged-" + std::to_string(std::time(nullptr));
    std::string aside = stamp;
    std::error_code ec;
    // symlink_status() does not follow links, so even a dangling link counts as a taken name.
    // Later tries get "-2", "-3" and so on, because a rename may replace an existing file.
    for (int n = 2; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
        aside = stamp + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    // Without the rename the damaged file is still at path, so return before the write below would
    // overwrite it.
    if (ec) {
        engine::logMessage(engine::LogLevel::Error,
                           "settings file %s is damaged (%s) and cannot be set aside (%s); using defaults",
                           path.c_str(), reason.c_str(), ec.message().c_str());
        return settings;
    }
    engine::logMessage(engine::LogLevel::Warning, "settings file %s is damaged (%s); kept as %s, using defaults",
                       path.c_str(), reason.c_str(), aside.c_str());
    files->writeStringToFile(settings.toJson(), path);
    return settings;
}

const Settings& Settings::get() {
    if (!current()) {
        auto prefs = std::make_unique<Preferences>();
        // Loading finishes before current() is set, and the preferences are stored straight after,
        // so both come from the same read.
        current() = std::make_unique<Settings>(loadOrCreate(settingsPath(), prefs.get()));
        preferencesRead() = std::move(prefs);
    }
    return *current();
}

Preferences Settings::takePreferences() {
    get();
    // The move empties the holder, so a second call falls through to the file. The same happens
    // when override() ran before any get(), since nothing was loaded then; the settings from that
    // extra read are discarded and current() stays as it is.
    if (auto prefs = std::move(preferencesRead())) return *prefs;
    Preferences prefs;
    loadOrCreate(settingsPath(), &prefs);
    return prefs;
}

// Splits at the first colon: "example.org:8080" gives host "example.org" and port "8080". In
// "a:1:2" the port part is "1:2", which fails the digit check, so numeric addresses containing
// colons are refused too.
bool Settings::isHostAndPort(const std::string& text) {
    const size_t colon = text.find(':');
    const std::string host = text.substr(0, colon);
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    if (colon == std::string::npos) return true;
    const std::string port = text.substr(colon + 1);
    // At most five digits keeps std::stoi() within int; "99999" gets past this and is refused by
    // the range check below.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int n = std::stoi(port);
    return n >= 1 && n <= 65535;
}

// Destroys the object held before, so call get() again afterwards instead of keeping an earlier
// reference.
void Settings::override(const Settings& settings) { current() = std::make_unique<Settings>(settings); }
