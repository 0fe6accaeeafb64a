/*
 * Sets the frame rate and the design resolution, starts the first demo page, and stops and
 * restarts the director's animation as the application leaves and returns.
 */
#include "app/EngineDemoApplication.h"

#include "app/EngineDemoScene.h"
#include "engine/Director.h"

bool EngineDemoApplication::didFinishLaunching() {
    engine::Director* d = engine::Director::getInstance();
    d->setAnimationInterval(1.0f / 60.0f);
    // Screens taller than 3:2 get extra design height; wider ones are cropped.
    const engine::SizeF frame = d->getVisibleSize();
    float extra = 0.0f;
    // Compares height / width with 640 / 960 by cross-multiplying. A 1024 x 768 view gives 768 *
    // 960 / 1024 - 640 = 80, so the design height becomes 720.
    if (frame.height * 960.0f > frame.width * 640.0f) extra = float(int(frame.height * 960.0f / frame.width - 640.0f));
    d->setDesignResolutionSize(1136.0f, 640.0f + extra, engine::ResolutionPolicy::NoBorder);
    auto scene = EngineDemoScene::create(0);
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

void EngineDemoApplication::didEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void EngineDemoApplication::willEnterForeground() { engine::Director::getInstance()->startAnimation(); }
