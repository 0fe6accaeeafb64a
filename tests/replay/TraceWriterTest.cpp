// The per-frame trace in-process: the float form, the screen and overlay
// names, and the fields of one frame's object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/TraceWriter.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/TraceNamed.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "kit/TestKit.h"
#include "world/LevelLists.h"

namespace fs = std::filesystem;

// Stand-ins for the screens and overlays, as the game's classes name themselves.
class ReplayTestScreen : public engine::Layer, public TraceNamed {
public:
    explicit ReplayTestScreen(const char* name, bool overlay = false) : name_(name), overlay_(overlay) {}
    static engine::RefPtr<ReplayTestScreen> create(const char* name, bool overlay = false) {
        engine::RefPtr<ReplayTestScreen> l(new ReplayTestScreen(name, overlay));
        return l->init() ? l : nullptr;
    }
    const char* traceName() const override { return name_; }
    bool isTraceOverlay() const override { return overlay_; }

private:
    // Only the pointer is kept, so the name must outlive the layer, as the string literals in
    // these tests do.
    const char* name_;
    bool overlay_;
};

// A screen that does not name itself yet.
class ReplayTestPlainScreen : public engine::Layer {
public:
    // Without TraceNamed the trace has to find a name by other means. One row below expects this
    // class name, so renaming the class means changing that row.
    static engine::RefPtr<ReplayTestPlainScreen> create() {
        engine::RefPtr<ReplayTestPlainScreen> l(new ReplayTestPlainScreen());
        return l->init() ? l : nullptr;
    }
};

