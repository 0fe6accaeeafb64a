// The input script: good lines, every kind of bad line with its line number,
// formatting back, frame order, and touch points that survive the trip from
// world units to the script and back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "kit/TestKit.h"

using engine::KeyCode;
using engine::Vec2f;
using Kind = InputEvent::Kind;

namespace {

// Only the fields of a key line are set; touchId and at keep their InputEvent defaults, so this
// equals a parsed event as long as the parser leaves those two alone.
InputEvent key(long frame, Kind kind, KeyCode code) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.key = code;
    return e;
}

// x and y are script coordinates, counted from the corner of the visible area, not world units.
InputEvent touch(long frame, Kind kind, int id, float x, float y) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.touchId = id;
    e.at = Vec2f(x, y);
    return e;
}

TEST(InputScript, ReadsEveryKindOfEvent) {
    struct Row {
        const char* line;
        InputEvent expected;
    };
    // Letter case picks the key: 'a' is LowerA and 'A' is A. Numbers may have an exponent, so 1e2
    // is 100, and 0.1 must round to the very float 0.1f. The last row is the highest frame
    // accepted; the table of bad lines holds the next number up.
    const Row rows[] = {
        {"1 key down left", key(1, Kind::KeyDown, KeyCode::Left)},
        {"2 key up right", key(2, Kind::KeyUp, KeyCode::Right)},
        {"0 key down up", key(0, Kind::KeyDown, KeyCode::Up)},
        {"3 key down down", key(3, Kind::KeyDown, KeyCode::Down)},
        {"4 key down space", key(4, Kind::KeyDown, KeyCode::Space)},
        {"5 key up shift", key(5, Kind::KeyUp, KeyCode::Shift)},
        {"6 key down escape", key(6, Kind::KeyDown, KeyCode::Escape)},
        {"7 key down a", key(7, Kind::KeyDown, KeyCode::LowerA)},
        {"7 key down A", key(7, Kind::KeyDown, KeyCode::A)},
        {"8 key up z", key(8, Kind::KeyUp, KeyCode::LowerZ)},
        {"8 key up K", key(8, Kind::KeyUp, KeyCode::K)},
        {"10 touch began 0 100 200", touch(10, Kind::TouchBegan, 0, 100, 200)},
        {"11 touch moved 3 100.5 -2.25", touch(11, Kind::TouchMoved, 3, 100.5f, -2.25f)},
        {"12 touch ended 1 1e2 0.1", touch(12, Kind::TouchEnded, 1, 100, 0.1f)},
        {"13 touch cancelled 2 0 0", touch(13, Kind::TouchCancelled, 2, 0, 0)},
        {"  14\tkey  down\t left  ", key(14, Kind::KeyDown, KeyCode::Left)},
        {"15 key down right # walk on", key(15, Kind::KeyDown, KeyCode::Right)},
        {"1000000000 key up left", key(1000000000, Kind::KeyUp, KeyCode::Left)},
    };
    for (const Row& r : rows) {
        std::string reason;
        std::optional<InputEvent> e = InputScript::parseLine(r.line, &reason);
        ASSERT_TRUE(e) << r.line << ": " << reason;
        EXPECT_EQ(*e, r.expected) << r.line;
        // And the written form reads back to the same event.
        std::optional<InputEvent> again = InputScript::parseLine(InputScript::formatLine(*e), &reason);
        ASSERT_TRUE(again) << InputScript::formatLine(*e);
        // Events are compared and not texts, because blanks, a trailing comment or a spelling such
        // as 1e2 need not come back as they were.
        EXPECT_EQ(*again, *e) << InputScript::formatLine(*e);
    }
}

