#include "Rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "Palette.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;

// Short, stable decimal text: at most three decimals, no trailing zeros, no "-0".
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Zeros go before the point, so "1.500" becomes "1.5" and "10.000" stops at "10." and ends as
    // "10". A tiny negative such as -0.0001 prints as "-0.000" and reaches the next line as "-0".
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0" || s.empty()) s = "0";
    return s;
}

// The engine's local transform of a bone: scale, then rotate clockwise, then move (y up).
Affine local(const BoneState& p) {
    // The sign is turned because the usual matrix rotates counter-clockwise when y is up. A
    // rotation of 90 gives c = 0 and s = -1, so the bone's x axis points down, which is clockwise.
    float r = -p.rotation * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {c * p.scaleX, s * p.scaleX, -s * p.scaleY, c * p.scaleY, p.x, p.y};
}

}  // namespace

// Finds or creates the bone's track, then puts the key in its place. A second key on the same
// frame replaces the first one whole, without merging values, so a track built here has at most
// one key per frame. The bone name is not checked against the rig.
RigMovement& RigMovement::key(const std::string& bone, int frame, KeyValues v) {
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](const RigTrack& t) { return t.bone == bone; });
    if (it == tracks.end()) {
        tracks.push_back({bone, {}});
        // push_back may move the tracks, so the iterator is taken again.
        it = tracks.end() - 1;
    }
    auto k = std::find_if(it->keys.begin(), it->keys.end(), [&](const RigKey& x) { return x.frame == frame; });
    if (k != it->keys.end()) k->v = v;
    else it->keys.push_back({frame, v});
    // Callers may add keys in any order, but pose walks them by rising frame and divides by the
    // gap between neighbours.
    std::stable_sort(it->keys.begin(), it->keys.end(), [](const RigKey& a, const RigKey& b) { return a.frame < b.frame; });
    return *this;
}

// Duration 20 with 4 steps puts keys on frames 0, 5, 10 and 15, and the closing one on 20. The
// duration must therefore be set before sampling. With more steps than frames, several samples
// round to the same frame and the last one stays.
RigMovement& RigMovement::sampled(const std::string& bone, int steps, const std::function<KeyValues(float)>& f) {
    for (int i = 0; i < steps; ++i) {
        int frame = int(std::lround(float(duration) * float(i) / float(steps)));
        key(bone, frame, f(float(i) / float(steps)));
    }
    // A loop ends on its own first value, while a movement that runs once ends on f(1).
    key(bone, duration, f(loop ? 0.0f : 1.0f));
    return *this;
}

std::string Rig::picture(const std::string& part, Canvas c) {
    std::string frame = name_ + "/" + part + ".png";
    sheet_.add(frame, std::move(c));
    return frame;
}

// The reference points into bones_, so it holds only until the next bone is added. Set extra
// fields such as rotation or display before that.
RigBone& Rig::bone(const std::string& name, const std::string& parent, float x, float y, int z) {
    RigBone b;
    b.name = name;
    b.parent = parent;
    b.x = x;
    b.y = y;
    b.z = z;
    bones_.push_back(b);
    return bones_.back();
}

