// A finger and a keyboard for tests: taps and key presses go to the
// director's dispatcher as the window's events would.
#pragma once

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace testkit {

class Taps {
public:
    // A finger down and up again on the middle of node (design units).
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::SizeF s = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine::Vec2f(s.width * 0.5f, s.height * 0.5f)));
    }
    // A finger down and up again at p; each tap is a new finger.
    void tapAt(engine::Vec2f p) {
        dispatcher()->handleTouchBegan(nextTouch_, p);
        dispatcher()->handleTouchEnded(nextTouch_, p);
        ++nextTouch_;
    }
    static void pressKey(engine::KeyCode code) {
        dispatcher()->handleKeyPressed(code);
        dispatcher()->handleKeyReleased(code);
    }

private:
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    int nextTouch_ = 1;
};

}  // namespace testkit
