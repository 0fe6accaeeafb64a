// The layouts: every child the screens look up is there, of the kind its
// name ending says, with its pictures under "css_pics/" as the game's
// picture fix-ups expect; the two animated layouts carry a timeline.
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

using namespace engine;
using contenttest::childAt;
using contenttest::endsWith;

namespace {

// Loads each layout of the table through LayoutLoader and checks that the nodes the screens look
// up exist and have the right type. A hook handed to createNode collects picture problems, which
// are reported once the listed children have been found. Children are reached by walking their
// paths with childAt, and their type is judged from the ending of their name. Two plain tests
// cover the disabled pictures of two buttons and a picture that is used by file name.
struct LayoutExpect {
    const char* file;
    // Each step of a path names a direct child, so "gemBtn/gemNumText" fails if the text is nested
    // any deeper.
    std::vector<const char*> children;   // paths of direct children from the root
    // Only true is checked; a layout marked false may still carry a timeline without failing.
    bool timeline;
};

const LayoutExpect kLayouts[] = {
    {"node/BeginNode.csb",
     {"startBtn", "audioNode", "audioNode/soundBtn", "audioNode/musicBtn", "audioNode/musicDisableSp", "audioNode/soundDisableSp"},
     false},
    {"node/LevelItemNode.csb",
     {"levelBtn", "levelBtn/gemBlank1Sp", "levelBtn/gemBlank2Sp", "levelBtn/gemBlank3Sp", "levelBtn/gem1Sp", "levelBtn/gem2Sp",
      "levelBtn/gem3Sp", "levelBtn/levelTxt"},
     false},
    {"node/StageNode.csb", {"gemNode", "gemNode/gem1Sp", "gemNode/gem2Sp", "gemNode/gem3Sp", "retryBtn", "levelsBtn", "nextBtn",
                           "captionTxt", "starNode", "starNode/star1Sp", "starNode/star2Sp", "starNode/star3Sp"}, true},
    {"node/PreNode.csb", {"lifeTxt", "levelTxt"}, false},
    {"node/ConNode.csb", {"titleTxt", "levelsBtn"}, false},
    {"node/AddBloodNode.csb", {"numTxt"}, true},
    {"node/TopLeftHudNode.csb", {"coinTxt", "heart1Sp", "heart2Sp", "heart3Sp", "pauseSp"}, false},
    {"node/TopRightHudNode.csb", {"timeTxt", "bulletTxt", "gem1Sp", "gem2Sp", "gem3Sp"}, false},
    {"node/PauseNode.csb",
     {"resumeBtn", "retryBtn", "levelsBtn", "audioNode", "audioNode/soundBtn", "audioNode/musicBtn", "audioNode/musicDisableSp",
      "audioNode/soundDisableSp"},
     false},
    {"node/ReviveNode.csb",
     {"closeBtn", "timeTxt", "gemBarNode", "videoBtn", "videoMiddleBtn", "gemBtn", "gemBtn/gemNumText", "gemMiddleBtn",
      "gemMiddleBtn/gemNumText", "bgHeadImage"},
     false},
    {"node/RateNode.csb", {"closeBtn", "closexSp", "confirmBtn", "starSp", "contentTxt", "textHeartNode", "yesBtn", "noBtn"}, false},
    {"node/BossHpNode.csb", {"hpBar"}, false},
};

// What a name's ending promises: "Btn" a button, "Sp" a sprite, "Txt" or
// "Text" a text, "Node" a group; the boss bar "hpBar" is a loading bar.
::testing::AssertionResult hasTheKindItsNameSays(Node* n) {
    const std::string& name = n->getName();
    // Stays true for names that match no rule below, such as "audioNode" or "bgHeadImage", so for
    // those only their existence is tested.
    bool ok = true;
    if (endsWith(name, "Btn")) ok = dynamic_cast<ui::Button*>(n) != nullptr;
    else if (endsWith(name, "Sp")) ok = dynamic_cast<Sprite*>(n) != nullptr;
    else if (endsWith(name, "Txt") || endsWith(name, "Text")) ok = dynamic_cast<ui::Text*>(n) != nullptr;
    else if (name == "hpBar") ok = dynamic_cast<ui::LoadingBar*>(n) != nullptr;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " is not of the kind its name says";
}

// The plain tests below share this fixture for its search paths. They must not call GetParam,
// which has a value only inside TEST_P.
class LayoutContentTest : public contenttest::ContentTest, public ::testing::WithParamInterface<LayoutExpect> {};

}  // namespace

