// The effects that go with progress: a life gained, lives added with their picture.
#include <algorithm>
#include <string>

#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"

// Fills the lives up to the maximum, however many were left, rather than adding one.
void DataStub::gainLife() {
    setBloodNum(GameTuning::get().maxBloodNum);
    playSound("Gain Life");
}

void DataStub::addBloodWithEffect(int n) {
    initBloodNum();
    // With 2 lives and a maximum of 3, adding 2 gives 3, while the picture below still shows 2,
    // the number asked for. The lives are set before the picture is built, so they count even when
    // the layout or the scene is missing.
    setBloodNum(std::min(bloodNum + n, GameTuning::get().maxBloodNum));

    const std::string file = "node/AddBloodNode.csb";
    RefPtr<engine::Node> node = cssCreateNode(file);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!node || !scene) return;
    node->pinToVisibleArea(engine::Vec2f(0.5f, 0.5f));
    if (auto* text = node->getChildByName<engine::ui::Text>("numTxt")) text->setString(std::to_string(n));
    scene->addChild(node);
    if (auto timeline = engine::LayoutLoader::createTimeline(file)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
}
