/*
 * Tests how picture files become textures: plain PNGs and packed files that need the right key,
 * loaded through a cache that hands back the same texture for the same path. Each test writes its
 * own files into a scratch folder, loads them and compares the pixels with those it wrote. The
 * cache and the current key are shared by the whole process, so the fixture resets both around
 * each test. Failures are judged by the null result together with the message logged. Later tests
 * follow the pixels onto a device and through the preload of many files.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include <filesystem>

#include "engine/Image.h"
#include "engine/PackedTexture.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/TextureKey.h"
#include "kit/LogCapture.h"
#include "platform/OffscreenRenderDevice.h"

using namespace engine;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    // Both resets are needed before and after: a key part changed by one test would make the next
    // one's packed files unreadable, and leftover textures would upset the counts.
    void SetUp() override {
        dir = mediatest::scratchDir("tex");
        TextureKey::resetToDefaults();
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        TextureKey::resetToDefaults();
        TextureCache::getInstance()->removeAllTextures();
    }
    std::string dir;
};

// Counts line ends, so a last line without one isn't counted.
size_t lineCount(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST_F(TextureCacheTest, DecodesPngAndPackedPicturesToTheSamePixels) {
    const auto px = mediatest::pattern(5, 3);
    mediatest::writeBytes(dir + "a.png", mediatest::makePng(5, 3, px));
    // Packed with the current key, which is the one the reader uses.
    mediatest::writeBytes(dir + "a.pvr.ccz", packData(PackedKind::Picture, 5, 3, px, TextureKey::current(), 3));

    for (const char* name : {"a.png", "a.pvr.ccz"}) {
        Texture2D* t = TextureCache::getInstance()->addImage(dir + name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->getPixelsWide(), 5);
        EXPECT_EQ(t->getPixelsHigh(), 3);
        EXPECT_EQ(t->getPixels(), px) << name;
        EXPECT_EQ(t->getPath(), dir + name);
        EXPECT_EQ(TextureCache::getInstance()->addImage(dir + name), t) << "cached by path";
    }
    // Entries go by path, so two files with equal pixels make two textures.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 2u);
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(dir + "a.png"), nullptr);
}

TEST_F(TextureCacheTest, SavedPngReadsBackExactly) {
    const auto px = mediatest::pattern(33, 17);
    ASSERT_TRUE(Image::savePNG(dir + "saved.png", 33, 17, px));
    Image img;
    ASSERT_TRUE(img.initWithImageFile(dir + "saved.png"));
    EXPECT_EQ(img.getWidth(), 33);
    EXPECT_EQ(img.getHeight(), 17);
    EXPECT_EQ(img.getData(), px);
    // A 2 by 2 RGBA picture needs 16 bytes; with 3 the save is refused.
    EXPECT_FALSE(Image::savePNG(dir + "bad.png", 2, 2, std::vector<uint8_t>(3)));
}

TEST_F(TextureCacheTest, KeySetByIndexIsTheOneUsedToRead) {
    // The file is packed with a key that differs from the current one in a single part, so that
    // part alone decides whether it can be read.
    TextureKeyParts other = TextureKey::defaults();
    other.part[3] = 0x600DCAFEu;
    mediatest::writeBytes(dir + "k.pvr.ccz", packData(PackedKind::Picture, 2, 2, mediatest::pattern(2, 2), other, 1));

    // The message is expected here and thrown away to keep it out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::getInstance()->addImage(dir + "k.pvr.ccz"), nullptr);
    testing::internal::GetCapturedStderr();

    // Now the current key matches the file's. The same path loads this time, so the earlier
    // failure wasn't remembered.
    TextureKey::setPart(3, 0x600DCAFEu);
    EXPECT_NE(TextureCache::getInstance()->addImage(dir + "k.pvr.ccz"), nullptr);
}

// Each bad file: nullptr, and exactly one line naming the file and the reason.
TEST_F(TextureCacheTest, BadFilesAnswerNullWithOneMessage) {
    const auto px = mediatest::pattern(4, 4);
    auto good = packData(PackedKind::Picture, 4, 4, px, TextureKey::current(), 11);
    TextureKeyParts wrong = TextureKey::current();
    // Flipping bits, rather than setting a value, makes the part differ whatever it was.
    wrong.part[0] ^= 0xFFu;
    auto truncated = good;
    truncated.resize(good.size() - 3);
    auto flipped = good;
    // Hits the middle of what follows the header, so the header stays intact and the damage is in
    // the body.
    flipped[kPackedHeaderSize + (flipped.size() - kPackedHeaderSize) / 2] ^= 0x20;
    auto hugePng = mediatest::makePng(1, 1, {1, 2, 3, 4});
    // Byte 16 comes after the 8-byte signature, the chunk length and the chunk type, and is the
    // top byte of the width. A width of 1 becomes 0x7F000001.
    hugePng[16] = 0x7F;   // width 2^30 and more in the header

    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"wrongkey.pvr.ccz", packData(PackedKind::Picture, 4, 4, px, wrong, 11), "wrong texture key"},
        {"truncated.pvr.ccz", truncated, "damaged"},
        {"flipped.pvr.ccz", flipped, "damaged"},
        {"notpacked.pvr.ccz", std::vector<uint8_t>(60, 'x'), "damaged: bad magic"},
        {"raw.pvr.ccz", packData(PackedKind::Bytes, 0, 0, {1, 2, 3}, TextureKey::current(), 1), "not a picture"},
        {"garbage.png", std::vector<uint8_t>(100, 0x5A), "cannot decode"},
        {"empty.png", {}, "empty"},
        {"huge.png", hugePng, "out of range"},
    };
    for (const Case& c : cases) {
        mediatest::writeBytes(dir + c.file, c.bytes);
        testing::internal::CaptureStderr();
        Texture2D* t = TextureCache::getInstance()->addImage(dir + c.file);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t, nullptr) << c.file;
        EXPECT_EQ(lineCount(err), 1u) << c.file << ": " << err;
        // The message must hold the full path, not just the file name.
        EXPECT_NE(err.find(dir + c.file), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.file << ": " << err;
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::getInstance()->addImage(dir + "missing.png"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.png"), std::string::npos);
    EXPECT_NE(err.find("not found"), std::string::npos);
    // No failed load may leave an entry behind.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

// One frame on a fresh offscreen device with the texture drawn over all of
// it; the colour of its first pixel.
static Color4B drawnOnce(Texture2D* t) {
    // The device lives for this call only and takes its copy of the texture with it, so each call
    // makes the texture upload again.
    auto device = platform::OffscreenRenderDevice::create(4, 4);
    Renderer renderer(device.get());
    // Opaque black is what comes back if the quad isn't drawn.
    device->beginFrame({0, 0, 0, 255});
    // The corners cover the 4 by 4 target exactly, and the white tint passed below leaves the
    // texture's colours as they are.
    const Vec2f corners[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    renderer.drawQuad(t, corners, uvs, {255, 255, 255, 255});
    device->endFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!device->readPixels(px, w, h)) return {};
    return {px[0], px[1], px[2], px[3]};
}

TEST_F(TextureCacheTest, APictureFileLetsItsPixelsGoOnceUploadedAndReadsThemAgainWhenNeeded) {
    std::vector<uint8_t> px;
    // One colour throughout, so the first pixel is the same whichever way up the picture is drawn
    // or however it is filtered.
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {200, 40, 9, 255});
    mediatest::writeBytes(dir + "solid.png", mediatest::makePng(4, 4, px));
    Texture2D* t = TextureCache::getInstance()->addImage(dir + "solid.png");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->holdsPixels());
    EXPECT_EQ(drawnOnce(t), (Color4B{200, 40, 9, 255}));
    EXPECT_FALSE(t->holdsPixels()) << "the device's copy is the one kept";
    // A second device (the first one is gone) gets the pixels read again.
    EXPECT_EQ(drawnOnce(t), (Color4B{200, 40, 9, 255}));
    // The pixels can be asked for even after an upload has let them go.
    EXPECT_EQ(t->getPixels(), px);

    // Pictures made in memory have nowhere to be read again from: they keep theirs.
    RefPtr<Texture2D> made = Texture2D::createWithPixels(4, 4, px);
    EXPECT_EQ(drawnOnce(made.get()), (Color4B{200, 40, 9, 255}));
    EXPECT_TRUE(made->holdsPixels());

    // A file gone since: nothing to draw, one message, no crash.
    drawnOnce(t);
    std::filesystem::remove(dir + "solid.png");
    testing::internal::CaptureStderr();
    EXPECT_EQ(drawnOnce(t), (Color4B{0, 0, 0, 255}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("solid.png"), std::string::npos) << err;
}

// The start-up unpacks its packed pictures side by side: each good one is kept
// just as addImage keeps it; a bad, missing or plain picture is left to
// addImage, which says why (the preload itself says nothing).
TEST_F(TextureCacheTest, PreloadKeepsThePackedPicturesAddImageWouldAndLeavesTheRestToIt) {
    TextureCache* cache = TextureCache::getInstance();
    std::vector<std::string> paths;
    std::vector<std::vector<uint8_t>> pixels;
    // Sizes run from 3 by 2 to 11 by 10, all different, so a picture stored under another one's
    // path would show.
    for (int i = 0; i < 9; ++i) {
        pixels.push_back(mediatest::pattern(3 + i, 2 + i));
        paths.push_back(dir + "p" + std::to_string(i) + ".pvr.ccz");
        mediatest::writeBytes(paths.back(), packData(PackedKind::Picture, 3 + i, 2 + i, pixels.back(),
                                                     TextureKey::current(), uint64_t(i)));
    }
    auto flipped = packData(PackedKind::Picture, 4, 4, mediatest::pattern(4, 4), TextureKey::current(), 1);
    // A changed byte near the end damages the packed data and leaves the start of the file as it
    // was.
    flipped[flipped.size() - 5] ^= 0x20;
    mediatest::writeBytes(dir + "flipped.pvr.ccz", flipped);
    mediatest::writeBytes(dir + "plain.png", mediatest::makePng(2, 2, mediatest::pattern(2, 2)));
    const std::vector<std::string> others = {dir + "flipped.pvr.ccz", dir + "plain.png", dir + "missing.pvr.ccz"};

    std::vector<std::string> asked = paths;
    asked.insert(asked.end(), others.begin(), others.end());
    asked.push_back(paths[0]);   // twice: unpacked once
    {
        // The block ends this capture before the later one begins.
        testkit::LogCapture log;
        cache->preloadPackedImages(asked);
        EXPECT_EQ(log.text(), "");
    }
    // Nine entries: the repeated path and the three others add none.
    EXPECT_EQ(cache->getTextureCount(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        Texture2D* kept = cache->getTextureForKey(paths[i]);
        ASSERT_TRUE(kept) << paths[i];
        EXPECT_EQ(cache->addImage(paths[i]), kept) << "addImage finds it";
        // Results must stay with their own paths, in whatever order the unpacking finishes.
        EXPECT_EQ(kept->getPixels(), pixels[i]) << paths[i];
        EXPECT_EQ(kept->getPath(), paths[i]);
    }
    // The preload passed over these files silently. Asking for them one by one now gives the
    // damaged one its message and loads the plain PNG.
    testkit::LogCapture log;
    EXPECT_EQ(cache->addImage(dir + "flipped.pvr.ccz"), nullptr);
    EXPECT_NE(log.text().find("flipped.pvr.ccz: damaged"), std::string::npos) << log.text();
    EXPECT_NE(cache->addImage(dir + "plain.png"), nullptr);
}