TEST_P(LayoutContentTest, HasEveryChildTheScreenLooksUp) {
    const LayoutExpect& e = GetParam();
    // Filled by the hook and printed later, so that one run lists every bad picture along with the
    // layout's file name.
    std::vector<std::string> problems;
    // The game reloads button pictures as files and sprite pictures by their
    // path from "css_pics/" on: both must be plain files under css_pics.
    auto hook = [&](Node* n) {
        const std::string& name = n->getName();
        // Type and name ending must both match, so a decorative node with some other name may take
        // its picture from anywhere.
        if (auto* b = dynamic_cast<ui::Button*>(n); b && endsWith(name, "Btn")) {
            // rfind from position 0 is a starts-with test: "css_pics/a.png" passes and
            // "res/css_pics/a.png" does not. The pressed picture is held to the same rule as the
            // normal one.
            for (const std::string& f : {b->getNormalFileName(), b->getPressedFileName()})
                if (f.rfind("css_pics/", 0) != 0 || !FileUtils::getInstance()->isFileExist(f))
                    problems.push_back(name + ": picture \"" + f + "\" is no file under css_pics/");
        } else if (auto* s = dynamic_cast<Sprite*>(n); s && endsWith(name, "Sp")) {
            // For a sprite the folder may stand anywhere in the texture's path, so
            // "res/css_pics/a.png" passes here.
            Texture2D* t = s->getTexture();
            if (!t || t->getPath().find("css_pics/") == std::string::npos)
                problems.push_back(name + ": its picture does not come from css_pics/");
        }
    };
    RefPtr<Node> root = LayoutLoader::createNode(e.file, hook);
    ASSERT_TRUE(root) << e.file;
    for (const char* path : e.children) {
        Node* n = childAt(root.get(), path);
        // Stops at the first missing child, because the check after it reads the node's name.
        ASSERT_NE(n, nullptr) << e.file << " has no " << path;
        EXPECT_TRUE(hasTheKindItsNameSays(n)) << e.file;
    }
    // Reached only when every listed child was found, since the ASSERT above leaves the test.
    for (const std::string& p : problems) ADD_FAILURE() << e.file << ": " << p;
    if (e.timeline) {
        // The timeline is created from the same file by a separate call, independent of the node
        // tree built above.
        RefPtr<ActionTimeline> timeline = LayoutLoader::createTimeline(e.file);
        EXPECT_TRUE(timeline) << e.file << " has no timeline";
    }
}

TEST_F(LayoutContentTest, ButtonsOfTheResultScreenCanBeDisabled) {
    // The failed and time-up screens disable "nextBtn": it needs its own look.
    RefPtr<Node> root = LayoutLoader::createNode("node/StageNode.csb");
    ASSERT_TRUE(root);
    // dynamic_cast of a null pointer gives null, so the check below catches both a missing child
    // and one that is not a button.
    auto* next = dynamic_cast<ui::Button*>(childAt(root.get(), "nextBtn"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(next->getDisabledFileName())) << next->getDisabledFileName();
    RefPtr<Node> item = LayoutLoader::createNode("node/LevelItemNode.csb");
    ASSERT_TRUE(item);
    auto* level = dynamic_cast<ui::Button*>(childAt(item.get(), "levelBtn"));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(level->getDisabledFileName())) << "locked levels need a picture";
}

TEST_F(LayoutContentTest, TheHudClockBackdropIsAPicture) {
    // Resolved through the search paths set for the suite, so the file may lie in the content
    // folder or in its "res" subfolder.
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist("css_pics/clock_bg.png"));
}

INSTANTIATE_TEST_SUITE_P(All, LayoutContentTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutExpect>& tp) {
                             std::string n = tp.param.file;
                             // Drops 5 characters in front and 4 behind: "node/PreNode.csb" has
                             // 16, so 7 remain and give "PreNode". Slashes and dots are not
                             // allowed in test names, and every file in the table must keep this
                             // folder and ending.
                             n = n.substr(5, n.size() - 9);   // "node/" ... ".csb"
                             return n;
                         });