RigBone* Rig::findBone(const std::string& name) {
    for (auto& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

const RigBone* Rig::findBone(const std::string& name) const {
    for (const auto& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

void Rig::show(const std::string& boneName, const std::string& part, const Canvas& c, float dx, float dy) {
    // Transparent margins are cut off (the engine's box counts the whole
    // picture), and the display point moves so the paint stays in place.
    int x = 0, y = 0, w = c.width(), h = c.height();
    Canvas pic = c;
    if (c.opaqueBounds(x, y, w, h) && (w < c.width() || h < c.height())) {
        // One pixel is kept around the paint where the canvas has room. In a picture 100 wide with
        // paint from 20 to 50, x becomes 19 and w 32; the new centre is 35 where the old one was
        // 50, so dx falls by 15.
        x = std::max(0, x - 1);
        y = std::max(0, y - 1);
        w = std::min(c.width() - x, w + 2);
        h = std::min(c.height() - y, h + 2);
        pic = c.crop(x, y, w, h);
        dx += float(x) + float(w) / 2 - float(c.width()) / 2;
        // Picture rows count downward but the display offset counts upward, hence the minus.
        dy -= float(y) + float(h) / 2 - float(c.height()) / 2;
    }
    std::string frame = picture(part, pic);
    // Repeated calls for one bone append displays, and their order gives the index that a key's
    // display value selects. With an unknown bone name the picture still enters the sheet but
    // nothing shows it.
    if (RigBone* b = findBone(boneName)) b->displays.push_back({frame, dx, dy});
}

void Rig::hitBox(int n, const std::string& parent, float x, float y, float w, float h) {
    int iw = std::max(2, int(std::lround(w))), ih = std::max(2, int(std::lround(h)));
    Canvas c(iw, ih);
    c.fill(rect(0, 0, float(iw), float(ih)), Rgba{1.0f, 0.1f, 0.15f, 0.35f});
    c.fill(subtract(rect(0, 0, float(iw), float(ih)), rect(1.5f, 1.5f, float(iw) - 3, float(ih) - 3)),
           Rgba{1.0f, 0.1f, 0.15f, 0.9f});
    // This name is what isHitShape recognises, so the two must change together. The high z puts
    // the box over bones with a smaller z when hit shapes are drawn.
    std::string name = "c" + std::to_string(n);
    bone(name, parent, x, y, 1000 + n);
    show(name, name, c);
}

// As with bone, the reference is good only until the next movement is added, so finish the keys of
// one movement before starting another.
RigMovement& Rig::movement(const std::string& name, int duration, bool loop) {
    RigMovement m;
    m.name = name;
    m.duration = duration;
    m.loop = loop;
    movements_.push_back(m);
    return movements_.back();
}

const RigMovement* Rig::findMovement(const std::string& name) const {
    for (const auto& m : movements_)
        if (m.name == name) return &m;
    return nullptr;
}

// Bones and movements are written in the order they were added, which keeps parents ahead of their
// children. Names go in unescaped, so they must not contain quotes, ampersands or angle brackets.
std::string Rig::xml() const {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<armature name=\"" + name_ + "\" version=\"1\">\n";
    for (const auto& b : bones_) {
        s += "  <bone name=\"" + b.name + "\" parent=\"" + b.parent + "\" x=\"" + num(b.x) + "\" y=\"" + num(b.y) +
             "\" rotation=\"" + num(b.rotation) + "\" scaleX=\"" + num(b.scaleX) + "\" scaleY=\"" + num(b.scaleY) +
             "\" z=\"" + std::to_string(b.z) + "\"" +
             (b.display != 0 ? " display=\"" + std::to_string(b.display) + "\"" : std::string()) + ">\n";
        for (const auto& d : b.displays)
            s += "    <display frame=\"" + d.frame + "\" x=\"" + num(d.x) + "\" y=\"" + num(d.y) + "\"/>\n";
        s += "  </bone>\n";
    }
    for (const auto& m : movements_) {
        s += "  <movement name=\"" + m.name + "\" duration=\"" + std::to_string(m.duration) + "\" loop=\"" +
             (m.loop ? "1" : "0") + "\">\n";
        for (const auto& t : m.tracks) {
            s += "    <track bone=\"" + t.bone + "\">\n";
            for (const auto& k : t.keys) {
                s += "      <key frame=\"" + std::to_string(k.frame) + "\"";
                // A value that was not set is left out rather than written as a default, because a
                // missing attribute means the bone's setup value.
                auto add = [&](const char* attr, const std::optional<float>& v) {
                    if (v) s += std::string(" ") + attr + "=\"" + num(*v) + "\"";
                };
                add("x", k.v.x);
                add("y", k.v.y);
                add("rotation", k.v.rotation);
                add("scaleX", k.v.scaleX);
                add("scaleY", k.v.scaleY);
                add("opacity", k.v.opacity);
                if (k.v.display) s += " display=\"" + std::to_string(*k.v.display) + "\"";
                s += std::string(" tween=\"") + (k.v.tween ? "1" : "0") + "\"/>\n";
            }
            s += "    </track>\n";
        }
        s += "  </movement>\n";
    }
    s += "</armature>\n";
    return s;
}

std::vector<BoneState> Rig::pose(const RigMovement* m, float frame) const {
    std::vector<BoneState> out;
    for (const auto& b : bones_) {
        BoneState setup{b.x, b.y, b.rotation, b.scaleX, b.scaleY, 255, b.displays.empty() ? -1 : b.display};
        const RigTrack* track = nullptr;
        if (m)
            for (const auto& t : m->tracks)
                if (t.bone == b.name) track = &t;
        if (!track || track->keys.empty()) {
            out.push_back(setup);
            continue;
        }
        auto value = [&](const RigKey& k) {
            BoneState s = setup;
            if (k.v.x) s.x = *k.v.x;
            if (k.v.y) s.y = *k.v.y;
            if (k.v.rotation) s.rotation = *k.v.rotation;
            if (k.v.scaleX) s.scaleX = *k.v.scaleX;
            if (k.v.scaleY) s.scaleY = *k.v.scaleY;
            if (k.v.opacity) s.opacity = *k.v.opacity;
            if (k.v.display) s.display = *k.v.display;
            return s;
        };
        const auto& keys = track->keys;
        size_t i = 0;
        while (i + 1 < keys.size() && float(keys[i + 1].frame) <= frame) ++i;
        BoneState a = value(keys[i]);
        if (i + 1 < keys.size() && keys[i].v.tween && frame > float(keys[i].frame)) {
            BoneState next = value(keys[i + 1]);
            float t = (frame - float(keys[i].frame)) / float(keys[i + 1].frame - keys[i].frame);
            auto lerp = [t](float p, float q) { return p + (q - p) * t; };
            a.x = lerp(a.x, next.x);
            a.y = lerp(a.y, next.y);
            a.rotation = lerp(a.rotation, next.rotation);
            a.scaleX = lerp(a.scaleX, next.scaleX);
            a.scaleY = lerp(a.scaleY, next.scaleY);
            a.opacity = lerp(a.opacity, next.opacity);
        }
        out.push_back(a);
    }
    return out;
}

// A parent is searched only among the bones before this one, whose world transforms are already
// done. A bone whose parent is not found there is treated as a root.
std::vector<Affine> Rig::worldTransforms(const std::vector<BoneState>& pose) const {
    std::vector<Affine> world(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        Affine l = local(pose[i]);
        const RigBone* parent = nullptr;
        size_t pi = 0;
        for (size_t j = 0; j < i; ++j)
            if (bones_[j].name == bones_[i].parent) {
                parent = &bones_[j];
                pi = j;
            }
        // The bone's own transform applies first, then everything above it.
        world[i] = parent ? world[pi] * l : l;
    }
    return world;
}

// Any name starting with "c" and a digit counts, such as "c1" or "c12", so ordinary bones must not
// be named that way or they vanish from bounds and normal drawing.
bool Rig::isHitShape(const std::string& bone) {
    return bone.size() >= 2 && bone[0] == 'c' && bone[1] >= '0' && bone[1] <= '9';
}

// With nothing visible the result is a box of zeros, which snapshot allows for.
Box Rig::bounds(const std::vector<BoneState>& pose) const {
    auto world = worldTransforms(pose);
    Box box;
    bool any = false;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const RigBone& b = bones_[i];
        int d = pose[i].display;
        if (isHitShape(b.name) || d < 0 || d >= int(b.displays.size())) continue;
        const Canvas& pic = sheet_.picture(b.displays[size_t(d)].frame);
        float w = float(pic.width()), h = float(pic.height());
        float dx = b.displays[size_t(d)].x, dy = b.displays[size_t(d)].y;
        // All four corners are transformed, since a rotated picture can reach its extremes at any
        // of them.
        for (Pt p : {Pt{dx - w / 2, dy - h / 2}, Pt{dx + w / 2, dy - h / 2}, Pt{dx - w / 2, dy + h / 2},
                     Pt{dx + w / 2, dy + h / 2}}) {
            Pt q = world[i].apply(p);
            if (!any) box = {q.x, q.y, q.x, q.y};
            box.x0 = std::min(box.x0, q.x);
            box.y0 = std::min(box.y0, q.y);
            box.x1 = std::max(box.x1, q.x);
            box.y1 = std::max(box.y1, q.y);
            any = true;
        }
    }
    return box;
}

// Measures the first display of each hit shape and takes it as centred on its bone, which is how
// hitBox shows it. When the answer is false, out is left untouched.
bool Rig::hitBounds(const std::vector<BoneState>& pose, Box& out) const {
    auto world = worldTransforms(pose);
    bool any = false;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const RigBone& b = bones_[i];
        if (!isHitShape(b.name) || b.displays.empty() || pose[i].display < 0) continue;
        const Canvas& pic = sheet_.picture(b.displays[0].frame);
        float w = float(pic.width()), h = float(pic.height());
        for (Pt p : {Pt{-w / 2, -h / 2}, Pt{w / 2, -h / 2}, Pt{-w / 2, h / 2}, Pt{w / 2, h / 2}}) {
            Pt q = world[i].apply(p);
            if (!any) out = {q.x, q.y, q.x, q.y};
            out.x0 = std::min(out.x0, q.x);
            out.y0 = std::min(out.y0, q.y);
            out.x1 = std::max(out.x1, q.x);
            out.y1 = std::max(out.y1, q.y);
            any = true;
        }
    }
    return any;
}

void Rig::draw(Canvas& c, const std::vector<BoneState>& pose, float ox, float oy, float s, bool hitShapes,
               float opacity) const {
    auto world = worldTransforms(pose);
    std::vector<size_t> order(bones_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorting indices instead of bones keeps them valid for pose and world. Bones with equal z
    // stay in the order they were added, later ones on top.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bones_[a].z < bones_[b].z; });
    // Skeleton point (x, y) lands on canvas point (ox + s * x, oy - s * y).
    Affine toCanvas{s, 0, 0, -s, ox, oy};
    for (size_t i : order) {
        const RigBone& b = bones_[i];
        int d = pose[i].display;
        if (d < 0 || d >= int(b.displays.size())) continue;
        if (isHitShape(b.name) && !hitShapes) continue;
        const Canvas& pic = sheet_.picture(b.displays[size_t(d)].frame);
        float w = float(pic.width()), h = float(pic.height());
        // Picture pixels (y down) to display space (y up, centred on the display point).
        Affine disp{1, 0, 0, -1, -w / 2 + b.displays[size_t(d)].x, h / 2 + b.displays[size_t(d)].y};
        // The product works from right to left: picture, display space, skeleton, canvas. For a 10
        // x 6 picture without offset, disp takes the top left corner (0, 0) to (-5, 3). Opacity is
        // the bone's own, not multiplied by its parent's, and the clamp keeps keyed values outside
        // 0 to 255 in range.
        c.draw(pic, toCanvas * world[i] * disp, opacity * std::clamp(pose[i].opacity / 255.0f, 0.0f, 1.0f));
    }
}

Canvas Rig::snapshot(const RigMovement* m, float frame, float maxSide) const {
    auto p = pose(m, frame);
    Box b = bounds(p);
    // Pictures are shrunk but never enlarged, and the inner maximum avoids dividing by zero for an
    // empty box. A 400 x 200 box with maxSide 100 gives s = 0.25 and a canvas of 102 x 52, so the
    // border comes on top of maxSide.
    float s = std::min(1.0f, maxSide / std::max(1.0f, std::max(b.width(), b.height())));
    int w = int(std::ceil(b.width() * s)) + 2, h = int(std::ceil(b.height() * s)) + 2;
    Canvas c(w, h);
    // This origin puts the box's left edge and its top, y1, one pixel inside the canvas.
    draw(c, p, 1 - b.x0 * s, 1 + b.y1 * s, s, false);
    return c;
}

}  // namespace contentgen
