// A flying quarter of a broken brick: a sprite with a velocity integrator,
// moved by the frame update without tile contacts.
#pragma once

#include "engine/Sprite.h"
#include "world/Acceleratable.h"

class BrokenBrick : public engine::Sprite, public Acceleratable {
public:
    // A piece showing rect (texture pixels, y down) of texture; nullptr on failure.
    static engine::RefPtr<BrokenBrick> create(engine::Texture2D* texture, const engine::RectF& rect);

    virtual bool initWithTextureRect(engine::Texture2D* texture, const engine::RectF& rect);

    bool isFinished = false;   // fell out of the level; set by the frame update
};