namespace {

using engine::RefPtr;

TEST(TraceWriter, FloatsReadBackToTheSameFloat) {
    // The list covers the largest float, the smallest normal and subnormal ones, and values that
    // need many digits. 16777216 is 2^24, above which floats are two apart. nextafter(1, 2) is
    // about 1.00000012, so a form with six decimals would read back as 1.
    const float values[] = {0.0f,
                            -43.2f,
                            0.1f,
                            1000.0f,
                            -1.0f,
                            1.0f / 3.0f,
                            16777216.0f,
                            3.4028235e38f,
                            1e-7f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            123456.79f,
                            std::nextafter(1.0f, 2.0f)};
    for (float v : values) {
        const std::string text = TraceWriter::formatFloat(v);
        char* end = nullptr;
        const float back = std::strtof(text.c_str(), &end);
        // strtof stops at the first character it cannot use, so finding the terminator here shows
        // that the whole text was one number.
        EXPECT_EQ(*end, '\0') << text;
        EXPECT_EQ(back, v) << text;
        // Read as a double, too (how most readers take a JSON number).
        EXPECT_EQ(float(std::strtod(text.c_str(), nullptr)), v) << text;
        // Without a dot or an exponent, 1000 would look like an integer to a JSON reader, and a
        // field could change type from frame to frame.
        EXPECT_NE(text.find_first_of(".e"), std::string::npos) << "a float stays a float: " << text;
    }
    // Short where the float allows it.
    EXPECT_EQ(TraceWriter::formatFloat(-43.2f), "-43.2");
    EXPECT_EQ(TraceWriter::formatFloat(1000.0f), "1000.0");
    EXPECT_EQ(TraceWriter::formatFloat(0.1f), "0.1");
    // JSON has no number for NaN or infinity, so both are written as null.
    EXPECT_EQ(TraceWriter::formatFloat(std::nanf("")), "null");
    EXPECT_EQ(TraceWriter::formatFloat(INFINITY), "null");
}

TEST(TraceWriter, NamesTheTopScreenAndTheOverlaysAboveIt) {
    using Builder = RefPtr<engine::Scene> (*)();
    struct Row {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each scene is
        // built only when its row's turn comes.
        Builder build;
        std::string scene;
        std::vector<std::string> overlays;
    };
    const Row rows[] = {
        {"a screen over the demo level behind it",
         [] {
             // The three children have no z of their own, so the last one added is on top:
             // BeginScene hides the GameScene behind it. The LayerColor between them is an engine
             // node and is not reported.
             auto s = engine::Scene::create();
             s->addChild(ReplayTestScreen::create("GameScene").get());
             s->addChild(engine::LayerColor::create({25, 25, 25, 100}).get());
             s->addChild(ReplayTestScreen::create("BeginScene").get());
             return s;
         },
         "BeginScene", {}},
        {"overlays on the scene and inside the play layer, bottom to top",
         [] {
             auto s = engine::Scene::create();
             auto play = ReplayTestScreen::create("GameScene");
             play->addChild(engine::Sprite::create().get());
             play->addChild(ReplayTestScreen::create("TutorialLayer", true).get());
             s->addChild(play.get());
             s->addChild(ReplayTestScreen::create("PauseLayer", true).get(), 10);
             // Added after PauseLayer but with z 5 against 10, so it lies below it. TutorialLayer
             // sits inside the play layer, under both. The list follows drawing depth, not the
             // order of adding.
             s->addChild(ReplayTestScreen::create("TipLayer", true).get(), 5);
             return s;
         },
         "GameScene", {"TutorialLayer", "TipLayer", "PauseLayer"}},
        {"an overlay below the screen is not above it",
         [] {
             auto s = engine::Scene::create();
             auto demo = ReplayTestScreen::create("GameScene");
             // TipLayer is above its own parent, but the whole demo subtree lies under
             // LevelSelectScene, so it is not reported.
             demo->addChild(ReplayTestScreen::create("TipLayer", true).get());
             s->addChild(demo.get());
             s->addChild(ReplayTestScreen::create("LevelSelectScene").get());
             return s;
         },
         "LevelSelectScene", {}},
        {"a stand-alone overlay is the screen",
         [] {
             auto s = engine::Scene::create();
             s->addChild(engine::LayerColor::create({25, 25, 25, 255}).get());
             // This one is flagged as an overlay, but no screen lies under it, so it becomes the
             // scene and is left out of the overlays.
             s->addChild(ReplayTestScreen::create("StageScene", true).get());
             return s;
         },
         "StageScene", {}},
        {"a screen without a name of its own goes by its class",
         [] {
             auto s = engine::Scene::create();
             s->addChild(engine::LayerColor::create({25, 25, 25, 255}).get());
             s->addChild(ReplayTestPlainScreen::create().get());
             return s;
         },
         "ReplayTestPlainScreen", {}},
        {"or by its node name when it has one",
         [] {
             auto s = engine::Scene::create();
             auto l = ReplayTestPlainScreen::create();
             l->setName("PreScene");
             s->addChild(l.get());
             return s;
         },
         "PreScene", {}},
        {"a scene of engine nodes only is the scene's class",
         [] {
             // With no layer to name, the last resort is the scene's own class, written without
             // its namespace.
             auto s = engine::Scene::create();
             s->addChild(engine::Sprite::create().get());
             return s;
         },
         "Scene", {}},
    };
    for (const Row& r : rows) {
        // screensOf gets a bare pointer, so this reference keeps the scene alive during the call.
        RefPtr<engine::Scene> scene = r.build();
        TraceWriter::Screens got = TraceWriter::screensOf(scene.get());
        EXPECT_EQ(got.scene, r.scene) << r.what;
        EXPECT_EQ(got.overlays, r.overlays) << r.what;
    }
    EXPECT_EQ(TraceWriter::screensOf(nullptr).scene, "");
}

class TraceFrameTest : public ::testing::Test {
protected:
    // An earlier test may have left a store open, so it is closed before a new one is opened in
    // this test's folder, and only then are the data singletons reset. If the ASSERT fails, the
    // test body is not run, but TearDown still is.
    void SetUp() override {
        dir_ = testkit::testDir("brolt-trace");
        engine::UserDefault::getInstance()->close();
        ASSERT_TRUE(engine::UserDefault::getInstance()->open((dir_ / "store.sqlite").string()));
        engine::Director::getInstance()->resetForTests();
        GameTuning::resetForTests();
        LevelLists::resetForTests();
        DataStub::resetInstanceForTests();
    }
    void TearDown() override {
        engine::Director::getInstance()->resetForTests();
        GameTuning::resetForTests();
        LevelLists::resetForTests();
        DataStub::resetInstanceForTests();
        // The store is closed before its folder is deleted, so no database file is removed while
        // it is open.
        engine::UserDefault::getInstance()->close();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(TraceFrameTest, OneLineOfJsonPerFrameWithTheFramesNotes) {
    DataStub* data = DataStub::getInstance();
    data->initCoinNum();
    data->initBulletNum();
    data->initBloodNum();
    // Comes after initCoinNum, so that the starting value does not replace the 42.
    data->setCoinNum(42);
    data->timeLeft = 97;
    data->levelGemFound = {true, false, true};
    data->paused = true;
    auto scene = engine::Scene::create();
    scene->addChild(ReplayTestScreen::create("ConScene").get());
    engine::Director::getInstance()->runWithScene(scene.get());

    const std::string path = (dir_ / "trace.jsonl").string();
    {
        std::string error;
        // The writer lives only in this block, so it is gone before the file is read and before
        // the late note is made.
        auto trace = TraceWriter::open(path, &error);
        ASSERT_TRUE(trace) << error;
        trace::note("sound:Coin");
        trace::note("event:Level|Result|Won");
        // writeFrame is given only the frame number; the screen comes from the running scene and
        // the counters from DataStub, so both are set up first. The two notes go out with this
        // frame.
        trace->writeFrame(1);
        trace->writeFrame(2);
    }
    trace::note("dropped: the trace is closed");
    // Nothing is kept once the trace is closed, so notes made without a writer cannot pile up or
    // slip into a later trace.
    EXPECT_TRUE(trace::take().empty());

    const std::vector<std::string> lines = testkit::linesOf(testkit::readFile(path));
    ASSERT_EQ(lines.size(), 2u);
    rapidjson::Document first;
    first.Parse(lines[0].c_str());
    // ASSERT and not EXPECT, because looking up fields in a document that failed to parse would
    // trip rapidjson's own assertions.
    ASSERT_FALSE(first.HasParseError()) << lines[0];
    EXPECT_EQ(first["frame"].GetInt(), 1);
    EXPECT_STREQ(first["scene"].GetString(), "ConScene");
    // Having no overlays gives an empty list, while hero and camera are left out altogether when
    // there is no play scene.
    EXPECT_TRUE(first["overlays"].IsArray());
    EXPECT_EQ(first["overlays"].Size(), 0u);
    EXPECT_EQ(first["level"].GetInt(), data->currentLevelNum);
    EXPECT_TRUE(first["paused"].GetBool());
    // No play scene: no hero, no camera.
    EXPECT_FALSE(first.HasMember("hero"));
    EXPECT_FALSE(first.HasMember("camera"));
    EXPECT_EQ(first["counters"]["coins"].GetInt(), 42);
    // The test sets neither bullets nor lives after the init calls, so 3 and 2 are starting
    // values; if those change, these lines must follow.
    EXPECT_EQ(first["counters"]["bullets"].GetInt(), 3);
    EXPECT_EQ(first["counters"]["lives"].GetInt(), 2);
    EXPECT_EQ(first["counters"]["time"].GetInt(), 97);
    ASSERT_EQ(first["gems"].Size(), 3u);
    EXPECT_TRUE(first["gems"][0].GetBool());
    EXPECT_FALSE(first["gems"][1].GetBool());
    EXPECT_TRUE(first["gems"][2].GetBool());
    EXPECT_EQ(first["actors"].GetUint(), 0u);
    ASSERT_EQ(first["events"].Size(), 2u);
    EXPECT_STREQ(first["events"][0].GetString(), "sound:Coin");
    EXPECT_STREQ(first["events"][1].GetString(), "event:Level|Result|Won");

    rapidjson::Document second;
    second.Parse(lines[1].c_str());
    ASSERT_FALSE(second.HasParseError()) << lines[1];
    EXPECT_EQ(second["frame"].GetInt(), 2);
    EXPECT_EQ(second["events"].Size(), 0u) << "each note goes out once";

    // The order of the fields is fixed, for people reading traces.
    const std::vector<std::string> order = {"frame", "scene", "overlays", "level", "paused",
                                            "counters", "gems", "actors", "events"};
    std::vector<std::string> keys;
    // rapidjson keeps members in the order of the text, so this walk gives the written order.
    for (auto it = first.MemberBegin(); it != first.MemberEnd(); ++it) keys.push_back(it->name.GetString());
    EXPECT_EQ(keys, order);
}

TEST_F(TraceFrameTest, AnUnwritableTraceIsNamed) {
    std::string error;
    // Missing parent folders are not created: open returns nothing and puts the path in the error.
    EXPECT_FALSE(TraceWriter::open((dir_ / "no" / "such" / "folder" / "t.jsonl").string(), &error));
    EXPECT_NE(error.find("t.jsonl"), std::string::npos) << error;
}

}  // namespace
