/*
 * Builds nodes sized to the Director's window, placed by their corner while scaling and rotating
 * about their centre.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> l = makeRef<Layer>();
    return l->init() ? l : nullptr;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
