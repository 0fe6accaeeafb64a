// The pause overlay: resume and the two switches.
#include "OverlayTestKit.h"
#include "play/PauseLayer.h"

namespace overlaytest {
namespace {

// Opens the overlay on a bare scene and drives it through its named buttons, checking sounds,
// trace notes, stored switches and markers. Both recorders empty when read, so the reads between
// steps decide which step a later exact comparison covers.
class PauseLayerTest : public OverlayTest {
protected:
    // As the HUD's pause button does it.
    PauseLayer* open() {
        // Pausing comes first, so the track is already stopped when the overlay appears.
        data->gamePause(true);
        RefPtr<PauseLayer> layer = PauseLayer::create();
        if (!layer) return nullptr;
        scene->addChild(layer.get(), 100000);
        // The local reference ends here and the scene's child list keeps the layer alive. Once
        // resume has removed it, the pointer may only be compared.
        return layer.get();
    }
    // Compares addresses without touching the node, so it can be asked about a layer that has
    // already been removed.
    static bool inScene(Node* node) {
        for (const auto& child : Director::getInstance()->getRunningScene()->getChildren())
            if (child.get() == node) return true;
        return false;
    }
};

TEST_F(PauseLayerTest, ResumeRemovesTheOverlayAndRestartsTheTrack) {
    data->setCurrentLevelNum(8);
    data->playMusic("music_3");
    takeNotes();
    PauseLayer* pause = open();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(contains(takeNotes(), "screen:PauseLayer"));
    EXPECT_TRUE(data->currentMusicName.empty());
    // Drops the "Pause On" from opening, so the exact list below holds only what the resume tap
    // played.
    takeSounds();

    tap(find(pause, "resumeBtn"));
    EXPECT_FALSE(inScene(pause));
    EXPECT_FALSE(data->paused);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Button", "Pause Off"}));
    EXPECT_EQ(withPrefix(takeNotes(), "music:"), std::vector<std::string>{"music:music_3"});
}

TEST_F(PauseLayerTest, SwitchesFlipTheStoreAndTheirMarkers) {
    struct Case {
        const char* button;
        const char* key;
        // A pointer to member, because the marker can be looked up only once the layer exists.
        Node* PauseLayer::*marker;
    };
    const Case cases[] = {
        {"soundBtn", "play_sound", &PauseLayer::soundDisableSp},
        {"musicBtn", "play_music", &PauseLayer::musicDisableSp},
    };
    PauseLayer* pause = open();
    ASSERT_NE(pause, nullptr);
    for (const Case& c : cases) {
        Node* marker = pause->*c.marker;
        ASSERT_NE(marker, nullptr) << c.button;
        EXPECT_FALSE(marker->isVisible()) << c.button;
        tap(find(pause, c.button));
        // The default is the opposite of the expected value, here and after the second tap, so a
        // key that was never written fails the check.
        EXPECT_FALSE(store()->getBoolForKey(c.key, true)) << c.button;
        EXPECT_TRUE(marker->isVisible()) << c.button;
        tap(find(pause, c.button));
        EXPECT_TRUE(store()->getBoolForKey(c.key, false)) << c.button;
        EXPECT_FALSE(marker->isVisible()) << c.button;
    }
}

TEST_F(PauseLayerTest, MusicSwitchedOnStartsNothingUntilResume) {
    data->setCurrentLevelNum(2);
    PauseLayer* pause = open();
    ASSERT_NE(pause, nullptr);
    tap(find(pause, "musicBtn"));   // off
    tap(find(pause, "musicBtn"));   // on again
    EXPECT_TRUE(data->currentMusicName.empty());
    // The longer prefix leaves out "music:stop" and finds only started tracks. Taking the notes
    // here also means that the exact check after resume sees nothing older.
    EXPECT_TRUE(withPrefix(takeNotes(), "music:music").empty());
    tap(find(pause, "resumeBtn"));
    EXPECT_EQ(withPrefix(takeNotes(), "music:"), std::vector<std::string>{"music:music_2"});
}

TEST_F(PauseLayerTest, MusicSwitchedOffStaysOffAfterResume) {
    data->setCurrentLevelNum(2);
    PauseLayer* pause = open();
    ASSERT_NE(pause, nullptr);
    tap(find(pause, "musicBtn"));
    // Drops the notes of opening and switching off, so the check below covers resume alone.
    takeNotes();
    tap(find(pause, "resumeBtn"));
    EXPECT_TRUE(withPrefix(takeNotes(), "music:").empty());
    EXPECT_TRUE(data->currentMusicName.empty());
}

TEST_F(PauseLayerTest, OpensWithTheStoredSwitches) {
    // Both switches are stored before open(), since the markers are checked straight after
    // creation with no tap in between.
    data->setPlaySound(false);
    data->setPlayMusic(false);
    PauseLayer* pause = open();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->soundDisableSp->isVisible());
    EXPECT_TRUE(pause->musicDisableSp->isVisible());
}

}  // namespace
}  // namespace overlaytest
