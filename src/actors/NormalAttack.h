// A walker with another picture: behaves exactly as Normal1. Carries the tag
// 44, not its spawn kind.
#pragma once

#include "actors/Normal1.h"

class NormalAttack : public Normal1 {
public:
    static RefPtr<NormalAttack> create();

    bool init() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

protected:
    NormalAttack() = default;
};
