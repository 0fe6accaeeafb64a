// Typed, checked reads of one JSON object of a layout file. Every getter
// leaves `out` alone and answers false when the key is absent; a value of the
// wrong type or out of range records one error naming the field's path (the
// first error wins) and also answers false. RapidJSON asserts on a wrong-typed
// Get, so every read checks the type first.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/Math.h"

namespace engine {

class LayoutFields {
public:
    // Limits that keep a broken file from asking for absurd work (a timeline
    // of years, a position a million screens away); generous for any layout.
    static constexpr float kMaxCoordinate = 1e6f;
    static constexpr float kMaxScale = 1e4f;
    static constexpr int kMaxFrames = 60 * 60 * 60;   // an hour at 60 frames a second

    // `path` names the object in messages, e.g. "root.children[2]".
    LayoutFields(const rapidjson::Value& object, std::string path, std::string& error);

    bool failed() const { return !error_.empty(); }
    const std::string& path() const { return path_; }
    bool has(const char* key) const;
    // Records "<path>.<key>: <what>" unless an error is already recorded.
    void fail(const char* key, const std::string& what);

    bool getString(const char* key, std::string& out);
    bool getBool(const char* key, bool& out);
    // Finite numbers within [min, max].
    bool getNumber(const char* key, float& out, float min, float max);
    // Whole numbers within [min, max].
    bool getInt(const char* key, int& out, int min, int max);
    // [x, y] with both within [min, max]; with allowScalar a single number n reads as [n, n].
    bool getVec2(const char* key, Vec2f& out, float min, float max, bool allowScalar = false);
    // [r, g, b], numbers 0..255 (rounded).
    bool getColor(const char* key, Color3B& out);
    // A number 0..255, rounded (opacities).
    bool getByte(const char* key, uint8_t& out);
    // The array or object under key, or null (absent, or wrong type: error recorded).
    const rapidjson::Value* getArray(const char* key);
    const rapidjson::Value* getObject(const char* key);

    // The member `key` of an object, or null (also when `object` is not an object).
    static const rapidjson::Value* member(const rapidjson::Value& object, const char* key);
    // A bare value (an array element): a finite number within [min, max].
    static bool readNumber(const rapidjson::Value& v, float& out, float min, float max);

private:
    const rapidjson::Value* find(const char* key) const;

    const rapidjson::Value& object_;
    std::string path_;
    std::string& error_;
};

}  // namespace engine
