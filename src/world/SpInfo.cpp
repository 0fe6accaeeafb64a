/*
 * Builds a spawn request with kind, position and velocity set together, owned by RefPtr.
 */
#include "world/SpInfo.h"

engine::RefPtr<SpInfo> SpInfo::create(SpriteType kind, engine::Vec2f position, engine::Vec2f velocity) {
    engine::RefPtr<SpInfo> info(new SpInfo());
    info->kind = kind;
    info->position = position;
    info->velocity = velocity;
    return info;
}
