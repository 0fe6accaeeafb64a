/*
 * Builds the overlay in init(): the veil becomes a child, then a touch listener is registered
 * against this layer in scene-graph order.
 */
#include "data/TransLayer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"

using namespace engine;

RefPtr<TransLayer> TransLayer::create() {
    RefPtr<TransLayer> layer = makeRef<TransLayer>();
    return layer->init() ? layer : nullptr;
}

bool TransLayer::init() {
    if (!Layer::init()) return false;
    if (auto veil = LayerColor::create(Color4B{0, 0, 0, 200})) addChild(veil.get());
    auto swallower = EventListenerTouchOneByOne::create();
    swallower->setSwallowTouches(true);
    // Returning true claims the touch; an unclaimed touch would not be swallowed.
    swallower->onTouchBegan = [](Touch*, void*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallower.get(), this);
    return true;
}
