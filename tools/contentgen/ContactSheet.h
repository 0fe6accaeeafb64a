// One PNG that shows everything generated: every frame of the main sheet,
// every background (two copies side by side, so the seam shows), the
// tileset with its GIDs, key poses of every movement of every armature (with
// the box in green, the hit shapes in red and the class's content size in
// blue), and every layout drawn as the game places it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Layouts.h"
#include "Rig.h"
#include "SpriteSheet.h"
#include "TilesetArt.h"

namespace contentgen {

class ContactSheet {
public:
    explicit ContactSheet(int width = 2400) : width_(width) {}

    void heading(const std::string& title);
    void frames(const SpriteSheet& sheet, float scale);
    void backgrounds(const std::vector<Canvas>& far, const std::vector<Canvas>& near, const std::vector<Canvas>& light);
    void tileset(const Canvas& tiles);
    void armature(const Rig& rig);
    // `pictures` resolves layout pictures (css files, sheet frames, and "bg1"/"bg2" for the backdrop);
    // the hero stands in the failed result screen, the boss under its bar.
    void layouts(const std::vector<Layout>& layouts, const std::map<std::string, Canvas>& pictures, const Rig* hero,
                 const Rig* boss);

    Canvas finish() const;
    // The rows one by one, for looking at them closer.
    const std::vector<Canvas>& rows() const { return blocks_; }

private:
    void add(Canvas block);
    int width_;
    std::vector<Canvas> blocks_;
};

// Draws a layout into a 1136 x 640 frame as the game places it.
void drawLayout(Canvas& frame, const Layout& layout, const std::map<std::string, Canvas>& pictures, float ox, float oy,
                float scale);

}  // namespace contentgen
