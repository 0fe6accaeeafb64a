#include "actors/Fly2.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{55, 50};
constexpr int kTag = kTagFly2;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "fly2";
const char* const kInitAction = "fly";
}  // namespace

RefPtr<Fly2> Fly2::create() {
    RefPtr<Fly2> f(new Fly2());
    if (!f->init()) return nullptr;
    return f;
}

// Hovering: no gravity, no tiles, no turning of the picture. It turns once
// past the range, so it swings between +102 and -102.
void Fly2::step() {
    if (flyState != kFlying) {
        Fly::step();
        return;
    }
    hoverOffset += hoverSpeed;
    if ((hoverOffset < -hoverRange && hoverSpeed < 0) || (hoverOffset > hoverRange && hoverSpeed > 0))
        hoverSpeed = -hoverSpeed;
    setPosition(hoverOrigin + Vec2f(0, hoverOffset));
}

void Fly2::meetBottom(TileInfo* t) {
    if (flyState == kFlying) return;
    flyState = kWalking;
    Character::meetBottom(t);
}

void Fly2::meetTop(TileInfo* t) {
    if (flyState == kFlying) return;
    Character::meetTop(t);
}

engine::SizeF Fly2::getContentSizeMy() { return kContentSize; }
int Fly2::getTagMy() { return kTag; }
Vec2f Fly2::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Fly2::getArmatureNameMy() { return kArmatureName; }
std::string Fly2::getInitActionMy() { return kInitAction; }
