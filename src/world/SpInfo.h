// One queued spawn request (LevelLists::addSp); the frame update hands it to
// TileMapLayer::createSpAtPos at the start of the next frame.
#pragma once

#include "data/SpriteType.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class SpInfo : public engine::Ref {
public:
    static engine::RefPtr<SpInfo> create(SpriteType kind, engine::Vec2f position, engine::Vec2f velocity);

    SpriteType kind = kSpNone;
    engine::Vec2f position;
    engine::Vec2f velocity;
};
