// The screen layouts ("node/NAME.csb", docs/formats.md "Layout"): a node
// tree and an optional timeline, kept as plain values so the contact sheet
// can draw them too. Layouts that a screen places at the visible centre have
// their root at the middle of the screen (children around 0, 0); the HUD
// corners have theirs at the corner they are placed at.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace contentgen {

struct LayoutNode {
    std::string type = "Node";
    std::string name;
    float x = 0, y = 0;
    std::optional<std::array<float, 2>> anchor, size, scale;
    std::optional<bool> visible;
    std::optional<int> opacity, zOrder;
    // Sprite, ImageView, LoadingBar
    std::string picture;
    float percent = 100;
    // Button
    std::string normal, pressed, disabled;
    // Text (and a button's title)
    std::string text, font;
    int fontSize = 0;
    std::array<int, 3> color{255, 255, 255};
    std::optional<std::array<int, 3>> outlineColor;
    int outlineSize = 0;
    std::string align;
    float boxWidth = 0;
    std::vector<LayoutNode> children;
};

struct TimelineKey {
    int frame;
    std::vector<float> value;   // two numbers for position and scale, one otherwise (0/1 for visible)
};

struct TimelineTrack {
    std::string node, property;
    std::vector<TimelineKey> keys;
};

struct Layout {
    std::string file;   // "node/NAME.csb"
    LayoutNode root;
    bool hasTimeline = false;
    int duration = 0;
    bool loop = false;
    std::vector<TimelineTrack> tracks = {};
    // How a screen places the root: 0 visible centre, 1 left-top, 2 right-top, 3 above a character.
    int placement = 0;
};

std::string toJson(const Layout& layout);
std::vector<Layout> allLayouts();

}  // namespace contentgen
