/*
 * Turns the kit's JSON file into a checked configuration, all or nothing. load finds and reads the
 * file and hands the text to parse, which stops at the first problem and describes it; load then
 * logs that text and falls back to defaults(), so its caller gets a usable configuration either
 * way. An absent optional key keeps the value set beforehand, while a present key of the wrong
 * type or range rejects the whole file.
 */
#include "services/AdsKitConfig.h"

#include <rapidjson/document.h>

#include "engine/FileUtils.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace {

// The file is ours, but a hand edit must not make the desktop wait for hours.
constexpr double kMaxSeconds = 600.0;

// True also when the key is absent, with out untouched, so the caller's preset value serves as the
// default. The error pointer must not be null.
bool readText(const rapidjson::Value& object, const char* key, std::string& out, std::string* error) {
    if (!object.HasMember(key)) return true;
    if (!object[key].IsString()) {
        *error = std::string("\"") + key + "\" is not text";
        return false;
    }
    out = object[key].GetString();
    return true;
}

bool readSeconds(const rapidjson::Value& object, const char* key, float& out, double lowest, std::string* error) {
    if (!object.HasMember(key)) return true;
    const rapidjson::Value& v = object[key];
    // Both ends are allowed: with a lowest of 1, the values 1 and 600 pass and 0.5 fails. The
    // message prints lowest as an int, so it should stay a whole number.
    if (!v.IsNumber() || v.GetDouble() < lowest || v.GetDouble() > kMaxSeconds) {
        *error = std::string("\"") + key + "\" is not a number of seconds from " + std::to_string(int(lowest)) +
                 " to " + std::to_string(int(kMaxSeconds));
        return false;
    }
    out = float(v.GetDouble());
    return true;
}

}  // namespace

AdsKitConfig AdsKitConfig::defaults() {
    AdsKitConfig c;
    c.placements = {{"level_complete", Kind::Interstitial, "desktop", ""},
                    {"video", Kind::RewardedVideo, "desktop", ""}};
    return c;
}

std::optional<AdsKitConfig> AdsKitConfig::parse(const std::string& text, std::string* error) {
    std::string ignored;
    // A caller may pass null; the local string then takes the messages, and the code below can
    // write them without checking.
    if (!error) error = &ignored;
    rapidjson::Document doc;
    if (!engine::JsonReader::parse(text, kMaxFileBytes, doc, *error)) return std::nullopt;
    // rapidjson's HasMember and operator[] assert on a value that is not an object, so this is
    // checked at each level before its keys are read.
    if (!doc.IsObject()) {
        *error = "not a JSON object";
        return std::nullopt;
    }
    // defaults() is not merged in: a valid file without "placements" does not get the two built-in
    // ones. Keys that are not asked for below are ignored, so a misspelt optional key passes
    // silently and its preset stays.
    AdsKitConfig c;
    if (doc.HasMember("placements")) {
        const rapidjson::Value& list = doc["placements"];
        if (!list.IsObject()) {
            *error = "\"placements\" is not an object of placement names";
            return std::nullopt;
        }
        for (auto it = list.MemberBegin(); it != list.MemberEnd(); ++it) {
            const std::string name = it->name.GetString();
            const rapidjson::Value& p = it->value;
            if (!p.IsObject()) {
                *error = "placement \"" + name + "\" is not an object";
                return std::nullopt;
            }
            // These presets decide what an omitted key means: no "kind" makes an interstitial, no
            // "unit" leaves it empty, and no "provider" is caught below together with an empty
            // one. So {"provider": "desktop"} is a complete placement.
            Placement placement{name, Kind::Interstitial, "", ""};
            std::string kind = "interstitial";
            // The chain stops at the first failure, so the message is about that key; the
            // placement's name is then put in front, as in: placement "video": "unit" is not text.
            if (!readText(p, "kind", kind, error) || !readText(p, "provider", placement.provider, error) ||
                !readText(p, "unit", placement.unit, error)) {
                *error = "placement \"" + name + "\": " + *error;
                return std::nullopt;
            }
            if (kind == "interstitial") placement.kind = Kind::Interstitial;
            else if (kind == "rewarded_video") placement.kind = Kind::RewardedVideo;
            else {
                *error = "placement \"" + name + "\": \"kind\" is neither \"interstitial\" nor \"rewarded_video\"";
                return std::nullopt;
            }
            if (placement.provider.empty()) {
                *error = "placement \"" + name + "\" names no \"provider\"";
                return std::nullopt;
            }
            c.placements.push_back(placement);
        }
    }
    if (doc.HasMember("analytics")) {
        const rapidjson::Value& a = doc["analytics"];
        if (!a.IsObject()) {
            *error = "\"analytics\" is not an object";
            return std::nullopt;
        }
        if (!readText(a, "provider", c.analyticsProvider, error) || !readText(a, "key", c.analyticsKey, error))
            return std::nullopt;
    }
    if (doc.HasMember("desktop")) {
        const rapidjson::Value& d = doc["desktop"];
        if (!d.IsObject()) {
            *error = "\"desktop\" is not an object";
            return std::nullopt;
        }
        // Loading may take 0 seconds, but a video lasts at least 1; to AdCard a countdown of 0
        // means a card with a close mark.
        if (!readSeconds(d, "interstitial_load_seconds", c.interstitialLoadSeconds, 0, error) ||
            !readSeconds(d, "video_load_seconds", c.videoLoadSeconds, 0, error) ||
            !readSeconds(d, "video_seconds", c.videoSeconds, 1, error))
            return std::nullopt;
    }
    return c;
}

AdsKitConfig AdsKitConfig::load(const std::string& file) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        engine::logMessage(engine::LogLevel::Warning,
                           "the ads kit's configuration %s is missing; using the desktop defaults", file.c_str());
        return defaults();
    }
    std::string error;
    std::optional<AdsKitConfig> parsed;
    // Either step may fail: a failed read skips parse, and both leave parsed empty and the reason
    // in error, so one warning below serves both.
    if (auto text = engine::JsonReader::readFile(path, kMaxFileBytes, error)) parsed = parse(*text, &error);
    if (parsed) return *parsed;
    engine::logMessage(engine::LogLevel::Warning, "%s: %s; using the desktop defaults", path.c_str(), error.c_str());
    return defaults();
}

const AdsKitConfig::Placement* AdsKitConfig::find(const std::string& name) const {
    // The match is exact, and the first one wins if a name is in the list twice. The pointer leads
    // into the placements vector and is good until that list changes or its configuration is gone.
    for (const Placement& p : placements)
        if (p.name == name) return &p;
    return nullptr;
}
