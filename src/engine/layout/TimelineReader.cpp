/*
 * Turns a parsed "timeline" JSON value into TimelineData, checking structure and ranges on the
 * way. The public read() takes the top-level fields and passes each track to readTrack, which
 * resolves the property name first because that decides how readKeyValue reads the keys. One error
 * string is shared by every level, and a fault at any level makes read() return false.
 */
#include "engine/layout/TimelineReader.h"

#include <algorithm>
#include <utility>

#include "engine/layout/LayoutFields.h"

namespace engine {

namespace {

using rapidjson::Value;

constexpr float kMaxCoordinate = LayoutFields::kMaxCoordinate;
constexpr float kMaxScale = LayoutFields::kMaxScale;
constexpr int kMaxFrames = LayoutFields::kMaxFrames;

// Matches the exact, case-sensitive name; `out` is left untouched when nothing matches.
bool readProperty(const std::string& name, TimelineProperty& out) {
    static const std::pair<const char*, TimelineProperty> kNames[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"visible", TimelineProperty::Visible}};
    for (const auto& [text, property] : kNames)
        if (name == text) {
            out = property;
            return true;
        }
    return false;
}

// Packs every kind of value into a Vec2f so that all tracks share one key type: opacity 128
// becomes (128, 0) and visible true becomes (1, 0).
bool readKeyValue(LayoutFields& k, TimelineProperty property, Vec2f& out) {
    // With absence ruled out here, a false from the getters below can only mean a bad value.
    if (!k.has("value")) {
        k.fail(nullptr, "missing \"value\"");
        return false;
    }
    float n = 0;
    bool b = false;
    switch (property) {
        case TimelineProperty::Position: return k.getVec2("value", out, -kMaxCoordinate, kMaxCoordinate);
        case TimelineProperty::Scale: return k.getVec2("value", out, -kMaxScale, kMaxScale, true);
        case TimelineProperty::Rotation:
            if (!k.getNumber("value", n, -kMaxCoordinate, kMaxCoordinate)) return false;
            out = Vec2f(n, 0);
            return true;
        case TimelineProperty::Opacity:
            if (!k.getNumber("value", n, 0.0f, 255.0f)) return false;
            out = Vec2f(n, 0);
            return true;
        case TimelineProperty::Visible:
            if (!k.getBool("value", b)) return false;
            out = Vec2f(b ? 1.0f : 0.0f, 0);
            return true;
    }
    return false;
}

bool readTrack(const Value& v, const std::string& path, TimelineTrack& track, std::string& error) {
    if (!v.IsObject()) {
        error = path + ": expected an object";
        return false;
    }
    LayoutFields f(v, path, error);
    std::string property;
    // A getter returns false for an absent field as well as a bad one. Checking failed() keeps the
    // more specific message already recorded for a bad one.
    if (!f.getString("node", track.node) && !f.failed()) f.fail(nullptr, "missing \"node\"");
    if (!f.getString("property", property) && !f.failed()) f.fail(nullptr, "missing \"property\"");
    if (f.failed()) return false;
    if (!readProperty(property, track.property)) {
        f.fail("property", "unknown property \"" + property +
                               "\" (expected position, scale, rotation, opacity or visible)");
        return false;
    }
    const Value* keys = f.getArray("keys");
    // Rejecting an empty list is what lets read() call keys.back() on every finished track.
    if (!keys || keys->Empty()) {
        if (!f.failed()) f.fail("keys", "expected a list of at least one key");
        return false;
    }
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        const std::string keyPath = path + ".keys[" + std::to_string(i) + "]";
        if (!(*keys)[i].IsObject()) {
            error = keyPath + ": expected an object";
            return false;
        }
        LayoutFields k((*keys)[i], keyPath, error);
        TimelineKey key;
        if (!k.getInt("frame", key.frame, 0, kMaxFrames)) {
            if (!k.failed()) k.fail(nullptr, "missing \"frame\"");
            return false;
        }
        // Equal frames are refused too: 0, 10, 10 fails at the third key, so neighbouring keys are
        // at least one frame apart.
        if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
            k.fail("frame", "keys must be in increasing frame order");
            return false;
        }
        if (!readKeyValue(k, track.property, key.value)) return false;
        track.keys.push_back(key);
    }
    return true;
}

}  // namespace

// On false, `data` may already hold the duration and the tracks read before the fault, so the
// caller must not use it.
bool TimelineReader::read(const rapidjson::Value& v, TimelineData& data, std::string& error) {
    LayoutFields f(v, "timeline", error);
    // Remembered separately because an explicit duration of 0 must not be replaced by the last
    // key's frame.
    bool hasDuration = f.getInt("duration", data.duration, 0, kMaxFrames);
    f.getBool("loop", data.loop);
    const Value* tracks = f.getArray("tracks");
    if (f.failed()) return false;
    int lastKey = 0;
    if (tracks) {
        for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
            TimelineTrack track;
            if (!readTrack((*tracks)[i], "timeline.tracks[" + std::to_string(i) + "]", track, error)) return false;
            lastKey = std::max(lastKey, track.keys.back().frame);
            data.tracks.push_back(std::move(track));
        }
    }
    // Without a stated duration the timeline ends at its latest key: tracks ending at frames 30
    // and 45 give 45, and no tracks give 0.
    if (!hasDuration) data.duration = lastKey;
    return true;
}

}  // namespace engine
