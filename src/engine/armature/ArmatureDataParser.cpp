/*
 * Turns armature XML text into checked ArmatureData, or into one error message. parse checks the
 * size, the XML syntax and the root element, then runs readBones and after it readMovements, which
 * hands each track to readTrack. The order matters, since tracks find their bones by name and
 * store indices into the sorted bone list. All attribute reads go through one AttributeReader,
 * whose error string doubles as the failure flag shared by every step.
 */
#include "engine/armature/ArmatureDataParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

namespace engine {
namespace {

std::string trimmed(const char* s) {
    const char* b = s;
    while (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r') ++b;
    const char* e = b + std::strlen(b);
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\n' || e[-1] == '\r')) --e;
    // std::from_chars takes no leading plus sign, so it is dropped here to let "+5" read as 5.
    if (e > b && *b == '+') ++b;
    return std::string(b, e);
}

// Reads attributes with strict number syntax; the first problem is kept as
// the message and every later call fails, so callers test once per element.
class AttributeReader {
public:
    // The string must be non-null, outlive the reader and start empty, because any text in it
    // counts as a failure.
    explicit AttributeReader(std::string* error) : error_(error) {}

    bool failed() const { return !error_->empty(); }
    bool fail(const std::string& what) {
        if (error_->empty()) *error_ = what;
        return false;
    }

    // Leaves out unchanged when the attribute is absent and not required.
    bool number(pugi::xml_node n, const char* attr, float& out, float limit, const std::string& where,
                bool required = false) {
        pugi::xml_attribute a = n.attribute(attr);
        // An absent optional attribute is no error in itself, but the answer is still false if an
        // earlier read failed.
        if (!a) return required ? fail(where + ": missing attribute " + attr) : !failed();
        std::string s = trimmed(a.value());
        float v = 0.0f;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be used up: "12px" stops at the p and is refused. from_chars also
        // accepts "inf" and "nan", which the isfinite test turns away.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
            return fail(where + ": attribute " + attr + " is not a number: \"" + a.value() + "\"");
        if (std::fabs(v) > limit)
            return fail(where + ": attribute " + attr + " is out of range: " + a.value());
        out = v;
        return !failed();
    }

    bool integer(pugi::xml_node n, const char* attr, int& out, int lo, int hi, const std::string& where,
                 bool required = false) {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return required ? fail(where + ": missing attribute " + attr) : !failed();
        std::string s = trimmed(a.value());
        // Parsing into a wide type lets a value too big for int reach the range test below before
        // it is narrowed.
        long long v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || r.ec == std::errc::result_out_of_range)
            return fail(where + ": attribute " + attr + " is out of range: \"" + a.value() + "\"");
        // Text left over means it was no integer: "3.5" stops at the point.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            return fail(where + ": attribute " + attr + " is not an integer: \"" + a.value() + "\"");
        if (v < lo || v > hi)
            return fail(where + ": attribute " + attr + " is out of range " + std::to_string(lo) + ".." +
                        std::to_string(hi) + ": " + a.value());
        out = int(v);
        return !failed();
    }

    bool flag(pugi::xml_node n, const char* attr, bool& out, const std::string& where) {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return !failed();
        std::string s = trimmed(a.value());
        // The match is exact and case-sensitive, so "True" is refused.
        if (s == "1" || s == "true") out = true;
        else if (s == "0" || s == "false") out = false;
        else return fail(where + ": attribute " + attr + " must be 0 or 1: \"" + a.value() + "\"");
        return !failed();
    }

    // Position, rotation and scale, each optional.
    bool transform(pugi::xml_node n, BonePose& p, const std::string& where) {
        // The single results can be ignored: the reader keeps the first failure, and the last line
        // reports it for all five.
        number(n, "x", p.x, ArmatureDataParser::kMaxCoordinate, where);
        number(n, "y", p.y, ArmatureDataParser::kMaxCoordinate, where);
        number(n, "rotation", p.rotation, ArmatureDataParser::kMaxCoordinate, where);
        number(n, "scaleX", p.scaleX, ArmatureDataParser::kMaxScale, where);
        number(n, "scaleY", p.scaleY, ArmatureDataParser::kMaxScale, where);
        return !failed();
    }

private:
    std::string* error_;
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Works in three passes: read the bones in file order, link parents by name, then sort so that
// parents come first. A child may therefore stand before its parent in the file.
bool readBones(pugi::xml_node root, ArmatureData& data, AttributeReader& in) {
    std::vector<BoneData> bones;
    for (pugi::xml_node b : root.children("bone")) {
        if (int(bones.size()) >= ArmatureDataParser::kMaxBones)
            return in.fail("more than " + std::to_string(ArmatureDataParser::kMaxBones) + " bones");
        BoneData bone;
        bone.name = b.attribute("name").value();
        if (bone.name.empty()) return in.fail("bone " + std::to_string(bones.size() + 1) + " has no name");
        std::string where = "bone " + quoted(bone.name);
        // A missing attribute reads as an empty string, which marks a bone without a parent.
        bone.parentName = b.attribute("parent").value();
        // The position in the file is kept because the sort below changes the bone's index.
        bone.fileOrder = int(bones.size());
        if (!in.transform(b, bone.setup, where)) return false;
        if (!in.integer(b, "z", bone.z, -100000, 100000, where)) return false;
        for (pugi::xml_node d : b.children("display")) {
            if (int(bone.displays.size()) >= ArmatureDataParser::kMaxDisplaysPerBone)
                return in.fail(where + ": too many displays");
            DisplayData disp;
            disp.frameName = d.attribute("frame").value();
            if (disp.frameName.empty()) return in.fail(where + ": display without a frame");
            if (!in.number(d, "x", disp.x, ArmatureDataParser::kMaxCoordinate, where + " display") ||
                !in.number(d, "y", disp.y, ArmatureDataParser::kMaxCoordinate, where + " display"))
                return false;
            bone.displays.push_back(std::move(disp));
        }
        int count = int(bone.displays.size());
        // The first display is shown by default, and -1 means none. The displays must be read
        // before this point, as their count bounds the "display" attribute: with three displays it
        // may be -1 to 2, with none only -1.
        bone.setup.displayIndex = count > 0 ? 0 : -1;
        if (!in.integer(b, "display", bone.setup.displayIndex, -1, count - 1, where)) return false;
        bones.push_back(std::move(bone));
    }

    std::map<std::string, int> byName;
    for (size_t i = 0; i < bones.size(); ++i) {
        if (!byName.emplace(bones[i].name, int(i)).second) return in.fail("duplicate bone " + quoted(bones[i].name));
    }
    // Depth of every bone; walking more steps than there are bones means a cycle.
    std::vector<int> parentOf(bones.size(), -1);
    std::vector<size_t> depth(bones.size(), 0);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].parentName.empty()) continue;
        auto it = byName.find(bones[i].parentName);
        if (it == byName.end())
            return in.fail("bone " + quoted(bones[i].name) + ": parent " + quoted(bones[i].parentName) +
                           " not found");
        // These are still file-order indices; they are translated to sorted ones at the end.
        parentOf[i] = it->second;
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        size_t steps = 0;
        for (int p = parentOf[i]; p >= 0; p = parentOf[size_t(p)]) {
            // Without a cycle, a chain among n bones has at most n - 1 steps. With three bones in
            // a ring the fourth step exceeds 3 and ends the walk, which would otherwise never
            // stop.
            if (++steps > bones.size())
                return in.fail("bone " + quoted(bones[i].name) + ": its parents form a cycle");
        }
        depth[i] = steps;
    }
    std::vector<size_t> order(bones.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting by depth puts each parent before its children, and the stable sort keeps file order
    // within a depth. Take arm (child of body), hand (child of arm), body: the depths are 1, 2, 0,
    // so order becomes 2, 0, 1 and newIndex becomes 1, 2, 0. The parent of arm, old index 2, is
    // then stored as 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depth[a] < depth[b]; });
    std::vector<int> newIndex(bones.size());
    for (size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = int(i);

    data.bones.clear();
    for (size_t old : order) {
        BoneData bone = std::move(bones[old]);
        bone.parent = parentOf[old] >= 0 ? newIndex[size_t(parentOf[old])] : -1;
        // The size before the push is the slot this bone is about to take.
        data.boneIndex[bone.name] = int(data.bones.size());
        data.bones.push_back(std::move(bone));
    }
    return true;
}

// Needs the final bone list, and mov with its name, duration and trackOfBone already set, since
// keys are checked against the duration and the bone's slot is tested for an earlier track.
bool readTrack(pugi::xml_node t, const ArmatureData& data, MovementData& mov, AttributeReader& in) {
    std::string boneName = t.attribute("bone").value();
    std::string where = "movement " + quoted(mov.name) + " track " + quoted(boneName);
    int bone = data.findBone(boneName);
    if (bone < 0) return in.fail(where + ": no such bone");
    if (mov.trackOfBone[size_t(bone)] >= 0) return in.fail(where + ": bone has two tracks");
    const BoneData& bd = data.bones[size_t(bone)];

    TrackData track;
    track.bone = bone;
    for (pugi::xml_node k : t.children("key")) {
        KeyFrameData key;
        // Every key starts from the setup pose, not from the key before it. With a setup x of 10
        // and a first key at x 30, a second key that omits x goes back to 10.
        key.pose = bd.setup;
        // The end frame itself is allowed, so a movement of duration 20 can have keys at 0 to 20.
        if (!in.integer(k, "frame", key.frame, 0, mov.duration, where + " key", true)) return false;
        std::string kw = where + " key " + std::to_string(key.frame);
        if (!in.transform(k, key.pose, kw) ||
            !in.number(k, "opacity", key.pose.opacity, 255.0f, kw) ||
            !in.integer(k, "display", key.pose.displayIndex, -1, int(bd.displays.size()) - 1, kw) ||
            !in.flag(k, "tween", key.tween, kw))
            return false;
        // number() limits only the magnitude, so -5 gets past it and has to be refused here.
        if (key.pose.opacity < 0.0f) return in.fail(kw + ": attribute opacity is out of range");
        track.keys.push_back(std::move(key));
    }
    if (track.keys.empty()) return true;   // an empty track leaves the bone at its setup
    // Keys may come in any order in the file. Sorting brings equal frames together, so the loop
    // below need only compare neighbours: 10, 0, 10 becomes 0, 10, 10 and fails. Stored keys thus
    // have strictly rising frames.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const KeyFrameData& a, const KeyFrameData& b) { return a.frame < b.frame; });
    for (size_t i = 1; i < track.keys.size(); ++i) {
        if (track.keys[i].frame == track.keys[i - 1].frame)
            return in.fail(where + ": two keys at frame " + std::to_string(track.keys[i].frame));
    }
    mov.trackOfBone[size_t(bone)] = int(mov.tracks.size());
    mov.tracks.push_back(std::move(track));
    return true;
}

bool readMovements(pugi::xml_node root, ArmatureData& data, AttributeReader& in) {
    for (pugi::xml_node m : root.children("movement")) {
        if (int(data.movements.size()) >= ArmatureDataParser::kMaxMovements)
            return in.fail("more than " + std::to_string(ArmatureDataParser::kMaxMovements) + " movements");
        MovementData mov;
        mov.name = m.attribute("name").value();
        if (mov.name.empty()) return in.fail("movement without a name");
        std::string where = "movement " + quoted(mov.name);
        if (data.movements.count(mov.name)) return in.fail("duplicate " + where);
        // Set before the read because flag() leaves the value alone when the attribute is absent,
        // so movements loop unless told otherwise.
        mov.loop = true;
        if (!in.integer(m, "duration", mov.duration, 1, ArmatureDataParser::kMaxDuration, where, true) ||
            !in.flag(m, "loop", mov.loop, where) ||
            !in.integer(m, "blend", mov.blend, 0, ArmatureDataParser::kMaxDuration, where))
            return false;
        // One slot per bone, -1 meaning no track. It must be sized before readTrack indexes it.
        mov.trackOfBone.assign(data.bones.size(), -1);
        for (pugi::xml_node t : m.children("track")) {
            if (!readTrack(t, data, mov, in)) return false;
        }
        // The key is copied from the name before the movement itself is moved into the map.
        data.movements.emplace(mov.name, std::move(mov));
    }
    return true;
}

}  // namespace

std::shared_ptr<ArmatureData> ArmatureDataParser::parse(const std::string& xmlText, const std::string& fileName,
                                                        std::string* error) {
    std::string localError;
    // With no string from the caller, messages go to a local one, so the code below can write
    // without testing for null.
    std::string& err = error ? *error : localError;
    // A message left from an earlier call would make AttributeReader fail from the start.
    err.clear();
    // Tested before the XML parser builds its tree, so an oversized text costs no further memory.
    if (xmlText.size() > kMaxTextBytes) {
        err = "file is larger than " + std::to_string(kMaxTextBytes >> 20) + " MB";
        return nullptr;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result pr = doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default,
                                                pugi::encoding_utf8);
    if (!pr) {
        err = std::string("malformed XML at offset ") + std::to_string(pr.offset) + ": " + pr.description();
        return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "armature") != 0) {
        err = std::string("root element is <") + root.name() + ">, expected <armature>";
        return nullptr;
    }
    auto data = std::make_shared<ArmatureData>();
    data->sourceFile = fileName;
    data->name = root.attribute("name").value();
    if (data->name.empty()) {
        err = "armature has no name";
        return nullptr;
    }
    AttributeReader in(&err);
    int version = 1;
    // The attribute may be left out, but if given it must be 1; the value is not used further.
    if (!in.integer(root, "version", version, 1, 1, "armature " + quoted(data->name))) return nullptr;
    if (!readBones(root, *data, in) || !readMovements(root, *data, in)) return nullptr;
    return data;
}

}  // namespace engine