TEST(InputScript, EveryBadLineIsNamedWithItsNumber) {
    struct Row {
        const char* line;
        const char* says;   // a piece of the message
    };
    // Several rows sit just past a limit: 1000000001 is one over the largest frame, the 20-digit
    // frame does not fit in 64 bits, and 1e99 is beyond the largest float, about 3.4e38. nan and
    // inf are refused although the C library's number readers accept them.
    const Row rows[] = {
        {"x key down left", "the frame 'x'"},
        {"-1 key down left", "the frame '-1'"},
        {"+1 key down left", "the frame '+1'"},
        {"1.5 key down left", "the frame '1.5'"},
        {"1000000001 key down left", "the frame '1000000001'"},
        {"99999999999999999999 key down left", "the frame"},
        {"5", "needs 'key' or 'touch'"},
        {"5 mouse down left", "'mouse' is not key or touch"},
        {"5 key", "FRAME key down|up NAME"},
        {"5 key down", "FRAME key down|up NAME"},
        {"5 key down left right", "FRAME key down|up NAME"},
        {"5 key press left", "'press' is not down or up"},
        {"5 key down ab", "'ab' is not a key name"},
        {"5 key down f25", "'f25' is not a key name"},
        {"5 key down LEFT", "'LEFT' is not a key name"},
        {"5 touch began 0 1", "FRAME touch began|moved|ended|cancelled ID X Y"},
        {"5 touch began 0 1 2 3", "FRAME touch began|moved|ended|cancelled ID X Y"},
        {"5 touch pressed 0 1 2", "'pressed' is not began, moved, ended or cancelled"},
        {"5 touch began -1 1 2", "the touch id '-1'"},
        {"5 touch began x 1 2", "the touch id 'x'"},
        {"5 touch began 1.0 1 2", "the touch id '1.0'"},
        {"5 touch began 0 abc 2", "x 'abc'"},
        {"5 touch began 0 1 2px", "y '2px'"},
        {"5 touch began 0 nan 2", "x 'nan'"},
        {"5 touch began 0 1 inf", "y 'inf'"},
        {"5 touch began 0 1e99 2", "x '1e99'"},
    };
    for (const Row& r : rows) {
        // The bad line comes third, after a comment and a good line.
        const std::string text = std::string("# a script\n1 key down left\n") + r.line + "\n4 key up left\n";
        std::string error;
        std::optional<InputScript> s = InputScript::parse(text, "walk.txt", &error);
        EXPECT_FALSE(s) << r.line;
        EXPECT_EQ(error.rfind("walk.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(r.says), std::string::npos) << r.line << " -> " << error;
        EXPECT_NE(error.find(std::string("'") + r.line + "'"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one message, one line: " << error;
    }
}

TEST(InputScript, SkipsBlanksAndCommentsAndKeepsOrderWithinAFrame) {
    const std::string text =
        "# recorded by hand\r\n"
        "\r\n"
        "   \n"
        "   # indented comment\n"
        "20 key up right\n"
        "3 key down right\r\n"
        "20 touch began 1 5 6\n"
        "3 key down space\n";
    std::string error;
    std::optional<InputScript> s = InputScript::parse(text, "s.txt", &error);
    ASSERT_TRUE(s) << error;
    const std::vector<InputEvent> expected = {
        key(3, Kind::KeyDown, KeyCode::Right), key(3, Kind::KeyDown, KeyCode::Space),
        key(20, Kind::KeyUp, KeyCode::Right), touch(20, Kind::TouchBegan, 1, 5, 6)};
    // The text has frames 20, 3, 20, 3, so the events are put in frame order, and ties must keep
    // their file order: Right before Space, the key before the touch. Otherwise a press and a
    // release in one frame could change places.
    EXPECT_EQ(s->events(), expected);

    // Frame 0 goes with frame 1; each event is handed over once.
    std::optional<InputScript> t = InputScript::parse("0 key down a\n1 key down b\n2 key down c\n", "t", &error);
    ASSERT_TRUE(t);
    // takeUpTo moves past what it returns: up to 1 gives frames 0 and 1, the same call again gives
    // nothing, and up to 5 gives the one event left, at frame 2.
    EXPECT_EQ(t->takeUpTo(1).size(), 2u);
    EXPECT_EQ(t->takeUpTo(1).size(), 0u);
    EXPECT_EQ(t->takeUpTo(5).size(), 1u);
    // Empty text is a valid script without events, so the optional holds a value here.
    EXPECT_TRUE(InputScript::parse("", "empty", &error)->events().empty());
}

TEST(InputScript, MissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/brolt/input.txt", &error));
    EXPECT_NE(error.find("/nonexistent/brolt/input.txt"), std::string::npos) << error;
}

// Only a regular file of a sane size is read: a device, a pipe or a folder is
// refused at once (never read, never blocking), and so is a file over the cap.
TEST(InputScript, WhatIsNotAScriptFileIsRefusedBeforeItIsRead) {
    const std::filesystem::path dir = testkit::testDir("brolt-script");
    const std::string fifo = (dir / "pipe").string();
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a load
    // that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (dir / "huge.txt").string();
    // The temporary stream closes at the end of this statement, before the resize. Its line is a
    // good one, which leaves the size as the ground for refusal.
    std::ofstream(huge) << "1 key down left\n";
    std::filesystem::resize_file(huge, InputScript::kMaxFileBytes + 1);   // sparse: costs no disk
    struct Row {
        std::string path;
        const char* says;
    };
    // /dev/zero has no end, so a read to the end would never finish. The "16 MiB" is written out,
    // so a change to kMaxFileBytes must change it too.
    const Row rows[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {dir.string(), "is a folder"},
        {huge, "larger than 16 MiB"},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_FALSE(InputScript::load(r.path, &error)) << r.path;
        EXPECT_EQ(error.rfind(r.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

// A bad line is named and quoted in part: a huge line or a huge field never
// fills the message.
TEST(InputScript, ALongBadLineIsQuotedInPart) {
    const std::string longField(900, '7');
    // Each row is too long in a different place: a line one byte over kMaxLineBytes, a key name of
    // 200 letters, and a frame of 901 digits.
    const struct {
        std::string line;
        const char* says;
    } rows[] = {
        {std::string(InputScript::kMaxLineBytes + 1, 'x'), "longer than 1024 bytes"},
        {"1 key down " + std::string(200, 'q'), "is not a key name"},
        {longField + "9 key down left", "the frame '7777"},
    };
    for (const auto& r : rows) {
        std::string error;
        EXPECT_FALSE(InputScript::parse("1 key down left\n" + r.line + "\n", "s.txt", &error));
        EXPECT_EQ(error.rfind("s.txt:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
        EXPECT_LT(error.size(), 3 * InputScript::kMaxQuoteBytes + 200) << error;
        // The dots just inside the closing quote show the reader that the text was cut.
        EXPECT_NE(error.find("...'"), std::string::npos) << error;
    }
}

// What the listeners of a scene receive.
class Listening : public engine::Layer {
public:
    static engine::RefPtr<Listening> create() {
        auto l = engine::makeRef<Listening>();
        return l->init() ? l : nullptr;
    }
    // The listeners are tied to this node, and their lambdas hold a bare this, so they must not
    // outlive the layer.
    void onEnter() override {
        Layer::onEnter();
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        auto touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, void*) {
            seen.push_back("began " + std::to_string(t->getId()) + " " + point(t->getLocation()));
            return true;
        };
        touches->onTouchEnded = [this](engine::Touch* t, void*) {
            seen.push_back("ended " + std::to_string(t->getId()) + " " + point(t->getLocation()));
        };
        d->addEventListenerWithSceneGraphPriority(touches.get(), this);
        auto keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, void*) { seen.push_back("press " + engine::keyCodeName(k)); };
        keys->onKeyReleased = [this](KeyCode k, void*) { seen.push_back("release " + engine::keyCodeName(k)); };
        d->addEventListenerWithSceneGraphPriority(keys.get(), this);
    }
    // Rounding keeps tiny float errors out of the compared strings: 97.9999 and 98.0001 both give
    // 98.
    static std::string point(Vec2f p) {
        return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y)));
    }
    std::vector<std::string> seen;
};

TEST(InputScript, TouchesArePlacedFromTheVisibleAreasCorner) {
    auto* director = engine::Director::getInstance();
    director->resetForTests();
    // A 4:3 screen shows 960 x 720 of the 1136 x 720 design, from x = 88.
    director->setFrameSize({1024, 768});
    // NoBorder takes the larger of the scales 1024/1136 = 0.90 and 768/720 = 1.067, so the screen
    // is filled. The visible width is 1024/1.067 = 960, and (1136 - 960) / 2 = 88 is cut off at
    // each side.
    director->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
    ASSERT_FLOAT_EQ(director->getVisibleOrigin().x, 88);
    auto scene = engine::Scene::create();
    auto layer = Listening::create();
    scene->addChild(layer.get());
    // The layer registers its listeners in onEnter, so the scene has to be running before the
    // first dispatch.
    director->runWithScene(scene.get());

    std::string error;
    auto s = InputScript::parse("1 key down d\n1 touch began 2 10 20\n2 touch ended 2 960 720\n2 key up d\n", "t",
                                &error);
    ASSERT_TRUE(s) << error;
    for (long f = 1; f <= 2; ++f)
        for (const InputEvent& e : s->takeUpTo(f)) InputScript::dispatch(e, *director->getEventDispatcher());
    // The corner is added to each script point: 10 + 88 = 98, and 960 + 88 = 1048, the right edge
    // of the visible area. The corner's y is 0, so y is unchanged.
    EXPECT_EQ(layer->seen, (std::vector<std::string>{"press d", "began 2 98,20", "ended 2 1048,720", "release d"}));
    director->resetForTests();
}

TEST(InputScript, RecordedWorldPointsReplayBitForBit) {
    auto* director = engine::Director::getInstance();
    director->resetForTests();
    struct Screen {
        float w, h;
    };
    // Origins of 0, 88 and fractions of a unit.
    for (Screen screen : {Screen{1136, 640}, Screen{1024, 768}, Screen{1000, 563}, Screen{333, 250}}) {
        // The larger scale decides which side is cut. At 1000 x 563 it is the width's, 0.8803, so
        // about 639.57 units of height show and the origin's y is about 0.22. At 1024 x 768 it is
        // the height's, 1.2, and x is about 141.3.
        director->setFrameSize({screen.w, screen.h});
        director->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
        const Vec2f origin = director->getVisibleOrigin();
        // Points a pointer can reach: inside the visible area.
        for (float wx : {0.0f, 88.0f, 88.1f, 100.33333f, 555.55554f, 1047.9999f, 0.1f, 1135.9f}) {
            for (float wy : {0.0f, 0.3f, 319.99997f, 639.5f}) {
                if (wx < origin.x || wy < origin.y) continue;
                const Vec2f world(wx, wy);
                // Taking an origin away and adding it back can land on a neighbouring float, so
                // the checks are exact; EXPECT_FLOAT_EQ would let a few units in the last place
                // pass.
                const Vec2f back = InputScript::toWorld(InputScript::fromWorld(world));
                EXPECT_EQ(back.x, world.x) << screen.w << "x" << screen.h << " x " << wx;
                EXPECT_EQ(back.y, world.y) << screen.w << "x" << screen.h << " y " << wy;
                // And through the text of a recording.
                InputEvent e = touch(1, Kind::TouchMoved, 0, 0, 0);
                // The text must carry enough digits to name the float exactly, which can take nine
                // significant ones.
                e.at = InputScript::fromWorld(world);
                std::string reason;
                auto read = InputScript::parseLine(InputScript::formatLine(e), &reason);
                ASSERT_TRUE(read) << reason;
                EXPECT_EQ(InputScript::toWorld(read->at).x, world.x);
                EXPECT_EQ(InputScript::toWorld(read->at).y, world.y);
            }
        }
    }
    director->resetForTests();
}

}  // namespace
