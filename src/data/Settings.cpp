#include "data/Settings.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/TextureKey.h"

namespace {
std::unique_ptr<Settings>& current() {
    static std::unique_ptr<Settings> settings;
    return settings;
}

// Reads the fields that are present and well typed; answers false with a
// reason when the document is not a settings object.
bool readSettings(const std::string& text, Settings& out, std::string& reason) {
    rapidjson::Document doc;
    // Iterative: a hostile file nested a million deep must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        reason = "not a JSON object";
        return false;
    }
    if (doc.HasMember("serverHost")) {
        if (!doc["serverHost"].IsString()) { reason = "serverHost is not a string"; return false; }
        out.serverHost = doc["serverHost"].GetString();
    }
    if (doc.HasMember("packageId")) {
        if (!doc["packageId"].IsString()) { reason = "packageId is not a string"; return false; }
        out.packageId = doc["packageId"].GetString();
    }
    if (doc.HasMember("textureKey")) {
        const auto& key = doc["textureKey"];
        if (!key.IsArray() || key.Size() != 4) { reason = "textureKey is not an array of 4"; return false; }
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!key[i].IsUint()) { reason = "textureKey holds a value that is not a 32-bit number"; return false; }
            out.textureKey[i] = key[i].GetUint();
        }
    }
    return true;
}
}  // namespace

Settings::Settings() {
    auto key = engine::TextureKey::defaults();
    for (int i = 0; i < 4; ++i) textureKey[i] = key.part[i];
}

std::string Settings::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("serverHost"); w.String(serverHost.c_str());
    w.Key("packageId"); w.String(packageId.c_str());
    w.Key("textureKey");
    w.StartArray();
    for (uint32_t part : textureKey) w.Uint(part);
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

Settings Settings::loadOrCreate(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    Settings settings;
    if (!std::filesystem::exists(path)) {
        files->writeStringToFile(settings.toJson(), path);
        return settings;
    }
    std::string reason = "unreadable";
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    std::optional<std::string> text;
    if (sizeError)
        reason = "not a readable file";
    else if (size > kMaxFileBytes)
        reason = "larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB";
    else
        text = files->getStringFromFile(path);
    Settings parsed;
    if (text && readSettings(*text, parsed, reason)) return parsed;

    const std::string aside = path + ".damaged-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    std::fprintf(stderr, "brolt: settings file %s is damaged (%s); kept as %s, using defaults\n",
                 path.c_str(), reason.c_str(), aside.c_str());
    files->writeStringToFile(settings.toJson(), path);
    return settings;
}

const Settings& Settings::get() {
    if (!current()) {
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "settings.json";
        current() = std::make_unique<Settings>(loadOrCreate(path));
    }
    return *current();
}

void Settings::override(const Settings& settings) { current() = std::make_unique<Settings>(settings); }
