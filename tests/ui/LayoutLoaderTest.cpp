// Layout files: a good file builds the tree it describes, with the hook seen
// for every node; absent fields take their defaults; missing files, broken
// JSON and fields of the wrong type or range answer nullptr with one message
// that names the file and the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

using engine::LayoutLoader;
using engine::Node;
using engine::RefPtr;
using engine::SizeF;
using engine::Vec2f;
namespace ui = engine::ui;

namespace {

// Tests that need only JSON text go through load; those that need a real file write it into the
// resource folder and call the loader themselves.
class LayoutLoaderTest : public uitest::UiFixture {
protected:
    // Builds from text; answers the node and what was logged.
    RefPtr<Node> load(const std::string& json, std::string* log = nullptr,
                      const LayoutLoader::NodeHook& hook = nullptr) {
        // Googletest allows one stderr capture at a time, so a test must not call load while it
        // has a capture of its own open.
        testing::internal::CaptureStderr();
        // The text is passed in directly, so this name is only the label the loader puts in its
        // messages; the tests search the log for it.
        RefPtr<Node> node = LayoutLoader::createNodeFromString(json, "node/Test.csb", hook);
        std::string err = testing::internal::GetCapturedStderr();
        // The log is replaced, not appended to, so a test that calls load several times sees only
        // the messages of the latest call.
        if (log) *log = err;
        return node;
    }
    // A root Node with one child described by `child`.
    static std::string withChild(const std::string& child) {
        // The text is pasted between the brackets as it stands, so it may hold several objects
        // parted by commas, or something that is no object at all, such as 1.
        return R"({"version": 1, "root": {"type": "Node", "children": [)" + child + "]}}";
    }
};

// The font path goes into the JSON unescaped, so it must not contain quotes or backslashes. It may
// be empty where no font is installed, and the file must still load without a message.
std::string goodLayout(const std::string& font) {
    return R"({
      "version": 1,
      "root": {
        "type": "Node", "name": "root", "size": [1136, 640],
        "children": [
          {"type": "Sprite", "name": "bgSp", "position": [568, 320], "picture": "css_pics/bg.png",
           "zOrder": -1},
          {"type": "Button", "name": "startBtn", "position": [568, 200], "scale": [1.5, 0.5],
           "normal": "button/start.png", "pressed": "css_pics/start_pressed.png", "disabled": "",
           "text": "Start", "font": ")" + font + R"(", "fontSize": 36, "textColor": [10, 20, 30], "tag": 4,
           "children": [{"type": "Sprite", "name": "gem1Sp", "picture": "button/start.png", "visible": false}]},
          {"type": "Text", "name": "levelTxt", "position": [568, 500], "text": "Level 1",
           "font": ")" + font + R"(", "fontSize": 40, "color": [255, 200, 0], "outlineColor": [40, 20, 0],
           "outlineSize": 3, "align": "center", "boxWidth": 300, "rotation": 15, "opacity": 128},
          {"type": "LoadingBar", "name": "hpBar", "picture": "css_pics/hp.png", "percent": 40,
           "anchor": [0, 0.5]},
          {"type": "ImageView", "name": "headImage", "picture": "button/start.png", "color": [255, 0, 0]},
          {"type": "Panel", "name": "bgPanel", "size": [200, 100], "backgroundColor": [1, 2, 3],
           "backgroundOpacity": 90}
        ]
      },
      "timeline": {"duration": 10, "tracks": []}
    })";
}

