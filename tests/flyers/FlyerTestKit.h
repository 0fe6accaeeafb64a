// Helpers of the flyer tests: a world with one enemy in it, and the hero put
// against that enemy the way the frame update sees a touch.
#pragma once

#include "FlyersTestKit.h"

#include "engine/armature/Armature.h"
#include "world/LevelLists.h"

namespace flyertest {

constexpr int kFlyerRows = 10;

// Ground in the bottom row, one map character at (column, row), and the
// extra map characters given as (column, row, character).
struct Cell {
    int column, row;
    char c;
};
inline std::vector<std::string> flyerRows(char c, int column, int row, std::initializer_list<Cell> extra = {}) {
    std::vector<std::string> rows(kFlyerRows, std::string(30, '.'));
    rows.back() = std::string(30, '=');
    rows[size_t(row)][size_t(column)] = c;
    for (const Cell& e : extra) rows[size_t(e.row)][size_t(e.column)] = e.c;
    return rows;
}

// The box the frame update records as an armature character's ownRect.
inline RectF recordedBox(Character* e) {
    const Vec2f p = e->getPosition();
    if (!e->armature) return e->getBoundingBox();
    const RectF a = e->armature->getBoundingBox();
    return RectF(p.x + a.origin.x - e->getBoundingBox().size.width / 2, p.y + a.origin.y, a.size.width,
                 a.size.height);
}

// Puts the hero against e: from above (feet just inside its top, falling)
// or from the side (feet level with its feet, overlapping it by 10 units,
// neither moving up or down).
inline void touch(Character* e, Player* hero, bool fromAbove) {
    e->ownRect = recordedBox(e);
    if (fromAbove) {
        hero->setPosition({e->ownRect.getMidX(), e->ownRect.getMaxY() - 3});
        hero->velocity = Vec2f(0, -5);
    } else {
        e->velocity.y = 0;
        hero->setPosition({e->ownRect.getMinX() - 22.5f + 10, e->ownRect.getMinY()});
        hero->velocity = Vec2f(0, 0);
    }
    hero->pendingVelocity = hero->velocity;
}

// What the hero went through in a meet.
struct HeroOutcome {
    bool hurt, bounced;
};
inline HeroOutcome heroOutcome(DataStub* data, Player* hero) {
    data->initBloodNum();
    return {hero->isProtected || data->bloodNum < 3, hero->bounceRequested};
}

inline int queuedOfKind(SpriteType kind) {
    int n = 0;
    for (const auto& sp : LevelLists::get().spInfos) n += sp->kind == kind ? 1 : 0;
    return n;
}

}  // namespace flyertest
