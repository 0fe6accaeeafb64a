/*
 * Shows two timed pages that exercise sprites, nested transforms, blending and actions, with
 * textures painted in memory. create() picks the page, and the page builder fills the scene,
 * starts its actions and finally schedules the change to the next scene. Page 0 leads to page 1,
 * and page 1 leads to the media demo. The small painters at the top each fill a Pixels buffer and
 * turn it into a texture.
 */
#include "app/EngineDemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/EngineMediaDemoScene.h"
#include "engine/ActionEase.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using engine::Color4B;
using engine::RefPtr;
using engine::Texture2D;
using engine::Vec2f;

namespace {

// Pictures made in code, so the demo needs no content files.
class Pixels {
public:
    // Four bytes per pixel, all zero at first, so a pixel that is never set stays fully
    // transparent.
    Pixels(int w, int h) : w_(w), h_(h), data_(size_t(w) * size_t(h) * 4, 0) {}
    void set(int x, int y, Color4B c) {
        // Rows lie one after another: in a picture 52 wide, pixel (3, 2) starts at byte (2 * 52 +
        // 3) * 4 = 428. x and y must lie inside the picture.
        uint8_t* p = &data_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
    // The buffer is moved out, so call this once, after the last set().
    RefPtr<Texture2D> texture(const char* name) {
        auto t = Texture2D::createWithPixels(w_, h_, std::move(data_));
        if (t) t->setPath(name);
        return t;
    }
    int w_, h_;

private:
    std::vector<uint8_t> data_;
};

// Four coloured quarters and a white frame: shows turns and flips at a glance.
RefPtr<Texture2D> makeQuarters() {
    Pixels p(96, 96);
    const Color4B colours[4] = {{230, 60, 60, 255}, {60, 200, 90, 255}, {60, 110, 230, 255}, {240, 210, 50, 255}};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            bool edge = x < 4 || y < 4 || x >= 92 || y >= 92;
            // The row half adds 0 or 2 and the column half 0 or 1: pixel (60, 10) gives 0 + 1, the
            // second colour.
            Color4B c = colours[(y < 48 ? 0 : 2) + (x < 48 ? 0 : 1)];
            p.set(x, y, edge ? Color4B{255, 255, 255, 255} : c);
        }
    return p.texture("demo:quarters");
}

// A shaded ball with a soft, transparent rim.
RefPtr<Texture2D> makeBall(Color4B base) {
    const int n = 64;
    Pixels p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1 across the ball; x = 0 gives (0.5 - 32) / 32,
            // about -0.98.
            float dx = (float(x) + 0.5f - n / 2.0f) / (n / 2.0f), dy = (float(y) + 0.5f - n / 2.0f) / (n / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            // (1 - d) * 32 is the distance to the rim in pixels, so only the outermost pixel
            // fades: d = 0.99 gives an alpha of 0.32. Beyond the rim the clamp gives 0.
            float alpha = std::clamp((1.0f - d) * float(n) / 2.0f, 0.0f, 1.0f);
            // The light is centred up to one side at (-0.35, -0.35). It stays full within 0.25 of
            // that point and never drops below 0.35.
            float light = std::clamp(1.15f - 0.6f * std::sqrt((dx + 0.35f) * (dx + 0.35f) + (dy + 0.35f) * (dy + 0.35f)),
                                     0.35f, 1.0f);
            p.set(x, y, {uint8_t(float(base.r) * light), uint8_t(float(base.g) * light), uint8_t(float(base.b) * light),
                         uint8_t(255.0f * alpha)});
        }
    return p.texture("demo:ball");
}

// A 52 x 52 brick with mortar lines.
RefPtr<Texture2D> makeBrick() {
    Pixels p(52, 52);
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 52; ++x) {
            int row = y / 13;
            // Odd rows shift by half a brick: joints fall at x = 0 and 26 in row 0, and at 13 and
            // 39 in row 1. Four rows and two bricks fit 52 exactly, so copies side by side
            // continue the pattern.
            int shift = (row % 2) * 13;
            bool mortar = y % 13 == 0 || (x + shift) % 26 == 0;
            p.set(x, y, mortar ? Color4B{90, 50, 30, 255} : Color4B{200, 110, 50, 255});
        }
    return p.texture("demo:brick");
}

RefPtr<engine::LayerColor> colourLayer(Color4B c, float x, float y, float w, float h) {
    auto layer = engine::LayerColor::create(c, w, h);
    layer->setPosition(x, y);
    return layer;
}

}  // namespace

RefPtr<EngineDemoScene> EngineDemoScene::create(int page) {
    RefPtr<EngineDemoScene> s = engine::makeRef<EngineDemoScene>();
    return s->initWithPage(page) ? s : nullptr;
}

bool EngineDemoScene::initWithPage(int page) {
    if (!Scene::init()) return false;
    page_ = page;
    // Any page other than 0 shows the second one.
    if (page_ == 0) buildFirstPage();
    else buildSecondPage();
    return true;
}

void EngineDemoScene::fadeTo(int page, float delay) {
    fadeTo([page] { return RefPtr<engine::Scene>(EngineDemoScene::create(page)); }, delay);
}

