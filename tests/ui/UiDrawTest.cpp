// What the widgets put on screen, drawn headless: a page view clips its pages
// to its box and marks the current page's dot, a loading bar shows only its
// part, a panel fills its background, a held button shows its pressed picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "UiTestKit.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "platform/OffscreenRenderDevice.h"

using engine::Color3B;
using engine::Color4B;
using engine::RefPtr;
using engine::SizeF;
using engine::Vec2f;
namespace ui = engine::ui;

namespace {

constexpr int kFrameW = 400, kFrameH = 300;
constexpr Color3B kBackdrop{20, 20, 20};
constexpr Color3B kPageColours[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
constexpr Color3B kSelected{255, 211, 68};

class UiDrawTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        device = platform::OffscreenRenderDevice::create(kFrameW, kFrameH);
        ASSERT_TRUE(device);
        renderer = std::make_unique<engine::Renderer>(device.get());
        uitest::director()->setFrameSize(SizeF(kFrameW, kFrameH));

        backdrop = ui::Panel::create();
        backdrop->setContentSize(SizeF(kFrameW, kFrameH));
        backdrop->setBackGroundColor(kBackdrop);
        scene->addChild(backdrop, -1);

        // A 200 x 100 page view at (50, 150): x 50..250, y 150..250.
        pages = ui::PageView::create();
        pages->setContentSize(SizeF(200, 100));
        pages->setPosition(50, 150);
        for (const Color3B& c : kPageColours) {
            auto page = ui::Panel::create();
            page->setBackGroundColor(c);
            pages->addPage(page);
        }
        pages->setIndicatorEnabled(true);
        pages->setIndicatorSelectedIndexColor(kSelected);
        scene->addChild(pages);

        // A 100 x 20 bar at (50, 40), 40 % full: x 50..90 shown.
        uitest::addFrame("bar.png", 100, 20, {255, 255, 255, 255});
        bar = ui::LoadingBar::create("bar.png", ui::TextureResType::Plist, 40);
        bar->setAnchorPoint(Vec2f(0, 0));
        bar->setPosition(50, 40);
        scene->addChild(bar);

        // A 60 x 30 button centred at (320, 55).
        uitest::addFrame("b.png", 60, 30, {90, 90, 90, 255});
        uitest::addFrame("b_pressed.png", 60, 30, {250, 130, 0, 255});
        button = ui::Button::create("b.png", "b_pressed.png", "", ui::TextureResType::Plist);
        button->setPosition(320, 55);
        const std::string font = uitest::fontFile();
        if (!font.empty()) {
            button->setTitleFontName(font);
            button->setTitleText("OK");
        }
        scene->addChild(button);
    }

    void draw(const std::string& name) {
        uitest::director()->drawScene(*renderer);
        int w = 0, h = 0;
        ASSERT_TRUE(device->readPixels(pixels, w, h));
        ASSERT_EQ(w, kFrameW);
        // Kept beside the build for a look.
        engine::Image::savePNG(std::string(BROLT_BINARY_DIR) + "/ui-draw-" + name + ".png", w, h, pixels);
    }
    Color3B at(Vec2f world) const {
        Vec2f p = uitest::director()->getWorldToPixelTransform().apply(world);
        const uint8_t* px = &pixels[(size_t(p.y) * kFrameW + size_t(p.x)) * 4];
        return {px[0], px[1], px[2]};
    }

    std::unique_ptr<platform::OffscreenRenderDevice> device;
    std::unique_ptr<engine::Renderer> renderer;
    std::vector<uint8_t> pixels;
    RefPtr<ui::Panel> backdrop;
    RefPtr<ui::PageView> pages;
    RefPtr<ui::LoadingBar> bar;
    RefPtr<ui::Button> button;
};

TEST_F(UiDrawTest, WidgetsDrawWhereTheyShould) {
    draw("page0");
    EXPECT_EQ(at({100, 220}), kPageColours[0]);
    EXPECT_EQ(at({300, 220}), kBackdrop);   // page 1 lies here, clipped away
    EXPECT_EQ(at({49, 200}), kBackdrop);
    // The dots: 23 apart round (150, 160); the first is the selected one.
    EXPECT_EQ(at({127, 160}), kSelected);
    EXPECT_NE(at({150, 160}), kSelected);
    EXPECT_NE(at({150, 160}), kPageColours[0]);
    // Only the left 40 % of the bar.
    EXPECT_EQ(at({60, 50}), (Color3B{255, 255, 255}));
    EXPECT_EQ(at({88, 50}), (Color3B{255, 255, 255}));
    EXPECT_EQ(at({92, 50}), kBackdrop);
    EXPECT_EQ(at({295, 45}), (Color3B{90, 90, 90}));

    pages->setCurrentPageIndex(1);
    bar->setPercent(100);
    touchDown({295, 45});
    draw("page1");
    EXPECT_EQ(at({100, 220}), kPageColours[1]);
    EXPECT_EQ(at({300, 220}), kBackdrop);
    EXPECT_EQ(at({150, 160}), kSelected);
    EXPECT_EQ(at({140, 50}), (Color3B{255, 255, 255}));
    EXPECT_EQ(at({295, 45}), (Color3B{250, 130, 0}));   // held: the pressed picture
    touchUp({295, 45});
}

// The contrast ratio of two colours as the web's accessibility rules define it.
double luminance(Color3B c) {
    auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double contrast(Color3B a, Color3B b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focus frame stands out (3:1 or more) on every background: the cream
// panels, the dark veil, the green buttons, its own yellow.
TEST_F(UiDrawTest, TheFocusFrameReadsOnEveryBackground) {
    RefPtr<ui::FocusRing> ring = ui::FocusRing::attach(scene.get(), {button.get()});
    ASSERT_TRUE(ring);
    uitest::dispatcher()->handleKeyPressed(engine::KeyCode::Tab);
    testkit::runFrames(1);
    ASSERT_EQ(ring->getFocus(), button.get());
    const Color3B backgrounds[] = {{255, 241, 214}, {20, 20, 20}, {60, 190, 110}, {255, 211, 68}, {120, 190, 255}};
    for (const Color3B& bg : backgrounds) {
        backdrop->setBackGroundColor(bg);
        draw("focus");
        // Across the frame's left side, level with the button's middle (the
        // button's box begins at x 290).
        double best = 0;
        for (float x = 270; x < 290; x += 1) best = std::max(best, contrast(at({x, 55}), bg));
        EXPECT_GE(best, 3.0) << int(bg.r) << "," << int(bg.g) << "," << int(bg.b);
    }
}

}  // namespace
