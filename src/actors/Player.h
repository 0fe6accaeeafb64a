// The hero: a Character with its own armature "hero", steered by the control
// flags that the HUD writes into DataStub.
#pragma once

#include "world/Character.h"

class Player : public Character {
public:
    static RefPtr<Player> create();

    bool init() override;
    void letDying(StageType st) override;
    void meetTop(TileInfo* t) override;
    void meetBottom(TileInfo* t) override;
    void touchBottom(TileInfo* t) override;
    void meetLeft(TileInfo* t) override;
    void meetRight(TileInfo* t) override;
    void meetTop(RectF r) override;
    void meetBottom(RectF r) override;
    void meetLeft(RectF r) override;
    void meetRight(RectF r) override;
    void step() override;
    void hurt() override;
    void setDirection() override;
    // The hero also meets hidden bricks (they stop a jump).
    SurroundingTiles getSurroundingTiles() override;

    // Whether a jump may start now: from the ground or a lift, from a lift
    // sinking away under him (liftJumpFrames), or the one air jump of a stomp.
    bool mayJump() const { return onSolid() || bounceJumpAllowed || liftJumpFrames > 0; }
    // A jump starts: the stomp's air jump and the lift's frames are used up.
    void startJump();
    // Called by the HUD every frame while the jump is held.
    void jumpKeep();
    // A stomped enemy asks for the upward kick the frame update applies.
    void bounce();
    int getDirection() const { return direction; }
    void fire();
    void protect_for_time(int seconds);
    void invincible();
    void revive();
    // The hero's head hit the brick whose placeholder is p.
    void meetTile(Character* p);

    // --- fields, in declaration order -------------------------------------
    engine::Armature* heroArmature = nullptr;   // a child; the scene graph owns it
    bool bounceJumpAllowed = false;
    bool jumpUpShown = false;
    bool jumpDownShown = false;
    bool bounceRequested = false;
    Vec2f safePosition;
    int safeFrames = 0;
    bool isInvincible = false;
    bool coasting = false;
    int coastFrames = 0;
    int direction = 1;   // 1 right, 0 left
    int liftJumpFrames = 0;   // frames a jump may still start from a lift sinking away; the frame update counts

private:
    // Walking acceleration from the controls (steps 2-7 of the hero's step).
    void applyControls();
    void sampleSafePosition();
    void endProtection();
    void breakBrick(SpriteType kind, const RectF& box, Vec2f middle);
};
