// A winged enemy that hovers straight up and down around where it was
// placed, ignoring tiles and gravity. Stomped, it loses its wings and from
// then on falls, lands and walks like a Fly.
#pragma once

#include "actors/Fly.h"

class Fly2 : public Fly {
public:
    static RefPtr<Fly2> create();

    using Character::meetBottom;
    using Character::meetTop;
    void meetTop(TileInfo* t) override;
    void meetBottom(TileInfo* t) override;
    void step() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    // --- fields, in declaration order (after Fly's flyState) --------------
    float hoverRange = 100;   // half height of the hover path
    float hoverOffset = 0;    // current height above hoverOrigin
    float hoverSpeed = 2;     // units per frame along the path, sign = direction
    Vec2f hoverOrigin;        // centre of the path; set by the spawner

protected:
    Fly2() = default;
};
