/*
 * Makes scenes, or nullptr when init() fails, sized to the window size the Director reports at
 * that moment.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    RefPtr<Scene> s = makeRef<Scene>();
    return s->init() ? s : nullptr;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
