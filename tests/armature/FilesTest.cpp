// Registering armatures from their three files, good and bad.
#include <gtest/gtest.h>

#include <algorithm>

#include "ArmatureTestKit.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PackedTexture.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureKey.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"

using namespace engine;
using armtest::TempDir;

namespace {

// Registers an armature from a picture, a sprite sheet and an XML file, then creates it by name
// and moves it. The helpers write a matching trio into a temporary folder, and each test uses it
// as it is, swaps the picture for a packed one, or spoils one file. Registration goes through two
// global caches that are emptied before each test, so a name left by one test cannot help another.
// The spoiled cases check that the message names the file and that nothing stays registered.
std::string sheetText(const std::string& textureName) {
    // Builds one sheet entry from a name, a rectangle and a source size. Offset and rotation are
    // fixed, as neither frame needs them.
    auto frame = [](const char* name, const char* rect, const char* size) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>" + size + "</string></dict>";
    };
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)") +
           frame("hero/body.png", "{{0,0},{20,30}}", "{20,30}") + frame("hero/hit.png", "{{20,0},{10,10}}", "{10,10}") +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           textureName + "</string><key>size</key><string>{32,32}</string></dict></dict></plist>";
}

// The body rests at y 15 and its key at frame 2 puts it at 17, so a test can tell a playing
// armature from an idle one. Both frame names must match the sheet.
const char* kHeroXml = R"(<armature name="hero_t" version="1">
  <bone name="body" y="15"><display frame="hero/body.png"/></bone>
  <bone name="c1" parent="body"><display frame="hero/hit.png"/></bone>
  <movement name="run" duration="4"><track bone="body"><key frame="0"/><key frame="2" y="17"/></track></movement>
</armature>)";

std::vector<uint8_t> pixels() {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        // Red changes from pixel to pixel and wraps at a byte: offset 4 gives 28, and offset 40
        // gives 280, which is stored as 24.
        px[i] = uint8_t(i * 7);
        // Green is the same everywhere, so a test can check it on any pixel.
        px[i + 1] = 100;
        px[i + 2] = 200;
        px[i + 3] = 255;
    }
    return px;
}

// A content folder with a PNG sheet; a test may overwrite any file.
struct HeroFiles {
    // Must stay the first member, because the three paths below are built from it and members are
    // set up in the order they are declared.
    TempDir dir;
    std::string png = dir.file("hero_t.png"), plist = dir.file("hero_t.plist"), xml = dir.file("hero_t.xml");
    HeroFiles() {
        // EXPECT is used because ASSERT returns from its function, which a constructor does not
        // allow.
        EXPECT_TRUE(Image::savePNG(png, 32, 32, pixels()));
        dir.write("hero_t.plist", sheetText("hero_t.png"));
        dir.write("hero_t.xml", kHeroXml);
    }
};

class ArmatureFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both caches are shared by the whole process, so they are emptied before a test puts its
        // own files in.
        ArmatureDataManager::getInstance()->removeAll();
        SpriteFrameCache::getInstance()->removeAll();
    }
    void TearDown() override { ArmatureDataManager::getInstance()->removeAll(); }
};

TEST_F(ArmatureFilesTest, RegistersFromPngSheetAndCreatesByName) {
    HeroFiles f;
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(f.png, f.plist, f.xml));
    // Registering the armature also loads its sheet, so the caller does not have to add the sheet
    // first.
    EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(f.plist));
    RefPtr<Armature> a = Armature::create("hero_t");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getArmatureName(), "hero_t");
    EXPECT_TRUE(a->getBone("c1")->hasDisplay());
    EXPECT_TRUE(a->getAnimation()->play("run"));
    // Registering the same file again is harmless; two armatures animate apart.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(f.png, f.plist, f.xml));
    RefPtr<Armature> b = Armature::create("hero_t");
    ASSERT_TRUE(b);
    // Two steps of a sixtieth of a second bring the movement to frame 2, where the key sets y to
    // 17.
    a->update(1.0f / 60);
    a->update(1.0f / 60);
    EXPECT_FLOAT_EQ(a->getBone("body")->getPose().y, 17.0f);
    // The second armature was never played or updated, so it keeps its setup value. The shared
    // data was not changed by the first.
    EXPECT_FLOAT_EQ(b->getBone("body")->getPose().y, 15.0f);
}