// Only button/start.png is registered as a sprite frame; the other pictures exist only as files.
// That lets the checks below tell which of the two sources the loader used for each name. All of
// them must be in place before the layout is read.
TEST_F(LayoutLoaderTest, GoodFileBuildsTheTreeItDescribes) {
    const std::string font = uitest::fontFile();
    writePicture("css_pics/bg.png", 64, 32);
    writePicture("css_pics/start_pressed.png", 80, 30);
    writePicture("css_pics/hp.png", 200, 20);
    uitest::addFrame("button/start.png", 80, 30);
    writeText("node/Good.csb", goodLayout(font));

    std::vector<std::string> seen;
    testing::internal::CaptureStderr();
    // Each node is noted as "name<parent", and the root, having no parent, as its name alone. The
    // expected list therefore checks attachment and order together: a parent comes before its
    // children, and gem1Sp follows startBtn before levelTxt, its parent's next sibling. A zOrder
    // of -1 does not change the order of the calls.
    RefPtr<Node> root = LayoutLoader::createNode("node/Good.csb", [&](Node* n) {
        // Fields are set and the node is attached when the hook sees it.
        seen.push_back(n->getName() + (n->getParent() ? "<" + n->getParent()->getName() : ""));
    });
    // The capture is closed before the first assertion, so a failed load can print its message.
    // The log must be empty, which also shows that the empty "disabled" name is not reported as a
    // missing picture.
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(root) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "bgSp<root", "startBtn<root", "gem1Sp<startBtn",
                                              "levelTxt<root", "hpBar<root", "headImage<root",
                                              "bgPanel<root"}));

    EXPECT_EQ(root->getContentSize(), SizeF(1136, 640));
    EXPECT_EQ(root->getAnchorPoint(), Vec2f(0, 0));
    EXPECT_EQ(root->getChildrenCount(), 6u);

    auto* bg = root->getChildByName<engine::Sprite>("bgSp");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(bg->getContentSize(), SizeF(64, 32));   // a file: not in the sprite-frame cache
    // The texture's path may have the search folder in front, so only the part written in the
    // layout is looked for.
    EXPECT_NE(bg->getSpriteFrame()->getTexture()->getPath().find("css_pics/bg.png"), std::string::npos);

    auto* btn = root->getChildByName<ui::Button>("startBtn");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->getPosition(), Vec2f(568, 200));
    // The layout gives this button no anchor, so this is the default of its type; the root, a
    // plain Node, has (0, 0) instead.
    EXPECT_EQ(btn->getAnchorPoint(), Vec2f(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(btn->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(btn->getScaleY(), 0.5f);
    EXPECT_EQ(btn->getTag(), 4);
    EXPECT_EQ(btn->getNormalFileName(), "button/start.png");
    EXPECT_EQ(btn->getNormalResType(), ui::TextureResType::Plist);   // found in the sprite-frame cache
    // Each picture is looked up on its own: the normal one came from a frame, and this one comes
    // from a file on the same button.
    EXPECT_EQ(btn->getPressedFileName(), "css_pics/start_pressed.png");
    // The size is that of the normal picture before scaling; the scale of 1.5 and 0.5 does not
    // enter into it.
    EXPECT_EQ(btn->getContentSize(), SizeF(80, 30));
    EXPECT_EQ(btn->getTitleText(), "Start");
    EXPECT_EQ(btn->getTitleColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_TRUE(btn->isTouchEnabled());
    // The search starts at the button, as the sprite was described as its child and not the
    // root's.
    auto* gem = btn->getChildByName<engine::Sprite>("gem1Sp");
    ASSERT_NE(gem, nullptr);
    EXPECT_FALSE(gem->isVisible());

    auto* txt = root->getChildByName<ui::Text>("levelTxt");
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->getString(), "Level 1");
    // The layout names three colour parts; the fourth, the alpha, is filled in as 255. The opacity
    // of 128 stays apart, as the node's own value.
    EXPECT_EQ(txt->getTextColor(), (engine::Color4B{255, 200, 0, 255}));
    EXPECT_EQ(txt->getOutlineSize(), 3);
    EXPECT_EQ(txt->getTextHorizontalAlignment(), engine::TextHAlignment::CENTER);
    // "boxWidth" sets only the width of the text area, so its height stays 0.
    EXPECT_EQ(txt->getTextAreaSize(), SizeF(300, 0));
    EXPECT_FLOAT_EQ(txt->getRotation(), 15);
    EXPECT_EQ(txt->getOpacity(), 128);
    EXPECT_EQ(txt->getColor(), engine::Color3B::white());   // the colour is the text's, not a tint
    // Without an installed font there are no labels to look at, so these checks are left out while
    // the rest of the test still runs.
    if (!font.empty()) {
        ASSERT_NE(txt->getVirtualRenderer(), nullptr);
        EXPECT_FLOAT_EQ(txt->getFontSize(), 40);
        EXPECT_NE(btn->getTitleRenderer(), nullptr);
    }

    auto* bar = root->getChildByName<ui::LoadingBar>("hpBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getAnchorPoint(), Vec2f(0, 0.5f));
    // The shown part is cut from the left at full height: 40 percent of the 200 wide picture is
    // 80.
    EXPECT_EQ(bar->getShownRect(), engine::RectF(0, 0, 80, 20));

    auto* image = root->getChildByName<ui::ImageView>("headImage");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), SizeF(80, 30));
    // For an image the same "color" field is a tint on the node, unlike for a text, where the
    // node's colour stays white.
    EXPECT_EQ(image->getColor(), (engine::Color3B{255, 0, 0}));

    auto* panel = root->getChildByName<ui::Panel>("bgPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2f(0, 0));
    EXPECT_EQ(panel->getContentSize(), SizeF(200, 100));
    // Giving a background colour is enough to switch the fill on; the layout has no separate field
    // for it, and a panel without one stays at NONE.
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Panel::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), (engine::Color3B{1, 2, 3}));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 90);
}

