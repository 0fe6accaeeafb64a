/*
 * Feeds small property-list sheets to the SpriteFrameCache singleton and checks the frames, the
 * messages on stderr and what stays registered afterwards. The helpers build the XML from strings,
 * and the fixture writes a 64x64 picture and a good sheet into a scratch folder before each test.
 * Sheets loaded by file find their texture through the name in their metadata, while sheets loaded
 * from text are given the texture directly. Both caches are shared by the whole process, so SetUp
 * empties them before a test relies on what is or isn't there.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

// Inserts name and body as they are, without XML escaping, so callers have to pass text that is
// already valid inside an element.
std::string frameXml(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>\n";
}

// Wraps ready-made frame entries in a complete sheet. The texture name is a parameter so that
// tests can point an otherwise good sheet at a missing or forbidden file.
std::string sheetXml(const std::string& frames, const std::string& texture = "images.png") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>frames</key><dict>\n" + frames + "</dict>\n"
           "<key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" + texture + "</string>"
           "<key>size</key><string>{64,64}</string></dict>\n</dict></plist>\n";
}

// Three frames that fit the 64x64 picture; the widest ends at x = 20 + 30 = 50 and the lowest at y
// = 40 + 8 = 48. The second has spaces between its numbers, which the parser has to accept, and
// the third leaves out the optional fields to exercise their defaults.
const std::string kFrames =
    frameXml("hero/a.png", "<key>frame</key><string>{{2,2},{10,20}}</string>"
                           "<key>offset</key><string>{1,-2}</string><key>rotated</key><false/>"
                           "<key>sourceSize</key><string>{14,24}</string>") +
    frameXml("hero/b.png", "<key>frame</key><string>{{20, 2}, {30, 12}}</string>"
                           "<key>offset</key><string>{0.5,0}</string><key>rotated</key><true/>"
                           "<key>sourceSize</key><string>{12,30}</string>") +
    frameXml("c.png", "<key>frame</key><string>{{0,40},{8,8}}</string>");

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = mediatest::scratchDir("sheet");
        mediatest::writeBytes(dir + "images.png", mediatest::makePng(64, 64, mediatest::pattern(64, 64)));
        mediatest::writeText(dir + "images.plist", sheetXml(kFrames));
        cache()->removeAll();
        TextureCache::getInstance()->removeAllTextures();
    }
    // Drops the frames only; the textures go in the next SetUp.
    void TearDown() override { cache()->removeAll(); }
    static SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
    std::string dir;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, LoadsFramesWithRectOffsetRotationAndSourceSize) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(dir + "images.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(dir + "images.plist"));
    // Looks the texture up without loading it, so a result here shows that loading the sheet put
    // it into the cache.
    Texture2D* texture = TextureCache::getInstance()->getTextureForKey(dir + "images.png");
    ASSERT_TRUE(texture) << "texture found beside the sheet";

    SpriteFrame* a = cache()->getSpriteFrameByName("hero/a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getTexture(), texture);
    EXPECT_EQ(a->getRect(), RectF(2, 2, 10, 20));
    EXPECT_EQ(a->getOffset(), Vec2f(1, -2));
    EXPECT_FALSE(a->isRotated());
    EXPECT_EQ(a->getOriginalSize(), SizeF(14, 24));

    SpriteFrame* b = cache()->getSpriteFrameByName("hero/b.png");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isRotated());
    // For a rotated frame the rectangle is 30 wide and 12 high, while the original size below is
    // 12 by 30: the rectangle is measured as the picture lies in the texture, the size as it is
    // shown upright.
    EXPECT_EQ(b->getRect(), RectF(20, 2, 30, 12));   // the footprint in the texture
    EXPECT_EQ(b->getOffset(), Vec2f(0.5f, 0));
    EXPECT_EQ(b->getOriginalSize(), SizeF(12, 30));

    SpriteFrame* c = cache()->getSpriteFrameByName("c.png");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getOffset(), Vec2f(0, 0));
    EXPECT_EQ(c->getOriginalSize(), SizeF(8, 8));   // untrimmed when no source size is given

    // Loading again keeps the frames it has.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(dir + "images.plist"));
    // Compares pointers, not values: a frame handed out earlier must stay the same object after a
    // second load.
    EXPECT_EQ(cache()->getSpriteFrameByName("hero/a.png"), a);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesOnlyItsOwnFrames) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(dir + "images.plist"));
    // The RefPtr keeps this frame alive independently of the cache, so comparing with its address
    // at the end is valid whatever the removal does.
    RefPtr<SpriteFrame> own = SpriteFrame::create(TextureCache::getInstance()->addImage(dir + "images.png"),
                                                  RectF(0, 0, 4, 4));
    cache()->addSpriteFrame(own, "c.png");   // takes the name over

    cache()->removeSpriteFramesFromFile(dir + "images.plist");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(dir + "images.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("hero/a.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("hero/b.png"), nullptr);
    // The sheet did bring a c.png, but the name now belongs to another frame. Removal therefore
    // has to go by who owns the entry, not just by the names in the sheet.
    EXPECT_EQ(cache()->getSpriteFrameByName("c.png"), own.get());
}

TEST_F(SpriteFrameCacheTest, MissingTextureFailsAndAddsNothing) {
    // The frames themselves are good, so the missing texture is the only reason to refuse this
    // sheet.
    mediatest::writeText(dir + "lost.plist", sheetXml(kFrames, "nowhere.pvr.ccz"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cache()->addSpriteFramesWithFile(dir + "lost.plist"));
    // Ends the capture begun above. The two calls have to stay paired, as googletest allows one
    // stderr capture at a time.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("nowhere.pvr.ccz"), std::string::npos) << err;
    EXPECT_NE(err.find("lost.plist"), std::string::npos) << err;
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(dir + "lost.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("hero/a.png"), nullptr);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(cache()->addSpriteFramesWithFile(dir + "no-such.plist"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such.plist"), std::string::npos);
}

// Every bad sheet: false, one message naming the sheet, no frame added.
TEST_F(SpriteFrameCacheTest, MalformedSheetsAreRefusedWhole) {
    // This valid entry is placed before the bad one in most sheets below. If frames were
    // registered while parsing, ok.png would be left behind after the failure.
    const std::string good = frameXml("ok.png", "<key>frame</key><string>{{0,0},{4,4}}</string>");
    struct Case {
        const char* name;
        std::string xml;
        const char* reason;
    };
    // Each reason is a fragment the message must contain. The cut at 120 characters falls inside
    // the first key of ok.png, with its parent elements still open. The values nan and 1e30 are
    // expected to fail as a bad "frame" field, whereas {60,0},{8,8} is well formed and fails
    // because 60 + 8 = 68 passes the texture's 64.
    const Case cases[] = {
        {"not xml", "this is not a plist", "malformed XML"},
        {"cut short", sheetXml(good).substr(0, 120), "malformed XML"},
        {"unclosed tag", "<plist><dict><key>frames</key><dict></plist>", "malformed XML"},
        {"wrong root", "<dict><key>frames</key><dict/></dict>", "no <plist><dict>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\""},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>", "no \"frames\""},
        {"no rect", sheetXml(good + frameXml("x.png", "<key>offset</key><string>{0,0}</string>")), "\"frame\""},
        {"three numbers", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{0,0},{4}}</string>")), "\"frame\""},
        {"five numbers", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{0,0},{4,4,4}}</string>")), "\"frame\""},
        {"letters", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{a,0},{4,4}}</string>")), "\"frame\""},
        {"not a number", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{nan,0},{4,4}}</string>")), "\"frame\""},
        {"huge", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{1e30,0},{4,4}}</string>")), "\"frame\""},
        {"negative", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{0,0},{-4,4}}</string>")), "negative"},
        {"outside texture", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{60,0},{8,8}}</string>")), "outside"},
        {"bad offset", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{1}</string>")), "offset"},
        {"bad rotated", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{0,0},{4,4}}</string><key>rotated</key><string>yes</string>")), "rotated"},
        {"bad source size", sheetXml(good + frameXml("x.png", "<key>frame</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{-1,4}</string>")), "sourceSize"},
        {"empty name", sheetXml(good + frameXml("", "<key>frame</key><string>{{0,0},{4,4}}</string>")), "empty name"},
        {"value missing", sheetXml(good + "<key>x.png</key>"), "no value"},
    };
    Texture2D* texture = TextureCache::getInstance()->addImage(dir + "images.png");
    ASSERT_TRUE(texture);
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cache()->addSpriteFramesWithData(c.xml, texture, "bad.plist")) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        // Exactly one line break means one message: neither silence nor a second complaint from a
        // later step.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        EXPECT_NE(err.find("bad.plist"), std::string::npos) << c.name;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(cache()->getSpriteFrameByName("ok.png"), nullptr) << c.name;
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("bad.plist")) << c.name;
    }
    // The good part alone loads.
    EXPECT_TRUE(cache()->addSpriteFramesWithData(sheetXml(good), texture, "good.plist"));
    EXPECT_TRUE(cache()->getSpriteFrameByName("ok.png"));
}

TEST_F(SpriteFrameCacheTest, TextureNameMustStayBesideTheSheet) {
    // The last name starts in a subfolder and still climbs out of the sheet's folder, so looking
    // at the first characters alone would let it through.
    for (const char* texture : {"../images.png", "/etc/images.png", "", "a/../../images.png"}) {
        mediatest::writeText(dir + "escape.plist", sheetXml(kFrames, texture));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(dir + "escape.plist")) << texture;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("escape.plist"), std::string::npos) << err;
        EXPECT_NE(err.find("textureFileName"), std::string::npos) << err;
    }
    // Folders below the sheet are allowed; only leaving its folder is refused.
    std::filesystem::create_directories(dir + "sub");
    mediatest::writeBytes(dir + "sub/pic.png", mediatest::makePng(64, 64, mediatest::pattern(64, 64)));
    mediatest::writeText(dir + "nested.plist", sheetXml(kFrames, "sub/pic.png"));
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(dir + "nested.plist"));
}

TEST_F(SpriteFrameCacheTest, FrameFromAPlainPictureCoversIt) {
    // Unequal sides, so swapping width and height would show.
    mediatest::writeBytes(dir + "plain.png", mediatest::makePng(7, 5, mediatest::pattern(7, 5)));
    RefPtr<SpriteFrame> f = SpriteFrameCache::createSpriteFrameFromFile(dir + "plain.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getRect(), RectF(0, 0, 7, 5));
    EXPECT_EQ(f->getOriginalSize(), SizeF(7, 5));
    EXPECT_FALSE(f->isRotated());
    // The frame shares the texture cached under the path instead of holding a second copy.
    EXPECT_EQ(f->getTexture(), TextureCache::getInstance()->addImage(dir + "plain.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName(dir + "plain.png"), nullptr);   // not registered

    // Captured only to keep the expected complaint out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SpriteFrameCache::createSpriteFrameFromFile(dir + "absent.png"));
    testing::internal::GetCapturedStderr();
}
