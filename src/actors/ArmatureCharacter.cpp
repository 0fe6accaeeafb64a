/*
 * Builds a character around a child armature, using the concrete class's answers for size, tag,
 * offset, name and first movement.
 */
#include "actors/ArmatureCharacter.h"

#include "engine/Log.h"
#include "engine/armature/Armature.h"
#include "world/LevelLists.h"

bool ArmatureCharacter::init() {
    if (!engine::Sprite::init()) return false;
    const engine::SizeF size = getContentSizeMy();
    const int tag = getTagMy();
    const std::string name = getArmatureNameMy();
    const std::string initAction = getInitActionMy();
    const Vec2f offset = getArmatureOffsetMy();

    setContentSize(size);
    setTag(tag);
    RefPtr<engine::Armature> arm = engine::Armature::create(name);
    if (!arm) {
        engine::logMessage(engine::LogLevel::Error, "armature \"%s\" could not be made; kind %d not made", name.c_str(),
                           tag);
        return false;
    }
    // The last argument, 1, loops the movement; playOnce passes 0 instead.
    arm->getAnimation()->play(initAction, -1, 1);
    arm->getAnimation()->setSpeedScale(0.4f);
    arm->setPosition(offset);
    setAnchorPoint({0.5f, 0.0f});   // armature characters stand on their position
    addChild(arm.get(), 3);
    armature = arm.get();
    // Registration comes last, so a character whose init failed here never enters the list.
    LevelLists::get().cachedCharacters.push_back(this);
    return true;
}

// Without an armature the call does nothing.
void ArmatureCharacter::playOnce(const std::string& movement) {
    if (armature) armature->getAnimation()->play(movement, -1, 0);
}
