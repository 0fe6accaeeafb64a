// Shared set-up of the screen tests: an empty store in a temp folder that is
// first on the search paths, small fixture levels written there (the title
// and the selection play level 0 behind them), the shipped content behind
// it, an audio backend that records what it was asked, the sound effects
// requested, the frame trace's notes, and taps on nodes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/NotiLayer.h"
#include "data/DataStub.h"
#include "data/Preferences.h"
#include "data/LevelCode.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "play/GameScene.h"
#include "kit/SoundRecorder.h"
#include "kit/Taps.h"
#include "kit/TestKit.h"

namespace screenstest {

using testkit::runFrames;

using namespace engine;

// Plays nothing; remembers every preload and play by file name.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Log {
        std::vector<std::string> preloaded;
        std::vector<std::string> played;
        std::vector<int> stopped;
    };
    explicit RecordingAudioBackend(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    bool preload(const std::string& fullPath) override {
        log_->preloaded.push_back(fileName(fullPath));
        return true;
    }
    bool play(int, const std::string& fullPath, bool, float) override {
        log_->played.push_back(fileName(fullPath));
        return true;
    }
    void stop(int id) override { log_->stopped.push_back(id); }
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void pause(int) override {}
    void resume(int) override {}

private:
    static std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
    std::shared_ptr<Log> log_;
};

inline int count(const std::vector<std::string>& list, const std::string& what) {
    return int(std::count(list.begin(), list.end(), what));
}
inline bool contains(const std::vector<std::string>& list, const std::string& what) { return count(list, what) > 0; }

class ScreensTest : public ::testing::Test, public testkit::SoundRecorder, public testkit::Taps {
protected:
    void SetUp() override {
        testkit::useDummyDrivers();
        if (!std::filesystem::exists(contentDir() + "/node/BeginNode.csb"))
            GTEST_SKIP() << "the content is not built (cmake --build BUILD --target content)";
        dir_ = testkit::testDir("brolt-screens");
        std::filesystem::create_directories(dir_ / "levels");
        std::filesystem::create_directories(dir_ / "tileset");
        writeTileset();
        for (int level : fixtureLevels()) writeLevel(level);

        Director::getInstance()->resetForTests();
        AudioEngine::end();
        audio = std::make_shared<RecordingAudioBackend::Log>();
        AudioEngine::setBackend(std::make_unique<RecordingAudioBackend>(audio));
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        FileUtils::getInstance()->setSearchPaths({dir_.string(), contentDir()});
        data = testkit::freshData();
        // The default keys and volumes, whatever this machine's player chose.
        Preferences::set(Preferences());
        // The notification layer plays the effects, as at launch.
        noti_ = NotiLayer::create();
        Director::getInstance()->setNotificationNode(noti_.get());
        recordSounds();
        trace::setEnabled(true);
        trace::take();
    }

    void TearDown() override {
        trace::setEnabled(false);
        trace::take();
        noti_.reset();
        testkit::resetSingletons();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // The levels a test may open; a test may ask for more with writeLevel.
    virtual std::vector<int> fixtureLevels() const { return {0, 1, 2, 3, 13, 69, 70}; }

    static std::string contentDir() { return testkit::contentDir(); }
    static EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    static UserDefault* store() { return UserDefault::getInstance(); }
    static Scene* running() { return Director::getInstance()->getRunningScene(); }

    // Long enough for any fade to be over.
    static void settle() { runFrames(70); }

    // Runs scene as the first one, as the launch does.
    static void start(const RefPtr<Scene>& scene) {
        ASSERT_TRUE(scene);
        Director::getInstance()->runWithScene(scene.get());
        runFrames(1);
    }

    // The title and the level selection stand over the demo level: the running
    // scene holds level 0's play scene, a dark dimmer of opacity 100 and the
    // screen's own layer of type T, in that order. Answers that layer, or null
    // with a failure when the scene is not so.
    template <class T>
    static T* screenOverTheDemoLevel() {
        const auto& children = running()->getChildren();
        EXPECT_EQ(children.size(), 3u);
        if (children.size() != 3) return nullptr;
        auto* demo = dynamic_cast<GameScene*>(children[0].get());
        EXPECT_NE(demo, nullptr);
        if (demo) {
            EXPECT_EQ(demo->getLevelNum(), 0);
        }
        auto* dim = dynamic_cast<LayerColor*>(children[1].get());
        EXPECT_NE(dim, nullptr);
        if (dim) {
            EXPECT_EQ(dim->getColor(), (Color3B{25, 25, 25}));
            EXPECT_EQ(dim->getOpacity(), 100);
        }
        return dynamic_cast<T*>(children[2].get());
    }

    // The layer of type T among the running scene's children, or null.
    template <class T>
    static T* screen() {
        Scene* s = running();
        if (!s) return nullptr;
        for (const auto& child : s->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) return t;
        return nullptr;
    }

    static std::vector<std::string> takeNotes() { return trace::take(); }
    static std::vector<std::string> notesStartingWith(const std::vector<std::string>& notes, const std::string& p) {
        std::vector<std::string> out;
        for (const auto& n : notes)
            if (n.rfind(p, 0) == 0) out.push_back(n);
        return out;
    }

    // A flat ground with the hero's start near the left and the goal far right.
    void writeLevel(int level) {
        const int width = 40, height = 12;
        std::ostringstream csv;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                int gid = 0;
                if (r == height - 1) gid = 1;
                else if (r == height - 2 && c == 2) gid = 45;
                else if (r == height - 2 && c == 36) gid = 46;
                csv << gid << (r + 1 == height && c + 1 == width ? "\n" : ",");
            }
        std::ostringstream empty;
        for (int i = 0; i < width * height; ++i) empty << 0 << (i + 1 == width * height ? "\n" : ",");
        std::ostringstream s;
        s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << width
          << "\" height=\"" << height << "\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\">\n"
          << " <tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\">\n"
          << "  <image source=\"screens_tiles.png\" width=\"960\" height=\"540\"/>\n </tileset>\n"
          << " <layer name=\"Items\" width=\"" << width << "\" height=\"" << height
          << "\">\n  <data encoding=\"csv\">\n" << csv.str() << "</data>\n </layer>\n"
          << " <layer name=\"Info\" width=\"" << width << "\" height=\"" << height
          << "\">\n  <data encoding=\"csv\">\n" << empty.str() << "</data>\n </layer>\n</map>\n";
        std::ofstream out(dir_ / "levels" / (std::to_string(level) + ".pvr.ccz"), std::ios::binary);
        out << LevelCode::encode(s.str());
    }

    std::filesystem::path dir_;
    DataStub* data = nullptr;
    std::shared_ptr<RecordingAudioBackend::Log> audio;

private:
    // 16 x 9 tiles of 52 with margin 4 and spacing 8, in earthy colours.
    void writeTileset() {
        const int w = 960, h = 540;
        std::vector<uint8_t> px(size_t(w) * h * 4, 0);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = 120;
            px[i + 1] = 84;
            px[i + 2] = 48;
            px[i + 3] = 255;
        }
        ASSERT_TRUE(Image::savePNG((dir_ / "tileset" / "screens_tiles.png").string(), w, h, px));
    }

    RefPtr<NotiLayer> noti_;
};

}  // namespace screenstest
