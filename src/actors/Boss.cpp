#include "actors/Boss.h"

#include "actors/Player.h"
#include "data/DataStub.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/LayoutChild.h"
#include "engine/ui/LoadingBar.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{120, 180};
constexpr int kTag = kSpBoss;
const Vec2f kArmatureOffset{60, 0};
const char* const kArmatureName = "boss";
const char* const kInitAction = "run";

constexpr float kBossSpeedScale = 0.5f;
const char* const kBarLayout = "node/BossHpNode.csb";
// The bar floats this far above the picture.
constexpr float kBarGap = 25;
// One hit per blink: further hits are ignored until it is over.
constexpr float kBlinkSeconds = 2;
constexpr int kBlinks = 10;
// Without a death sound the boss counts as defeated this long after dying.
constexpr float kSilentDeathSeconds = 1.5f;
}  // namespace

RefPtr<Boss> Boss::create() {
    RefPtr<Boss> b(new Boss());
    if (!b->init()) return nullptr;
    return b;
}

Boss::~Boss() { *alive_ = false; }

bool Boss::init() {
    if (!ArmatureCharacter::init()) return false;
    velocity = walkVelocity;
    addHpBar();
    armature->getAnimation()->setSpeedScale(kBossSpeedScale);
    if (hpNode) {
        hpNode->setPositionY(float(int(armature->getBoundingBox().size.height + kBarGap)));
        // Children of the armature sit in its box's space; the bar hangs over
        // the feet, the point the picture mirrors about, so it stays centred
        // whichever way the boss faces.
        hpNode->setPositionX(armature->getSkeletonToNodeTransform().apply(Vec2f(0, 0)).x);
    }
    return true;
}

// A missing layout, or one without its "hpBar", leaves the boss without a
// bar; it fights and dies all the same.
void Boss::addHpBar() {
    RefPtr<engine::Node> node = DataStub::getInstance()->cssCreateNode(kBarLayout);
    if (!node) {
        engine::logMessage(engine::LogLevel::Warning, "%s could not be loaded; the boss has no hit-point bar",
                           kBarLayout);
        return;
    }
    auto* bar = engine::layoutChildAs<engine::ui::LoadingBar>(node.get(), kBarLayout, "hpBar");
    if (!bar) return;
    armature->addChild(node.get());
    hpNode = node.get();
    hpBar = bar;
}

void Boss::step() {
    Character::step();
    if (pauseFrames > 0) --pauseFrames;
    if (armature->getAnimation()->getCurrentMovementID() != "run" && pauseFrames < 1 && hp > 0) {
        armature->getAnimation()->play("run", -1, 1);
        velocity = heroPosition.x >= getPositionX() ? -walkVelocity : walkVelocity;
    }
    // As the armature's child the bar would mirror with it; this keeps its
    // net horizontal scale at -1 whichever way the boss faces.
    if (hpNode) hpNode->setScaleX(-armature->getScaleX());
}

void Boss::hit(Vec2f) {
    if (hp == 0 || hitLocked) return;
    hitLocked = true;
    if (hp > 0) {
        hp -= damagePerHit;
        armature->getAnimation()->play("hit", -1, 0);
        velocity = Vec2f(0, 0);
        pauseFrames = hitPause;
        if (hp > 0) {
            armature->runAction(engine::Sequence::create(engine::Blink::create(kBlinkSeconds, kBlinks),
                                                         engine::CallFunc::create([this] {
                                                             hitLocked = false;
                                                             setVisible(true);
                                                             armature->setVisible(true);
                                                         })));
        }
    }
    if (hp <= 0) hp = 0;
    if (hpBar) hpBar->setPercent(hp);
    if (hp == 0) die();
}

void Boss::die() {
    isDying = true;
    armature->getAnimation()->play("death2", -1, 0);
    velocity = Vec2f(0, 0);
    // Played directly, not through the notification layer, to hear its end.
    const int id = DataStub::getInstance()->playSoundWithId("Boss Death");
    if (id != engine::AudioEngine::INVALID_AUDIO_ID) {
        engine::AudioEngine::setFinishCallback(id, [this, alive = alive_](int, const std::string&) {
            if (*alive) isDefeated = true;
        });
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kSilentDeathSeconds),
                                       engine::CallFunc::create([this] { isDefeated = true; })));
}

// A dead boss is harmless.
void Boss::meet() {
    if (hp <= 0) return;
    if (Player* hero = LevelLists::get().player) hero->hurt();
}

engine::SizeF Boss::getContentSizeMy() { return kContentSize; }
int Boss::getTagMy() { return kTag; }
Vec2f Boss::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Boss::getArmatureNameMy() { return kArmatureName; }
std::string Boss::getInitActionMy() { return kInitAction; }
