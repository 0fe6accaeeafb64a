#include "actors/DropLift.h"

#include "actors/Player.h"
#include "world/LevelLists.h"

namespace {
const char* const kFrameName = "lift2.png";
constexpr int kTag = kSpDropLift;
}  // namespace

RefPtr<DropLift> DropLift::create() {
    RefPtr<DropLift> l(new DropLift());
    if (!l->init()) return nullptr;
    return l;
}

bool DropLift::init() { return initWithFrameAndTag(kFrameName, kTag); }

void DropLift::step() {
    if (isFalling()) {
        liftOffset -= float(dropSpeed);
        setPositionY(liftHome.y + liftOffset);
        return;
    }
    // Only the hero counts, and only frames in a row with its feet on the top edge.
    Player* hero = LevelLists::get().player;
    standFrames = spOnLift(hero) ? standFrames + 1 : 0;
}

bool DropLift::landsRider(Character* rider) {
    return !isFalling() || rider->getBoundingBox().getMinY() <= getBoundingBox().getMaxY();
}
