// A character whose picture is a skeletal animation, built from five constant
// answers of the concrete class.
#pragma once

#include <string>

#include "world/Character.h"

class ArmatureCharacter : public Character {
public:
    bool init() override;

    virtual engine::SizeF getContentSizeMy() = 0;
    virtual int getTagMy() = 0;
    virtual Vec2f getArmatureOffsetMy() = 0;
    virtual std::string getArmatureNameMy() = 0;
    virtual std::string getInitActionMy() = 0;

    // The armature plays that movement once, with its default blend time.
    void playOnce(const std::string& movement);
};
