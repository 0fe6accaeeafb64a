/*
 * Reads, checks and writes the manifest of a content update, together with the hash, version and
 * URL helpers that go with it. Text comes in through load, which reads a file first, or straight
 * through parse; both meet the same checks, and the first failure ends the parse with a message. A
 * successful parse leaves the assets sorted by path with no path twice, and find relies on that
 * order for its binary search. toJson writes the same keys that parse reads.
 */
#include "engine/net/Manifest.h"

#include "engine/Sha256.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/JsonReader.h"

namespace engine {

namespace {

// A missing key is no error: out keeps what it held, which is empty in a fresh Manifest. A key
// that is present with another type, null included, fails.
bool readUrl(const rapidjson::Value& doc, const char* key, std::string& out, std::string* error) {
    if (!doc.HasMember(key)) return true;
    if (!doc[key].IsString()) {
        *error = std::string("\"") + key + "\" is not text";
        return false;
    }
    out = doc[key].GetString();
    return true;
}

// Upper-case digits are refused because sha256OfFile writes lower case, so hashes in both places
// can be compared as plain text.
bool isHex64(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

bool Manifest::isSafeAssetPath(const std::string& path) {
    if (path.empty() || path.size() > 512 || path.front() == '/') return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the path's size, and finds an empty name. For "a" start jumps to 2, past the size of 1, and
    // the loop ends.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string name = path.substr(start, slash - start);
        // Refusing a leading dot rules out "." and ".." as well as hidden files; an empty name
        // means a doubled or trailing slash.
        if (name.empty() || name.front() == '.' || name.front() == ' ' || name.back() == ' ') return false;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-' && c != '+' &&
                c != ' ')
                return false;
        start = slash + 1;
    }
    return true;
}

std::optional<Manifest> Manifest::parse(const std::string& text, std::string* error) {
    // Gives the code below somewhere to write when the caller passed no error string.
    std::string ignored;
    if (!error) error = &ignored;
    rapidjson::Document doc;
    if (!JsonReader::parse(text, size_t(kMaxManifestSize), doc, *error)) return std::nullopt;
    if (!doc.IsObject()) {
        *error = "not a JSON object";
        return std::nullopt;
    }
    Manifest m;
    if (!doc.HasMember("version") || !doc["version"].IsString() || doc["version"].GetStringLength() == 0) {
        *error = "\"version\" is missing or not text";
        return std::nullopt;
    }
    m.version = doc["version"].GetString();
    // The chain stops at the first bad field, so the error names that one.
    if (!readUrl(doc, "packageUrl", m.packageUrl, error) || !readUrl(doc, "remoteManifestUrl", m.remoteManifestUrl, error) ||
        !readUrl(doc, "remoteVersionUrl", m.remoteVersionUrl, error) || !readUrl(doc, "folder", m.folder, error))
        return std::nullopt;
    if (doc.HasMember("assets")) {
        const rapidjson::Value& assets = doc["assets"];
        if (!assets.IsObject()) {
            *error = "\"assets\" is not an object of paths";
            return std::nullopt;
        }
        for (auto it = assets.MemberBegin(); it != assets.MemberEnd(); ++it) {
            ManifestAsset a;
            // Taken with its length, so a zero byte inside the name stays in the path and is
            // refused by isSafeAssetPath instead of cutting the name short.
            a.path.assign(it->name.GetString(), it->name.GetStringLength());
            const rapidjson::Value& v = it->value;
            if (!isSafeAssetPath(a.path)) {
                *error = "asset \"" + a.path + "\" is not a plain relative path";
                return std::nullopt;
            }
            // The order matters: the value must be known to be an object before its members are
            // looked up, and "size" to be an integer before GetInt64 reads it. A size of 0 is
            // allowed, for empty files.
            if (!v.IsObject() || !v.HasMember("size") || !v["size"].IsInt64() || v["size"].GetInt64() < 0 ||
                v["size"].GetInt64() > kMaxAssetSize) {
                *error = "asset \"" + a.path + "\" has no size from 0 to " + std::to_string(kMaxAssetSize);
                return std::nullopt;
            }
            a.size = v["size"].GetInt64();
            if (!v.HasMember("sha256") || !v["sha256"].IsString() || !isHex64(v["sha256"].GetString())) {
                *error = "asset \"" + a.path + "\" has no sha256 of 64 lower-case hex digits";
                return std::nullopt;
            }
            a.sha256 = v["sha256"].GetString();
            m.assets.push_back(std::move(a));
        }
    }
    // Needed twice: find searches by this order, and the check below compares neighbours only.
    std::sort(m.assets.begin(), m.assets.end(), [](const auto& x, const auto& y) { return x.path < y.path; });
    // JSON text can repeat a key, and the reader keeps both members. After sorting, equal paths
    // stand side by side, so one pass finds them.
    for (size_t i = 1; i < m.assets.size(); ++i)
        if (m.assets[i].path == m.assets[i - 1].path) {
            *error = "asset \"" + m.assets[i].path + "\" is listed twice";
            return std::nullopt;
        }
    return m;
}

std::optional<Manifest> Manifest::load(const std::string& path, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    auto text = JsonReader::readFile(path, size_t(kMaxManifestSize), *error);
    return text ? parse(*text, error) : std::nullopt;
}

// Assets go out in the order of the vector. A manifest without assets still gets an empty "assets"
// object, which parse accepts.
std::string Manifest::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("version"); w.String(version.c_str());
    w.Key("packageUrl"); w.String(packageUrl.c_str());
    w.Key("remoteManifestUrl"); w.String(remoteManifestUrl.c_str());
    w.Key("remoteVersionUrl"); w.String(remoteVersionUrl.c_str());
    // Left out when empty, which parse reads back as the same empty folder.
    if (!folder.empty()) {
        w.Key("folder");
        w.String(folder.c_str());
    }
    w.Key("assets");
    w.StartObject();
    for (const ManifestAsset& a : assets) {
        w.Key(a.path.c_str());
        w.StartObject();
        w.Key("size"); w.Int64(a.size);
        w.Key("sha256"); w.String(a.sha256.c_str());
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

// Binary search, so assets must be sorted by path. The pointer refers into the vector and is good
// only until assets changes.
const ManifestAsset* Manifest::find(const std::string& path) const {
    auto it = std::lower_bound(assets.begin(), assets.end(), path,
                               [](const ManifestAsset& a, const std::string& p) { return a.path < p; });
    return it != assets.end() && it->path == path ? &*it : nullptr;
}

// Walks both versions one dotted part at a time until a part differs. "1.10" against "1.9": the
// first parts match, then "10" is longer than "9", so the result is 1.
int Manifest::compareVersions(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string pa, pb;
    while (true) {
        const bool ha = bool(std::getline(x, pa, '.')), hb = bool(std::getline(y, pb, '.'));
        if (!ha && !hb) return 0;
        // A version that ran out of parts counts on with zeros, so "1.2" equals "1.2.0" and is
        // below "1.2.1".
        if (!ha) pa = "0";
        if (!hb) pb = "0";
        const bool na = !pa.empty() && std::all_of(pa.begin(), pa.end(), ::isdigit);
        const bool nb = !pb.empty() && std::all_of(pb.begin(), pb.end(), ::isdigit);
        if (na && nb) {
            // Numbers as numbers, without overflow: by length once leading zeros are gone.
            pa.erase(0, std::min(pa.find_first_not_of('0'), pa.size() - 1));
            pb.erase(0, std::min(pb.find_first_not_of('0'), pb.size() - 1));
            if (pa.size() != pb.size()) return pa.size() < pb.size() ? -1 : 1;
        }
        // Numbers of equal length order correctly as text. A part that is not all digits makes the
        // pair compare as plain text, so "0b" comes after "0".
        if (pa != pb) return pa < pb ? -1 : 1;
    }
}

std::string Manifest::sha256OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    Sha256 hash;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) hash.update(buffer, size_t(in.gcount()));
    // Reaching the end of the file also stops the loop, so only a real read error is told apart
    // here. An empty file gives the hash of no bytes, not an empty string.
    if (in.bad()) return "";
    unsigned char digest[Sha256::kDigestSize];
    hash.final(digest);
    const unsigned int length = Sha256::kDigestSize;
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// Slashes stay as separators and the rest is encoded byte by byte: "sound/Game Win.wav" becomes
// "sound/Game%20Win.wav", and '+' becomes "%2B".
std::string Manifest::urlPath(const std::string& path) {
    std::string out;
    char hex[4];
    for (char ch : path) {
        // Unsigned, so that a byte above 127 is a valid argument for isalnum and prints as two hex
        // digits, which is all that hex has room for.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            out += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Variables are applied in name order. The search goes on behind each inserted value, so a value
// that contains its own mark cannot loop forever. Marks without a variable stay in the text.
std::string Manifest::expand(const std::string& url, const std::map<std::string, std::string>& variables) {
    std::string out = url;
    for (const auto& [name, value] : variables) {
        const std::string mark = "{" + name + "}";
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    }
    return out;
}

}  // namespace engine