// One bare child of each type goes through a single load, so no default may depend on another
// field being present, and leaving fields out must not log anything.
TEST_F(LayoutLoaderTest, AbsentFieldsTakeTheirDefaults) {
    std::string log;
    RefPtr<Node> root = load(withChild(R"({"type": "Node"}, {"type": "Sprite"}, {"type": "Button"},
        {"type": "Text"}, {"type": "ImageView"}, {"type": "LoadingBar"}, {"type": "Panel"})"),
                             &log);
    ASSERT_TRUE(root) << log;
    EXPECT_EQ(log, "");
    const auto& kids = root->getChildren();
    // This has to stop the test on a mismatch, because the code below reads the children by index.
    ASSERT_EQ(kids.size(), 7u);
    // In the order of the types in the text: Node and Panel are placed by their lower left corner,
    // the types between them by their centre.
    const Vec2f anchors[] = {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}};
    for (size_t i = 0; i < kids.size(); ++i) {
        SCOPED_TRACE(i);
        const Node* n = kids[i].get();
        EXPECT_EQ(n->getName(), "");
        EXPECT_EQ(n->getPosition(), Vec2f(0, 0));
        EXPECT_EQ(n->getAnchorPoint(), anchors[i]);
        EXPECT_FLOAT_EQ(n->getScaleX(), 1);
        EXPECT_FLOAT_EQ(n->getRotation(), 0);
        EXPECT_TRUE(n->isVisible());
        EXPECT_EQ(n->getOpacity(), 255);
        EXPECT_EQ(n->getLocalZOrder(), 0);
        EXPECT_EQ(n->getTag(), -1);
    }
    // The indexes follow the list above: 2 is the Button, 5 the LoadingBar, 6 the Panel. A bar
    // without "percent" starts full, and a button without a picture has no size.
    EXPECT_FLOAT_EQ(dynamic_cast<ui::LoadingBar*>(kids[5].get())->getPercent(), 100);
    EXPECT_EQ(dynamic_cast<ui::Button*>(kids[2].get())->getContentSize(), SizeF());
    EXPECT_EQ(dynamic_cast<ui::Panel*>(kids[6].get())->getBackGroundColorType(),
              ui::Panel::BackGroundColorType::NONE);
    // Opacities and colours may be written with fractions; they are rounded.
    // Whole numbers may be written as 3.0.
    RefPtr<Node> rounded =
        load(R"({"root": {"type": "Node", "opacity": 127.6, "color": [0.4, 99.5, 255], "tag": 3.0}})");
    // Rounding goes to the nearest whole number, halves up: 127.6 becomes 128, 0.4 becomes 0 and
    // 99.5 becomes 100. A tag is not rounded; 3.0 is taken because it is whole, whereas 1.5 is
    // refused in the table of bad files.
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->getTag(), 3);
    EXPECT_EQ(rounded->getOpacity(), 128);
    EXPECT_EQ(rounded->getColor(), (engine::Color3B{0, 100, 255}));
    // Without a version the file is read as the current one; a byte-order mark is skipped.
    EXPECT_TRUE(load(R"({"root": {"type": "Node"}})"));
    // A raw string knows no escapes, so the three bytes of the mark stand in an ordinary literal,
    // which the compiler joins to the raw one after it.
    EXPECT_TRUE(load("\xEF\xBB\xBF" R"({"root": {"type": "Node"}})"));
}

