#include "actors/Bridge.h"

namespace {
// Transparent and one tile in size: the box is the bridge tile's cell.
const char* const kFrameName = "empty_tile.png";
constexpr int kTag = kSpBridge;
}  // namespace

RefPtr<Bridge> Bridge::create() {
    RefPtr<Bridge> b(new Bridge());
    if (!b->init()) return nullptr;
    return b;
}

bool Bridge::init() { return initWithFrameAndTag(kFrameName, kTag); }
void Bridge::hit(Vec2f) {}
void Bridge::step() {}
