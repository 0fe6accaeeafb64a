// A walker that turns back at ledges instead of walking off them, and stands
// still for 20 frames after each such turn. Stomped and shot like Normal1.
// Carries the tag 45, not its spawn kind.
#pragma once

#include "actors/NormalAttack.h"

class NormalAttack2 : public NormalAttack {
public:
    static RefPtr<NormalAttack2> create();

    bool init() override;
    void step() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    // --- fields, in declaration order -------------------------------------
    int turnPause = 0;   // frames left of standing still after a ledge turn

protected:
    NormalAttack2() = default;
};