TEST_F(ArmatureFilesTest, RegistersFromPackedTexture) {
    HeroFiles f;
    // The same pixels as the PNG are packed, so the checks at the end can compare against known
    // values.
    std::vector<uint8_t> packed = packData(PackedKind::Picture, 32, 32, pixels(), TextureKey::current(), 42);
    ASSERT_FALSE(packed.empty());
    std::string ccz = f.dir.file("hero_t.pvr.ccz");
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(packed, ccz));
    // The sheet names its own texture, so it has to be rewritten to point at the packed file.
    f.dir.write("hero_t.plist", sheetText("hero_t.pvr.ccz"));
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(ccz, f.plist, f.xml));
    RefPtr<Armature> a = Armature::create("hero_t");
    ASSERT_TRUE(a);
    SpriteFrame* body = a->getBone("body")->getDisplayFrame();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getTexture()->getPixelsWide(), 32);
    // Byte 1 is the green of the first pixel. Getting 100 back shows the pixels came through
    // packing and unpacking.
    EXPECT_EQ(body->getTexture()->getPixels()[1], 100);
}

// Creating by an unregistered name gives null and a message that quotes the name.
TEST_F(ArmatureFilesTest, UnknownNameCreatesNothing) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"nobody\""), std::string::npos) << log;
}

// One way of spoiling the files, with the path and the words the message must then contain.
struct BadFiles {
    const char* label;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*spoil)(HeroFiles&);
    const char* fileInMessage;   // "xml", "plist" or "png": which path the message names
    const char* reason;
};

// Takes over the cache clearing of the base fixture, so each spoiled case also starts with nothing
// registered.
class ArmatureFilesRejects : public ArmatureFilesTest, public ::testing::WithParamInterface<BadFiles> {};

TEST_P(ArmatureFilesRejects, WithOneMessageNamingTheFile) {
    const BadFiles& c = GetParam();
    HeroFiles f;
    // The files are written whole and then spoiled, so each case differs from a good trio in one
    // file only.
    c.spoil(f);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(f.png, f.plist, f.xml));
    std::string log = testing::internal::GetCapturedStderr();
    // Any value other than "xml" or "plist" is taken to mean the picture.
    std::string file = std::string(c.fileInMessage) == "xml" ? f.xml : std::string(c.fileInMessage) == "plist" ? f.plist : f.png;
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    // The single-message rule is checked only where the XML is at fault; the other cases only look
    // for the path and reason.
    if (std::string(c.fileInMessage) == "xml") {
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // A sheet loaded only for this armature is let go again.
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(f.plist));
    }
    // A refused armature must leave no half-registered data behind under its name.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("hero_t"), nullptr);
    EXPECT_EQ(Armature::create("hero_t"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArmatureFilesRejects,
    ::testing::Values(
        BadFiles{"missing_xml", [](HeroFiles& f) { std::filesystem::remove(f.xml); }, "xml", "not found"},
        BadFiles{"missing_plist", [](HeroFiles& f) { std::filesystem::remove(f.plist); }, "plist", "not found"},
        BadFiles{"missing_texture", [](HeroFiles& f) { std::filesystem::remove(f.png); }, "png", "not found"},
        BadFiles{"malformed_xml", [](HeroFiles& f) { f.dir.write("hero_t.xml", "<armature name=\"x\"><bone"); },
                 "xml", "malformed XML"},
        BadFiles{"unknown_frame",
                 [](HeroFiles& f) {
                     // The XML is well formed, but the sheet holds only the body and hit frames.
                     f.dir.write("hero_t.xml",
                                 R"(<armature name="hero_t"><bone name="b"><display frame="hero/ghost.png"/></bone></armature>)");
                 },
                 "xml", "hero/ghost.png"},
        BadFiles{"parent_missing",
                 [](HeroFiles& f) {
                     // The bone names a parent that is not declared anywhere in the file.
                     f.dir.write("hero_t.xml", R"(<armature name="hero_t"><bone name="b" parent="a"/></armature>)");
                 },
                 "xml", "parent \"a\" not found"},
        BadFiles{"absurd_duration",
                 [](HeroFiles& f) {
                     // The number itself can be read but is far too long for a movement, so the
                     // message must name the attribute.
                     f.dir.write("hero_t.xml",
                                 R"(<armature name="hero_t"><movement name="m" duration="1e9"/></armature>)");
                 },
                 "xml", "duration"},
        BadFiles{"garbage_texture", [](HeroFiles& f) { f.dir.write("hero_t.png", "not a picture"); }, "png", ""}),
    [](const ::testing::TestParamInfo<BadFiles>& tp) { return std::string(tp.param.label); });

}  // namespace