void EngineDemoScene::fadeTo(std::function<RefPtr<engine::Scene>()> next, float delay) {
    // The next scene is built only when the delay has passed, so its actions do not start early.
    // If it cannot be made, the current page stays. The scene is replaced directly, with no
    // transition around it.
    scheduleOnce([next = std::move(next)](float) {
        if (auto scene = next()) engine::Director::getInstance()->replaceScene(scene);
    }, delay, "demo_fade");
}

void EngineDemoScene::buildFirstPage() {
    using namespace engine;
    const SizeF size = getContentSize();
    addChild(colourLayer({28, 36, 72, 255}, 0, 0, size.width, size.height), -10);
    // Two see-through layers: where they overlap the colours mix.
    addChild(colourLayer({255, 200, 90, 110}, 620, 180, 360, 360), -5);
    addChild(colourLayer({90, 200, 255, 110}, 820, 300, 260, 260), -5);

    auto brick = makeBrick();
    // One texture serves the whole row. At a width of 1136 this makes 22 bricks, the last starting
    // at 1092 and running past the edge.
    for (int i = 0; i * 52 < int(size.width); ++i) {
        auto b = Sprite::createWithTexture(brick);
        b->setAnchorPoint({0, 0});
        b->setPosition(float(i) * 52.0f, 0);
        addChild(b);
    }

    // A turning, breathing sprite under a parent that is itself turned and squashed.
    auto parent = Node::create();
    parent->setPosition(330, 390);
    parent->setRotation(25);
    parent->setScale(1.6f, 0.9f);
    addChild(parent);
    auto quarters = Sprite::createWithTexture(makeQuarters());
    parent->addChild(quarters);
    quarters->runAction(RepeatForever::create(RotateBy::create(3.0f, 360)));
    // Runs alongside the rotation above. Both scalings go to absolute values, so the 1.2 s cycle
    // does not drift.
    quarters->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.6f, 1.3f, 0.8f), ScaleTo::create(0.6f, 1.0f))));

    // One ball plays a sequence: roll, hop twice, change colour.
    auto ball = Sprite::createWithTexture(makeBall({255, 255, 255, 255}));
    // The ball's radius is 32, so a centre at 84 rests it on the 52 high bricks.
    ball->setPosition(90, 84);
    addChild(ball, 2);
    // It ends at x = 90 + 260 + 240 = 590, at its starting height. The three steps take 0.5 + 0.6
    // + 0.4 = 1.5 s, exactly as long as the page is shown.
    ball->runAction(Sequence::create(MoveBy::create(0.5f, {260, 0}), JumpBy::create(0.6f, {240, 0}, 90, 2),
                                     TintBy::create(0.4f, -120, -20, 0)));

    // Upright quarters for reference, one flipped, one fading.
    auto plain = Sprite::createWithTexture(makeQuarters());
    plain->setPosition(780, 360);
    addChild(plain);
    // Shares the texture of the upright sprite, so any difference on screen comes from the flip
    // and the scale.
    auto flipped = Sprite::createWithTexture(plain->getTexture());
    flipped->setPosition(950, 360);
    flipped->setFlippedX(true);
    flipped->setScale(0.75f);
    addChild(flipped);
    auto fading = Sprite::createWithTexture(makeBall({120, 255, 140, 255}));
    fading->setPosition(1040, 150);
    fading->setScale(1.5f);
    addChild(fading);
    fading->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 60), FadeTo::create(0.5f, 255))));

    fadeTo(1, 1.5f);
}

void EngineDemoScene::buildSecondPage() {
    using namespace engine;
    const SizeF size = getContentSize();
    addChild(colourLayer({18, 64, 48, 255}, 0, 0, size.width, size.height), -10);
    addChild(colourLayer({0, 0, 0, 90}, 0, 0, size.width, 120), -5);

    // A wheel of balls: the rim turns, each ball turns the other way.
    auto wheel = Node::create();
    wheel->setPosition(size.width / 2, size.height / 2 + 40);
    addChild(wheel);
    wheel->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
    const Color4B colours[4] = {{255, 120, 120, 255}, {255, 230, 120, 255}, {140, 200, 255, 255}, {200, 255, 160, 255}};
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 3.14159265f / 4.0f;
        auto ball = Sprite::createWithTexture(makeBall(colours[i % 4]));
        // Positions are relative to the wheel, 45 degrees apart on a radius of 200: i = 2 lies at
        // about (0, 200). The balls have no action of their own and are carried round by the
        // wheel.
        ball->setPosition(200 * std::cos(a), 200 * std::sin(a));
        wheel->addChild(ball);
    }
    auto hub = Sprite::createWithTexture(makeQuarters());
    wheel->addChild(hub);
    // The hub inherits the wheel's 90 degrees per second and adds -180, so on screen it turns at
    // 90 degrees per second against the wheel.
    hub->runAction(RepeatForever::create(RotateBy::create(1.0f, -180)));

    // A block dropped from above, landing with a bounce.
    auto block = Sprite::createWithTexture(makeQuarters());
    block->setPosition(160, 560);
    block->setScale(0.8f);
    addChild(block);
    // The block comes to rest at y = 560 - 400 = 160 after 1.2 s, well before the page changes at
    // 3 s.
    block->runAction(EaseBounceOut::create(MoveBy::create(1.2f, {0, -400})));

    fadeTo([] { return RefPtr<engine::Scene>(EngineMediaDemoScene::create()); }, 3.0f);
}
