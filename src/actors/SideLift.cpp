#include "actors/SideLift.h"

namespace {
constexpr int kTag = kSpSideLift;   // the picture is the lift's own
}  // namespace

RefPtr<SideLift> SideLift::create() {
    RefPtr<SideLift> l(new SideLift());
    if (!l->init()) return nullptr;
    return l;
}

bool SideLift::init() {
    if (!Lift::init()) return false;
    setTag(kTag);
    return true;
}

// Starts to the right; the height is left alone.
void SideLift::step() {
    swing();
    setPositionX(liftHome.x + liftOffset);
}
