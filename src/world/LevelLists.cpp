#include "world/LevelLists.h"

#include <utility>

#include "world/BrokenBrick.h"
#include "world/Character.h"
#include "world/SpInfo.h"

LevelLists& LevelLists::get() {
    static LevelLists lists;   // lives for the whole run
    return lists;
}

void LevelLists::resetForTests() {
    // The old lists go once the new ones are in place: a character that
    // looks at the lists while it is released finds them empty.
    LevelLists old = std::exchange(get(), LevelLists());
}

void LevelLists::addSp(SpriteType kind, engine::Vec2f position, engine::Vec2f velocity) {
    spInfos.push_back(SpInfo::create(kind, position, velocity));
}
