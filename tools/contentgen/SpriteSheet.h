// Named pictures packed into one texture, and the property list that tells
// the engine where each frame lies (docs/formats.md, "Sprite sheet").
#pragma once

#include <map>
#include <string>

#include "Canvas.h"

namespace contentgen {

class SpriteSheet {
public:
    struct Placed {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // A later picture of the same name replaces the earlier one.
    void add(const std::string& name, Canvas picture);
    bool has(const std::string& name) const { return pictures_.count(name) != 0; }
    const Canvas& picture(const std::string& name) const;
    const std::map<std::string, Canvas>& pictures() const { return pictures_; }

    // Shelf packing, tallest first, with a transparent gap and the edge
    // pixels repeated into it (no seams when frames are drawn scaled).
    // Answers false when the pictures do not fit maxSide.
    bool pack(int maxSide = 4096);
    const Canvas& texture() const { return texture_; }
    const std::map<std::string, Placed>& frames() const { return placed_; }
    std::string plist(const std::string& textureFileName) const;

private:
    std::map<std::string, Canvas> pictures_;
    std::map<std::string, Placed> placed_;
    Canvas texture_;
};

}  // namespace contentgen
