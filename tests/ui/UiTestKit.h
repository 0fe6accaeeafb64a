// Shared set-up of the UI tests: a running scene, pictures made in memory as
// sprite frames or written as PNG files, a font and touches (testkit::runFrames
// steps the frames).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "kit/TestKit.h"

namespace uitest {

// Everything here works on engine singletons that outlive a single test, which is why the fixture
// below clears them on both sides of each one.
inline engine::Director* director() { return engine::Director::getInstance(); }
inline engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

// Four bytes per pixel in r, g, b, a order, so 100 x 20 gives 8000 bytes. The sizes are widened
// before multiplying so that the product is not computed in int.
inline std::vector<uint8_t> solid(int w, int h, engine::Color4B c) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return px;
}

// A whole-texture frame of w x h registered in the sprite-frame cache.
inline engine::SpriteFrame* addFrame(const std::string& name, int w, int h,
                                     engine::Color4B c = {255, 255, 255, 255}) {
    auto tex = engine::Texture2D::createWithPixels(w, h, solid(w, h, c));
    tex->setPath(name);
    auto frame = engine::SpriteFrame::create(tex, engine::RectF(0, 0, float(w), float(h)), false, {},
                                             engine::SizeF(float(w), float(h)));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    // The local reference ends with this call, so the caller gets the cache's entry. Don't keep
    // the pointer past the fixture's removeAll().
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The first path that exists wins. With none installed the result is empty, so callers must check
// it before setting a title font.
inline std::string fontFile() {
    for (const char* p : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

class UiFixture : public ::testing::Test {
protected:
    // A derived SetUp must call this first: it empties the frame cache and creates the scene, so
    // frames added earlier would be lost.
    void SetUp() override {
        director()->resetForTests();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        // The trailing slash matters, because file names are appended to dir as plain text.
        dir = testkit::testDir("brolt-ui").string() + "/";
        // Must be read before the next line replaces the list, or TearDown would restore the
        // scratch folder.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir});
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    // Runs before the fixture's members are destroyed, so scene still holds its reference here.
    void TearDown() override {
        director()->resetForTests();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        std::filesystem::remove_all(dir);
    }

    // A PNG of w x h in the scratch folder, found by `name` through the search path.
    void writePicture(const std::string& name, int w, int h, engine::Color4B c = {255, 255, 255, 255}) {
        // A name may contain folders: "a/b.png" first creates a under dir. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        ASSERT_TRUE(engine::Image::savePNG(dir + name, w, h, solid(w, h, c)));
    }
    void writeText(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, dir + name));
    }

    // The shared default id makes down, move and up one finger's touch. Pass different ids for
    // several fingers.
    static void touchDown(engine::Vec2f p, int id = 1) { dispatcher()->handleTouchBegan(id, p); }
    static void touchMove(engine::Vec2f p, int id = 1) { dispatcher()->handleTouchMoved(id, p); }
    static void touchUp(engine::Vec2f p, int id = 1) { dispatcher()->handleTouchEnded(id, p); }
    static void touchCancel(engine::Vec2f p, int id = 1) { dispatcher()->handleTouchCancelled(id, p); }

    std::string dir;
    std::vector<std::string> savedPaths;
    engine::RefPtr<engine::Scene> scene;
};

}  // namespace uitest