// A missing asset must not cost the whole screen: the node is still built and found by name, just
// without its picture, and the log names both the layout and the asset so the gap can be traced.
TEST_F(LayoutLoaderTest, MissingPicturesAndFontsAreLoggedNotFatal) {
    std::string log;
    RefPtr<Node> root = load(withChild(R"({"type": "Sprite", "name": "aSp", "picture": "css_pics/gone.png"},
        {"type": "Text", "name": "aTxt", "text": "x", "font": "res/fonts/gone.ttf"})"),
                             &log);
    ASSERT_TRUE(root);
    EXPECT_NE(root->getChildByName("aSp"), nullptr);
    EXPECT_NE(log.find("node/Test.csb"), std::string::npos) << log;
    EXPECT_NE(log.find("css_pics/gone.png"), std::string::npos) << log;
    EXPECT_NE(log.find("res/fonts/gone.ttf"), std::string::npos) << log;
    // Two assets are missing, so there are exactly two line ends; a third would mean that one loss
    // is reported twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;   // one line each
}

// Nodes and timelines are read from the same kind of file through separate calls, and both must
// answer null when it is not there.
TEST_F(LayoutLoaderTest, MissingFileAnswersNullAndNamesIt) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LayoutLoader::createNode("node/Missing.csb"));
    EXPECT_FALSE(LayoutLoader::createTimeline("node/Missing.csb"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("node/Missing.csb"), std::string::npos) << err;
}

// The JSON is a std::string because many rows build it at run time with withChild. The message is
// only searched for, so a row can name as much or as little of the line as it wants to pin down.
struct BadCase {
    const char* name;
    std::string json;
    const char* message;   // part of the logged line
};

TEST_F(LayoutLoaderTest, MalformedOrWrongTypedFilesAnswerNull) {
    // A short name for withChild, so that the rows below stay readable.
    const auto child = [](const std::string& c) { return LayoutLoaderTest::withChild(c); };
    // The expected messages fix how a field is named: by its path from the root with list
    // positions from 0, so the second child of the first child is root.children[0].children[1].
    // Ranges are checked on the number as written, before any rounding: -0.5 is refused as an
    // opacity. 1e300 is a valid JSON number but far beyond what a float holds, and 9999999999 is
    // beyond a 32-bit integer, whose largest value is 2147483647.
    const BadCase cases[] = {
        {"empty file", "", "malformed JSON"},
        {"cut short", R"({"root": {"type": "Node")", "malformed JSON"},
        {"trailing text", R"({"root": {"type": "Node"}} x)", "malformed JSON"},
        {"comment", R"({"root": {"type": "Node"} /* no */})", "malformed JSON"},
        {"not an object", "[1, 2]", "expected an object at the top level"},
        {"newer version", R"({"version": 2, "root": {"type": "Node"}})", "unsupported version 2"},
        {"version as text", R"({"version": "1", "root": {"type": "Node"}})", "layout.version: expected a whole number"},
        {"no root", R"({"version": 1})", "missing \"root\""},
        {"root not an object", R"({"root": 5})", "root: expected an object"},
        {"no type", R"({"root": {"name": "x"}})", "root: missing \"type\""},
        {"type not a text", R"({"root": {"type": 3}})", "root.type: expected a text"},
        {"unknown type", R"({"root": {"type": "Slider"}})", "root.type: unknown node type \"Slider\""},
        {"position as text", R"({"root": {"type": "Node", "position": "1,2"}})", "root.position: expected [x, y]"},
        {"position of three", R"({"root": {"type": "Node", "position": [1, 2, 3]}})", "root.position"},
        {"position too far", R"({"root": {"type": "Node", "position": [1e300, 0]}})", "root.position"},
        {"position of texts", R"({"root": {"type": "Node", "position": ["1", "2"]}})", "root.position"},
        {"size negative", R"({"root": {"type": "Node", "size": [-1, 5]}})", "root.size"},
        {"name as number", child(R"({"type": "Node", "name": 7})"), "root.children[0].name: expected a text"},
        {"children not a list", R"({"root": {"type": "Node", "children": {}}})", "root.children: expected a list"},
        {"child not an object", child("1"), "root.children[0]: expected an object"},
        {"child without type", child(R"({"name": "a"})"), "root.children[0]: missing \"type\""},
        {"deep opacity too big", child(R"({"type": "Node", "children": [{"type": "Node"}, {"type": "Sprite",
          "opacity": 300}]})"), "root.children[0].children[1].opacity"},
        {"opacity negative", child(R"({"type": "Sprite", "opacity": -0.5})"), "opacity: expected a number from 0 to 255"},
        {"visible as text", child(R"({"type": "Sprite", "visible": "yes"})"), "visible: expected true or false"},
        {"rotation as list", child(R"({"type": "Sprite", "rotation": [1]})"), "rotation: expected a number"},
        {"scale as text", child(R"({"type": "Sprite", "scale": "2"})"), "scale: expected a number or [x, y]"},
        {"colour too bright", child(R"({"type": "Sprite", "color": [0, 256, 0]})"), "color: expected [r, g, b]"},
        {"colour of two", child(R"({"type": "Sprite", "color": [0, 0]})"), "color: expected [r, g, b]"},
        {"colour of texts", child(R"({"type": "Sprite", "color": ["0", "0", "0"]})"), "color: expected [r, g, b]"},
        {"tag fractional", child(R"({"type": "Node", "tag": 1.5})"), "tag: expected a whole number"},
        {"tag too large", child(R"({"type": "Node", "tag": 9999999999})"), "tag: expected a whole number"},
        {"zOrder as text", child(R"({"type": "Node", "zOrder": "1"})"), "zOrder: expected a whole number"},
        {"picture as number", child(R"({"type": "Sprite", "picture": 1})"), "picture: expected a text"},
        {"button picture as list", child(R"({"type": "Button", "pressed": []})"), "pressed: expected a text"},
        {"font size zero", child(R"({"type": "Text", "fontSize": 0})"), "fontSize: expected a number from 1"},
        {"font size huge", child(R"({"type": "Button", "fontSize": 100000})"), "fontSize"},
        {"text as number", child(R"({"type": "Text", "text": 5})"), "text: expected a text"},
        {"unknown alignment", child(R"({"type": "Text", "align": "middle"})"), "align: expected \"left\""},
        {"outline negative", child(R"({"type": "Text", "outlineSize": -1})"), "outlineSize"},
        {"percent over 100", child(R"({"type": "LoadingBar", "percent": 120})"), "percent: expected a number"},
        {"background colour as text", child(R"({"type": "Panel", "backgroundColor": "red"})"), "backgroundColor"},
        {"background opacity as bool", child(R"({"type": "Panel", "backgroundOpacity": true})"),
         "backgroundOpacity"},
    };
    // Each row must fail in the same way: a null node and a log that names both the file and the
    // reason.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        EXPECT_FALSE(load(c.json, &log));
        EXPECT_NE(log.find("node/Test.csb"), std::string::npos) << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // Exactly one line end means that the first problem stops the reading and is reported
        // once, not again by each parent on the way out, which matters for the rows with nested
        // children.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

