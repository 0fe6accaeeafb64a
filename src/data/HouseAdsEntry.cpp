/*
 * Decides whether one entry of the house-ads configuration may be used, and reads its fields.
 * isSoundEntry joins the checks of file name, package name and optional members; text and number
 * test presence and type again themselves, so they answer a default where a member is absent or of
 * another type.
 */
#include "data/HouseAdsEntry.h"

#include <rapidjson/document.h>

#include <cctype>

namespace {

// The cast matters: std::isalpha and std::isdigit are undefined for negative values, which a plain
// char can hold.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// An absent member passes, as number later reads it as 0. IsInt is asked before GetInt, which
// needs an int; 1.5 or a value beyond the int range fails here.
bool hasNumberIfAny(const rapidjson::Value& entry, const char* key, int highest) {
    if (!entry.HasMember(key)) return true;
    const rapidjson::Value& v = entry[key];
    return v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= highest;
}

bool hasTextIfAny(const rapidjson::Value& entry, const char* key) {
    return !entry.HasMember(key) || entry[key].IsString();
}

}  // namespace

bool HouseAdsEntry::isPlainFileName(const std::string& name) {
    // Refusing a leading dot also rules out "." and ".."; the loop below lets no slash or
    // backslash through.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name)
        if (!isLetter(c) && !isDigit(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool HouseAdsEntry::isPackageName(const std::string& pkg) {
    if (pkg.empty() || pkg.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    // The <= lets a trailing dot be seen: in "com.game." start reaches 9, the size, and the empty
    // part found there is refused. For "com.game" start ends at 9, past the size of 8, with two
    // parts counted.
    while (start <= pkg.size()) {
        size_t dot = pkg.find('.', start);
        if (dot == std::string::npos) dot = pkg.size();
        const std::string part = pkg.substr(start, dot - start);
        if (part.empty() || !isLetter(part.front())) return false;
        for (char c : part)
            if (!isLetter(c) && !isDigit(c) && c != '_') return false;
        ++parts;
        start = dot + 1;
    }
    return parts >= 2;
}

bool HouseAdsEntry::isSoundEntry(const rapidjson::Value& entry, const char* pictureKey) {
    if (!entry.IsObject()) return false;
    if (!entry.HasMember(pictureKey) || !entry[pictureKey].IsString() || !isPlainFileName(entry[pictureKey].GetString()))
        return false;
    if (!entry.HasMember("pkg_id") || !entry["pkg_id"].IsString() || !isPackageName(entry["pkg_id"].GetString()))
        return false;
    // Only the picture and the package are required; these members may be missing but must have
    // the right type when present.
    return hasNumberIfAny(entry, "game_id", kMaxNumber) && hasNumberIfAny(entry, "version", kMaxNumber) &&
           hasNumberIfAny(entry, "times_per_day", kMaxTimesPerDay) && hasTextIfAny(entry, "ios_url");
}

std::string HouseAdsEntry::text(const rapidjson::Value& entry, const char* key) {
    if (!entry.IsObject() || !entry.HasMember(key) || !entry[key].IsString()) return "";
    return std::string(entry[key].GetString(), entry[key].GetStringLength());
}

int HouseAdsEntry::number(const rapidjson::Value& entry, const char* key) {
    if (!entry.IsObject() || !entry.HasMember(key) || !entry[key].IsInt()) return 0;
    return entry[key].GetInt();
}
