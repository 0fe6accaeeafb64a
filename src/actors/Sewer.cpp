/*
 * Shows a creature that sinks into a pipe and rises again. The node itself stays where it was
 * placed; an endless action moves only the armature behind a clipping window, which is why step()
 * has nothing to do. A touch goes to the hero's hurt(), and a bullet puts the picture back in
 * place before the common knock-away runs.
 */
#include "actors/Sewer.h"

#include "actors/Player.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/armature/Armature.h"
#include "engine/media/ClippingNode.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers; the content size is never set.
const engine::SizeF kContentSize{0, 0};
constexpr int kTag = kSpSewer;
const Vec2f kArmatureOffset{52, 0};
const char* const kArmatureName = "sewer";
const char* const kInitAction = "run";

// The loop: sink over 3 s, hidden 5 s, rise over 3 s, up 2 s.
constexpr float kTravel = 104;
constexpr float kMoveSeconds = 3, kHiddenSeconds = 5, kUpSeconds = 2;
}  // namespace

RefPtr<Sewer> Sewer::create() {
    RefPtr<Sewer> s(new Sewer());
    if (!s->init()) return nullptr;
    return s;
}

// Calls Sprite::init() directly and skips the armature character's own set-up, so tag, anchor,
// armature and registration are all handled here.
bool Sewer::init() {
    if (!engine::Sprite::init()) return false;
    const int tag = getTagMy();
    const std::string name = getArmatureNameMy();
    const std::string initAction = getInitActionMy();
    const Vec2f offset = getArmatureOffsetMy();
    setTag(tag);
    setAnchorPoint({0.5f, 0.0f});

    // Only what is inside the window is drawn: the pipe hides the sunk creature.
    RefPtr<engine::LayerColor> window =
        engine::LayerColor::create(engine::Color4B{255, 255, 255, 255}, kWindowWidth, kWindowHeight);
    RefPtr<engine::ClippingNode> clip = engine::ClippingNode::create(window.get());
    if (!window || !clip) return false;
    addChild(clip.get());

    RefPtr<engine::Armature> arm = engine::Armature::create(name);
    if (!arm) {
        engine::logMessage(engine::LogLevel::Error, "armature \"%s\" could not be made; kind %d not made", name.c_str(),
                           tag);
        return false;
    }
    arm->getAnimation()->play(initAction, -1, 1);
    arm->setPosition(offset);
    // Added to the clip node, not to the Sewer, since only the clip node's children are cut to the
    // window.
    clip->addChild(arm.get(), 3);
    armature = arm.get();
    // Registered after the last step that can fail, so a creature that could not be made is never
    // listed.
    LevelLists::get().cachedCharacters.push_back(this);

    // One round takes 3 + 5 + 3 + 2 = 13 s. The two moves cancel out (-104 + 104), so the picture
    // does not drift from round to round.
    armature->runAction(engine::RepeatForever::create(
                            engine::Sequence::create(engine::MoveBy::create(kMoveSeconds, Vec2f(0, -kTravel)),
                                                     engine::DelayTime::create(kHiddenSeconds),
                                                     engine::MoveBy::create(kMoveSeconds, Vec2f(0, kTravel)),
                                                     engine::DelayTime::create(kUpSeconds))
                                .get())
                            .get());
    return true;
}

// It tumbles away whole, wherever the loop had taken the picture.
void Sewer::hit(Vec2f v) {
    // Hit 3 s into the loop, the armature would be at (52, -104), below the window; this returns
    // it to (52, 0) first.
    if (armature) armature->setPosition(getArmatureOffsetMy());
    Character::hit(v);
}

bool Sewer::canOnLift() { return false; }
void Sewer::step() {}

void Sewer::meet() {
    if (Player* hero = LevelLists::get().player) hero->hurt();
}

engine::SizeF Sewer::getContentSizeMy() { return kContentSize; }
int Sewer::getTagMy() { return kTag; }
Vec2f Sewer::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Sewer::getArmatureNameMy() { return kArmatureName; }
std::string Sewer::getInitActionMy() { return kInitAction; }
