/*
 * Tells the rest of the level tool what a tile number stands for. A GID goes through the game's
 * own table to a SpriteType, and that type is the key to a constant table of names, footings and
 * body sizes; the tests for solid and standable tiles take the same type. The theme functions
 * bypass the types and work on ranges of tile numbers, one from tile to theme and the others from
 * theme back to tile.
 */
#include "LevelKinds.h"

#include <map>

#include "data/DataStub.h"

namespace LevelKinds {

namespace {
const std::map<SpriteType, KindInfo>& kinds() {
    // Fields left out of a row keep the KindInfo defaults, so the signpost has no footing and no
    // body, and coins and gems stay out of the "Holds" column because listed is false. Two types
    // share the name "brick", which the docs' set of names merges into one. The static is built
    // once, even when several threads make the first call together.
    static const std::map<SpriteType, KindInfo> table = {
        {kSpInert, {"signpost"}},
        {kSpHero, {"hero start", Footing::Stands, 45, 90}},
        {kSpEnd, {"goal", Footing::Stands, 52, 52}},
        {kSpBrick, {"brick", Footing::None, 0, 0, true}},
        {kSpCoinBrick, {"coin brick", Footing::None, 0, 0, true}},
        {kSpHiddenBrick, {"hidden brick", Footing::None, 0, 0, true}},
        {kSpBrick2, {"brick", Footing::None, 0, 0, true}},
        {kSpHurtTile, {"hurting tile", Footing::None, 0, 0, true}},
        {kSpBridge, {"bridge", Footing::None, 0, 0, true}},
        {kSpBatteryAttack, {"turret", Footing::Stands, 56, 40, true}},
        {kSpBoss, {"boss", Footing::Stands, 120, 180, true}},
        {kSpNormal1, {"walker", Footing::Stands, 58, 40, true}},
        {kSpGhost, {"ghost", Footing::Flies, 56, 75, true}},
        {kSpNormalAttack, {"attacking walker", Footing::Stands, 56, 45, true}},
        {kSpNormalAttack2, {"ledge walker", Footing::Stands, 56, 45, true}},
        {kSpFly2, {"hovering flier", Footing::Flies, 55, 50, true}},
        {kSpPrick, {"prick", Footing::Stands, 120, 56, true}},
        {kSpFly, {"fly", Footing::Flies, 55, 50, true}},
        {kSpJumpWater, {"water leaper", Footing::Leaps, 100, 45, true}},
        {kSpMather, {"mother", Footing::Flies, 90, 70, true}},
        {kSpSewer, {"sewer", Footing::None, 104, 156, true}},
        {kSpJumpFire, {"fire leaper", Footing::Leaps, 80, 60, true}},
        {kSpSword, {"sword", Footing::Flies, 56, 40, true}},
        {kSpBulletPowerup, {"bullet pick-up", Footing::Pickup, 0, 0, true}},
        {kSpUnlimitedBulletPowerup, {"bullet source", Footing::Pickup, 0, 0, true}},
        {kSpGold, {"coin", Footing::Pickup}},
        {kSpHeart, {"heart", Footing::Hidden, 0, 0, true}},
        {kSpLifeHeart, {"life heart", Footing::Hidden, 0, 0, true}},
        {kSpGem, {"gem", Footing::Pickup}},
        {kSpStar, {"star", Footing::Hidden, 0, 0, true}},
        {kSpClock, {"clock", Footing::Hidden, 0, 0, true}},
        {kSpLift, {"lift", Footing::Lift, 208, 26, true}},
        {kSpSideLift, {"side lift", Footing::Lift, 208, 26, true}},
        {kSpDropLift, {"drop lift", Footing::Lift, 208, 26, true}},
        {kSpSolid, {"ground"}},
        {kSpBg, {"ground"}},
    };
    return table;
}
}  // namespace

SpriteType kindOfGid(uint32_t gid) {
    const auto& table = DataStub::spriteTypeTable();
    auto it = table.find(int32_t(gid));
    // A GID without an entry becomes kSpNone, which has no row in kinds(), so info() answers
    // "nothing" for it, unlisted and without footing.
    return it == table.end() ? kSpNone : it->second;
}

const KindInfo& info(SpriteType kind) {
    // Static because the function returns a reference, which would dangle if it pointed at a
    // local.
    static const KindInfo nothing{"nothing"};
    auto it = kinds().find(kind);
    return it == kinds().end() ? nothing : it->second;
}

bool isSolid(SpriteType kind) {
    switch (kind) {
        case kSpBrick: case kSpCoinBrick: case kSpBrick2: case kSpHurtTile: case kSpSolid: case kSpBg:
            return true;
        default:
            return false;
    }
}

bool canBeStoodOn(SpriteType kind) { return isSolid(kind) || kind == kSpHiddenBrick || kind == kSpBridge; }

// Ground tops are 37 to 41 and fills 13 to 17, theme by theme; blocks 49 to
// 53. Meadow has its own top (1), stony fill (2) and ends (25, 26); desert its
// ends (28, 29).
int themeOfTile(uint32_t gid) {
    // Each range runs in theme order, so subtracting the number before its start gives the theme:
    // 39 - 36, 15 - 12 and 51 - 48 are all 3, snow.
    if (gid >= 37 && gid <= 41) return int(gid) - 36;
    if (gid >= 13 && gid <= 17) return int(gid) - 12;
    if (gid >= 49 && gid <= 53) return int(gid) - 48;
    if (gid == 1 || gid == 2 || gid == 25 || gid == 26) return 1;
    if (gid == 28 || gid == 29) return 2;
    return 0;
}

// Meadow gives 1 here, although themeOfTile also counts 37 as meadow; desert gives 36 + 2 = 38.
// The three functions expect a theme from 1 to 5: with 0 the sums are 36, 12 and 48, which belong
// to no theme.
uint32_t groundTop(int theme) { return theme == 1 ? 1 : uint32_t(36 + theme); }
uint32_t groundFill(int theme) { return uint32_t(12 + theme); }
uint32_t themeBlock(int theme) { return uint32_t(48 + theme); }

const char* themeName(int theme) {
    static const char* const names[] = {"none", "meadow", "desert", "snow", "cave", "castle"};
    return theme >= 1 && theme <= 5 ? names[theme] : names[0];
}

}  // namespace LevelKinds