// Two limits are at work: the loader's own on nodes inside nodes, and the JSON reader's on
// brackets of any kind. Both say "nested deeper" in their message.
TEST_F(LayoutLoaderTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // Nodes nested past the limit.
    std::string nodes = R"({"type": "Node"})";
    // Each pass wraps the text in one more parent, so the innermost node ends up kMaxDepth + 1
    // levels below the root, one more than allowed. With a limit of 2 this would make three wraps
    // and be refused.
    for (int i = 0; i < LayoutLoader::kMaxDepth + 1; ++i) nodes = R"({"type": "Node", "children": [)" + nodes + "]}";
    std::string log;
    EXPECT_FALSE(load(R"({"root": )" + nodes + "}", &log));
    EXPECT_NE(log.find("nested deeper"), std::string::npos) << log;

    // JSON nested far deeper than any stack would allow a recursive reader:
    // refused by the reader as a whole, like any damaged file.
    std::string arrays = R"({"root": {"type": "Node", "x": )" + std::string(200000, '[') +
                         std::string(200000, ']') + "}}";
    // The brackets are properly closed, so the depth of 200000 is the only reason to refuse the
    // text.
    EXPECT_FALSE(load(arrays, &log));
    EXPECT_NE(log.find("nested deeper"), std::string::npos) << log;
    // Within the reader's cap an unknown field is ignored, however deep.
    arrays = R"({"root": {"type": "Node", "x": )" + std::string(200, '[') + std::string(200, ']') + "}}";
    // Here 200 lists lie under the unknown field "x" and the file loads, so the reader's cap lies
    // somewhere between this depth and the one refused above.
    EXPECT_TRUE(load(arrays, &log)) << log;

    // The same wrapping with one pass fewer puts the innermost node exactly at kMaxDepth, which
    // must still load. Together with the first case this pins the limit from both sides, so a
    // change that is off by one fails one of the two.
    std::string limit = R"({"type": "Node"})";
    for (int i = 0; i < LayoutLoader::kMaxDepth; ++i) limit = R"({"type": "Node", "children": [)" + limit + "]}";
    EXPECT_TRUE(load(R"({"root": )" + limit + "}", &log)) << log;
}

}  // namespace
