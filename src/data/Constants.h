// Program-wide constants: design size, physics defaults, captions, content lists.
#pragma once

#include <array>
#include <string>

#include "engine/Math.h"

using engine::SizeF;
using engine::Vec2f;

inline constexpr SizeF kDesignSize{1136, 640};
// The side of a level map's square tiles, in design units.
inline constexpr int kTileSide = 52;
inline constexpr Vec2f kGravity{0, -0.8f};
inline constexpr Vec2f kInitialVelocity{-1, 0};
inline constexpr Vec2f kMaxSpeed{5, -16};
inline constexpr Vec2f kHeroMaxSpeed{5, -12};
inline constexpr Vec2f kHitMaxSpeed{20, -16};

inline const std::array<std::string, 3> kTutorialTexts = {
    "Move hero left and right!",
    "Hold the jump button down for higher jumps!",
    "Shoot at enemies!",
};

inline const std::array<std::string, 24> kSoundNames = {
    "Boss Death.wav", "Boss Win.wav", "Break Block.wav", "Bump.wav", "Button.wav", "Coin.wav",
    "Fireball.wav", "Gain Life.wav", "Gain Powerup.wav", "Game Over.wav", "Game Win.wav", "Hit.wav",
    "Hurry.wav", "Hurt.wav", "Jump Small.wav", "Kick.wav", "Level Complete.wav", "Pause Off.wav",
    "Pause On.wav", "Player Dies.wav", "Powerup Appears.wav", "Reach Gate.wav", "Save Point.wav",
    "Step On.wav",
};

inline const std::array<std::string, 16> kArmatureNames = {
    "end", "hero", "sword", "normal1", "ghost", "normal_armor", "normal_armor2", "prick",
    "fly", "mather", "sewer", "fly_armor", "jump_fire", "jump_water", "boss", "battery_attack",
};

inline const std::array<std::string, 3> kDerivedArmatureNames = {"normal_attack", "normal_attack2", "fly2"};

inline const std::array<std::string, 5> kMapDecorationNames = {"1", "2", "3", "4", "5"};

// The one font every caption, counter and button text is drawn in.
inline constexpr const char* kGameFontFile = "res/fonts/Walibi0615.ttf";
