// The level's hero as the tile world's characters meet him; the game
// installs it at start (Hook<HeroInWorld>), as the hero's class lives above.
#pragma once

class Character;

class HeroInWorld {
public:
    virtual ~HeroInWorld() = default;
    // The hero of the level in play; null without one.
    virtual Character* hero() = 0;
    // An invincible hero hits whatever he meets.
    virtual bool isHeroInvincible() = 0;
};
