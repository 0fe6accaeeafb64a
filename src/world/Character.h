// The base of every actor: an engine sprite with a velocity integrator, one
// physics step per frame against the tiles around it, the generic reactions to
// being hit and to dying, and a cache of frame animations by name.
#pragma once

#include <string>
#include <unordered_map>

#include "data/SpriteType.h"
#include "data/StageType.h"
#include "engine/Action.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "world/Acceleratable.h"
#include "world/TileInfo.h"

namespace engine {
class Armature;
}

using engine::RectF;
using engine::RefPtr;
using engine::Vec2f;

class Character : public engine::Sprite, public Acceleratable {
public:
    // A plain character showing one sprite frame: tag = type, anchor as given,
    // position = position + offset. nullptr when the frame is not cached.
    static RefPtr<Character> createWithCacheNotAdd(SpriteType type, const std::string& frameName,
                                                   Vec2f position, Vec2f anchor, Vec2f offset);
    // The same, and the result joins LevelLists::cachedCharacters.
    static RefPtr<Character> createWithCache(SpriteType type, const std::string& frameName,
                                             Vec2f position, Vec2f anchor, Vec2f offset);

    Character();
    ~Character() override;

    // --- life events and queries (overridable) ---------------------------
    virtual void letDying(StageType st);
    virtual void hit(Vec2f v);
    virtual bool isArmor();
    virtual bool isLift();
    virtual bool canOnLift();

    // --- tile contacts. The RectF variants wrap the rectangle in a TileInfo
    // and call the TileInfo variant virtually. A subclass that overrides one
    // variant should bring the others in with `using Character::meetTop;` etc.
    virtual void meetTop(TileInfo* t);
    virtual void meetBottom(TileInfo* t);
    virtual void touchBottom(TileInfo* t);
    virtual void meetLeft(TileInfo* t);
    virtual void meetRight(TileInfo* t);
    virtual void meetTop(RectF r);
    virtual void meetBottom(RectF r);
    virtual void meetLeft(RectF r);
    virtual void meetRight(RectF r);

    // --- per-frame operations (called by the play scene) -----------------
    virtual void step();
    virtual void hit_step();
    virtual void riseCoin(int n);
    virtual void meet();
    virtual void hurt();
    virtual void setDirection();
    // The solid tiles around collisionRect; hidden bricks are left out.
    virtual SurroundingTiles getSurroundingTiles();

    void active() { isActive = true; }
    void inactive() { isActive = false; }
    // The hero touches this character: the invincible hero knocks it away
    // (bosses and bullets excepted), then the character's own meet().
    void beforeMeet();
    // Whether other lands on this character from above.
    bool stepOnTop(Character* other);
    // stepOnTop with the hero, playing "Step On" when it answers true.
    bool stepOnTopWithSound();

    // --- frame animations ------------------------------------------------
    // Frames prefix + "0001.png" ... prefix + count in four digits + ".png",
    // delay seconds each, played once; stored under name.
    void addActionWithCache(const std::string& name, const std::string& prefix, int count, float delay);
    // Runs the stored animation forever unless it is already the current one.
    void play(const std::string& name);
    // Runs the stored animation once; the current name is left alone.
    void playOnce(const std::string& name);

    // Character box used for tile contacts (step 3 of the step), from a next position.
    RectF collisionRectAt(Vec2f n) const;

    // --- fields, in declaration order -------------------------------------
    bool isActive = false;
    bool stopOnLanding = false;
    bool isDying = false;
    bool isHit = false;
    bool isProtected = false;
    Vec2f carryOffset;
    Vec2f heroPosition;
    Vec2f heroVelocity;
    RectF heroRect;
    RectF ownRect;
    engine::Armature* armature = nullptr;   // a child; the scene graph owns it
    std::string currentActionName;
    bool isRemovable = false;
    Vec2f nextPosition;
    RectF collisionRect;
    std::unordered_map<std::string, RefPtr<engine::Action>> actionCache;

protected:
    // The set-up of a kind that shows one sprite frame: the sprite from the
    // frame, the tag, a place in LevelLists::cachedCharacters. False (one
    // message naming the frame and the kind) when the frame is not cached.
    bool initWithFrameAndTag(const char* frameName, int tag);
    // The tile contacts of the step, in their fixed order (ceiling, floor,
    // left wall, right wall); answers whether the floor was met.
    bool resolveTileContacts(SurroundingTiles& tiles);
};
