/*
 * Looks up members of one JSON object and converts them after checking type and range. The getters
 * share find() for the lookup and fail() for the message, so a caller can preset defaults, read
 * many fields in a row and test failed() once at the end. The object and the error string are held
 * by reference: both must outlive the reader, and several readers can share one error string.
 */
#include "engine/layout/LayoutFields.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Six significant digits at most, so 255 prints as 255 but a limit of 1000000 as 1e+06.
std::string rangeText(double min, double max) {
    auto text = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    return text(min) + " to " + text(max);
}

}  // namespace

LayoutFields::LayoutFields(const rapidjson::Value& object, std::string path, std::string& error)
    : object_(object), path_(std::move(path)), error_(error) {}

// If a key occurs twice, the first one counts. Comparing lengths first keeps "size" from matching
// "sizes" and keeps memcmp inside the name.
const rapidjson::Value* LayoutFields::member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const size_t length = std::strlen(key);
    // A plain scan (what FindMember does too), without the iterator comparisons
    // that C++20 finds ambiguous in RapidJSON.
    for (const auto& m : object.GetObject())
        if (m.name.GetStringLength() == length && std::memcmp(m.name.GetString(), key, length) == 0) return &m.value;
    return nullptr;
}

const rapidjson::Value* LayoutFields::find(const char* key) const { return member(object_, key); }

bool LayoutFields::has(const char* key) const { return find(key) != nullptr; }

void LayoutFields::fail(const char* key, const std::string& what) {
    if (!error_.empty()) return;
    // A null key means the object itself: "root: ..." instead of "root.size: ...".
    error_ = key ? path_ + "." + key + ": " + what : path_ + ": " + what;
}

// Records no error, because a bare value has no key to name; the calling getter does that.
bool LayoutFields::readNumber(const rapidjson::Value& v, float& out, float min, float max) {
    if (!v.IsNumber()) return false;
    double d = v.GetDouble();
    // Checked before the cast: a double outside the float range must not be narrowed.
    if (!std::isfinite(d) || d < double(min) || d > double(max)) return false;
    out = float(d);
    return true;
}

bool LayoutFields::getString(const char* key, std::string& out) {
    const rapidjson::Value* v = find(key);
    if (!v) return false;
    if (!v->IsString()) {
        fail(key, "expected a text");
        return false;
    }
    // Copied with its length, so a text containing a zero character is not cut short.
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool LayoutFields::getBool(const char* key, bool& out) {
    const rapidjson::Value* v = find(key);
    if (!v) return false;
    if (!v->IsBool()) {
        fail(key, "expected true or false");
        return false;
    }
    out = v->GetBool();
    return true;
}

bool LayoutFields::getNumber(const char* key, float& out, float min, float max) {
    const rapidjson::Value* v = find(key);
    if (!v) return false;
    if (!readNumber(*v, out, min, max)) {
        fail(key, "expected a number from " + rangeText(min, max));
        return false;
    }
    return true;
}

bool LayoutFields::getInt(const char* key, int& out, int min, int max) {
    const rapidjson::Value* v = find(key);
    if (!v) return false;
    // 20 and 20.0 are the same frame: a writer may print every number as a double.
    double d = v->IsNumber() ? v->GetDouble() : 0.5;
    // The range is tested as a double, before the cast, because converting 1e12 to int is
    // undefined. 20.5 fails the floor test.
    if (!v->IsNumber() || !std::isfinite(d) || d != std::floor(d) || d < double(min) || d > double(max)) {
        fail(key, "expected a whole number from " + rangeText(min, max));
        return false;
    }
    out = int(d);
    return true;
}

bool LayoutFields::getVec2(const char* key, Vec2f& out, float min, float max, bool allowScalar) {
    const rapidjson::Value* v = find(key);
    if (!v) return false;
    // Read into locals first: with [5, "a"] the first number is read, yet `out` must stay as it
    // was.
    float x = 0, y = 0;
    // A number out of range ends in the error below. Without allowScalar a plain number goes to
    // the list test and fails there.
    if (allowScalar && v->IsNumber()) {
        if (readNumber(*v, x, min, max)) {
            out = Vec2f(x, x);
            return true;
        }
    } else if (v->IsArray() && v->Size() == 2 && readNumber((*v)[0], x, min, max) &&
               readNumber((*v)[1], y, min, max)) {
        out = Vec2f(x, y);
        return true;
    }
    fail(key, std::string(allowScalar ? "expected a number or " : "expected ") + "[x, y] with numbers from " +
                  rangeText(min, max));
    return false;
}

bool LayoutFields::getColor(const char* key, Color3B& out) {
    const rapidjson::Value* v = find(key);
    if (!v) return false;
    float c[3] = {0, 0, 0};
    bool ok = v->IsArray() && v->Size() == 3;
    // Testing ok first stops at the first bad element and keeps the index off a value that is no
    // list of three.
    for (rapidjson::SizeType i = 0; ok && i < 3; ++i) ok = readNumber((*v)[i], c[i], 0.0f, 255.0f);
    if (!ok) {
        fail(key, "expected [r, g, b] with numbers from 0 to 255");
        return false;
    }
    // The range check above guarantees that the rounded values fit a byte; 127.5 becomes 128.
    out = Color3B{uint8_t(std::lround(c[0])), uint8_t(std::lround(c[1])), uint8_t(std::lround(c[2]))};
    return true;
}

bool LayoutFields::getByte(const char* key, uint8_t& out) {
    // Read as a float so that decimals such as 127.5 are accepted, then rounded to 128.
    float value = 0;
    if (!getNumber(key, value, 0.0f, 255.0f)) return false;
    out = uint8_t(std::lround(value));
    return true;
}

// The result points into the caller's document and is valid only as long as that is. As null can
// mean absent or wrong, a caller that cares has to ask failed().
const rapidjson::Value* LayoutFields::getArray(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) return nullptr;
    if (!v->IsArray()) {
        fail(key, "expected a list");
        return nullptr;
    }
    return v;
}

// The same rules as for getArray() apply to the pointer and to null.
const rapidjson::Value* LayoutFields::getObject(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) return nullptr;
    if (!v->IsObject()) {
        fail(key, "expected an object");
        return nullptr;
    }
    return v;
}

}  // namespace engine
