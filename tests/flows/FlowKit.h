// The end-to-end flows run the real program headless, as a player would use
// it: a fresh data folder per test, tiny levels of our own put in front of the
// shipped ones, an input script of taps at the buttons' places and key
// presses, and the per-frame trace read back to see which screens came, in
// which order, and what the game noted on the way.
//
// Input reaches the game only between frames, and no frame depends on the
// wall clock, so a script can say in advance when each tap comes: the kit
// knows how long a fade and the level intro last, and every tap names the
// screen it is meant for, so a tap that comes at the wrong moment fails with
// what was on screen instead.
#pragma once

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/LevelCode.h"
#include "kit/MapLegend.h"
#include "kit/TestKit.h"

namespace flows {

namespace fs = std::filesystem;

// Frames of the fixed 1/60 s step.
constexpr int kFadeFrames = 60;    // every scene replacement fades for 1 s; no input meanwhile
constexpr int kIntroFrames = 120;  // the level intro waits 2 s before its own fade
// After a replacement: the fade and a few frames to spare.
constexpr int kAfterFade = kFadeFrames + 6;
// From the tap that opens an intro to the play scene taking input.
constexpr int kIntroToPlay = kIntroFrames + kFadeFrames + 8;
// The result screen's buttons pop in from nothing during its timeline (45 frames).
constexpr int kResultSettles = 50;

// The design area; the default screen shape shows exactly this much.
constexpr float kDesignWidth = 1136, kDesignHeight = 640;

struct Point {
    float x = 0, y = 0;
};

using testkit::readFile;
using testkit::quoted;

// --- where the buttons are ---------------------------------------------------

// The centre of a node of a layout that its screen places at the visible
// centre: the sum of the positions along the path ("audioNode/soundBtn").
// The layouts' widgets keep the middle anchor and plain groups add no offset.
inline Point layoutPoint(const fs::path& resDir, const std::string& file, const std::string& path) {
    const fs::path p = resDir / "node" / file;
    rapidjson::Document doc;
    doc.Parse(readFile(p).c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("root")) {
        ADD_FAILURE() << p << " is not a layout";
        return {};
    }
    const rapidjson::Value* node = &doc["root"];
    Point at{kDesignWidth / 2, kDesignHeight / 2};
    std::istringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        const rapidjson::Value* found = nullptr;
        if (node->HasMember("children") && (*node)["children"].IsArray())
            for (const auto& child : (*node)["children"].GetArray())
                if (child.HasMember("name") && child["name"].IsString() && name == child["name"].GetString())
                    found = &child;
        if (!found) {
            ADD_FAILURE() << p << " has no node " << path;
            return {};
        }
        node = found;
        if (node->HasMember("anchor")) ADD_FAILURE() << p << ": " << path << " has an anchor the kit does not follow";
        if (node->HasMember("scale")) ADD_FAILURE() << p << ": " << path << " has a scale the kit does not follow";
        if (node->HasMember("position")) {
            const auto& pos = (*node)["position"];
            if (!pos.IsArray() || pos.Size() != 2 || !pos[0].IsNumber() || !pos[1].IsNumber()) {
                ADD_FAILURE() << p << ": " << path << " has no position of two numbers";
                return {};
            }
            at.x += float(pos[0].GetDouble());
            at.y += float(pos[1].GetDouble());
        }
    }
    return at;
}

// The level selection's item of a level on the page it opens on: column c
// (1..5) and row r (1 top, 2 bottom) of its page sit at
// (c × width / 6, height − r × height / 3); the button is the item's middle.
inline Point levelItemPoint(int level) {
    const int onPage = (level - 1) % 10;
    const int column = onPage % 5 + 1, row = onPage / 5 + 1;
    return {float(column) * kDesignWidth / 6, kDesignHeight - float(row) * kDesignHeight / 3};
}

// The return button of the level selection hangs from (30, 30) inside the
// top-left corner; a point well inside it.
inline Point selectionReturnPoint() { return {30 + 20, kDesignHeight - 30 - 20}; }

// The selection's previous-page arrow hangs from 20 units inside the middle
// of the left edge; a point well inside it.
inline Point selectionPreviousArrowPoint() { return {20 + 20, kDesignHeight / 2}; }

// The HUD's pause picture: "pauseSp" of the top-left corner layout, which
// the HUD hangs at the visible top-left corner.
inline Point hudPausePoint(const fs::path& resDir) {
    const Point inLayout = layoutPoint(resDir, "TopLeftHudNode.csb", "pauseSp");
    return {inLayout.x - kDesignWidth / 2, inLayout.y - kDesignHeight / 2 + kDesignHeight};
}

// --- fixture levels ------------------------------------------------------------

// A level drawn as text (kit/MapLegend.h), top row first, all rows as wide
// as the first.

// The TMX text as the level packer stores it: the editor's tileset form that
// the game rewrites to its own tileset at load time, all tiles in "Items".
inline std::string tmxOf(const std::vector<std::string>& rows) {
    const size_t width = rows.front().size(), height = rows.size();
    auto csv = [&](bool items) {
        std::ostringstream s;
        for (size_t r = 0; r < height; ++r) {
            for (size_t c = 0; c < width; ++c) {
                s << (items && c < rows[r].size() ? testkit::gidOf(rows[r][c]) : 0);
                if (r + 1 < height || c + 1 < width) s << ',';
            }
            s << '\n';
        }
        return s.str();
    };
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << width
      << "\" height=\"" << height
      << "\" tilewidth=\"52\" tileheight=\"52\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
      << " <tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\">\n"
      << "  <image source=\"../../../../../../../../../../../../../../../../brolt/0/tileset/map_1.png\" "
         "width=\"720\" height=\"720\"/>\n"
      << " </tileset>\n";
    int id = 1;
    for (const char* name : {"Items", "Info"}) {
        s << " <layer id=\"" << id++ << "\" name=\"" << name << "\" width=\"" << width << "\" height=\"" << height
          << "\">\n  <data encoding=\"csv\">\n"
          << csv(std::string(name) == "Items") << "</data>\n </layer>\n";
    }
    s << "</map>\n";
    return s.str();
}

// Thirteen rows like the shipped levels; the ground is the bottom two.
// A short walk right: a gem on the way, the goal seven tiles from the start.
inline std::vector<std::string> walkToGoalLevel() {
    std::vector<std::string> rows(11, std::string(30, '.'));
    rows[10] = "..@..e...F....................";
    rows.push_back(std::string(30, '='));
    rows.push_back(std::string(30, '#'));
    return rows;
}

// Holding right on walkToGoalLevel, from the first frame of play to the
// result screen: about 85 frames of walking, then "Reach Gate" plays out.
constexpr int kWalkToResult = 200;

// The same walk with a pit three tiles wide before the goal.
inline std::vector<std::string> pitLevel() {
    std::vector<std::string> rows = walkToGoalLevel();
    rows[10] = "..@.........F.................";
    rows[11] = "=====....=====================";
    rows[12] = "#####....#####################";
    return rows;
}

// --- input scripts -----------------------------------------------------------------

// An input script written in frame order from a running cursor.
class Script {
public:
    struct Tap {
        int frame;
        Point at;
        std::string meantFor;   // the top screen or overlay that should take it
        std::string what;
    };

    int now() const { return now_; }
    Script& wait(int frames) {
        now_ += frames;
        return *this;
    }
    // A touch that begins and ends on the point in the next two frames.
    Script& tap(Point p, const std::string& meantFor, const std::string& what) {
        taps_.push_back({now_, p, meantFor, what});
        line(std::to_string(now_) + " touch began " + std::to_string(nextTouch_) + " " + number(p.x) + " " +
             number(p.y) + "  # " + what);
        line(std::to_string(now_ + 1) + " touch ended " + std::to_string(nextTouch_) + " " + number(p.x) + " " +
             number(p.y));
        ++nextTouch_;
        now_ += 2;
        return *this;
    }
    Script& keyDown(const std::string& key) {
        line(std::to_string(now_) + " key down " + key);
        ++now_;
        return *this;
    }
    Script& keyUp(const std::string& key) {
        line(std::to_string(now_) + " key up " + key);
        ++now_;
        return *this;
    }
    Script& press(const std::string& key) { return keyDown(key).keyUp(key); }

    const std::string& text() const { return text_; }
    const std::vector<Tap>& taps() const { return taps_; }

private:
    static std::string number(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    void line(const std::string& l) { text_ += l + "\n"; }

    int now_ = 1;
    int nextTouch_ = 1;
    std::string text_;
    std::vector<Tap> taps_;
};

// --- traces ----------------------------------------------------------------------------

struct Frame {
    long frame = 0;
    std::string scene;
    std::vector<std::string> overlays;
    int level = 0;
    bool paused = false;
    bool hasHero = false;
    float heroX = 0, heroY = 0;
    bool dying = false;
    int lives = 0, time = 0, bullets = 0;
    std::array<bool, 3> gems{};
    std::vector<std::string> events;

    // "GameScene" or "GameScene+PauseLayer", overlays bottom to top.
    std::string screen() const {
        std::string s = scene;
        for (const std::string& o : overlays) s += "+" + o;
        return s;
    }
    bool has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // What takes a tap: the top overlay, or the screen without one.
    const std::string& top() const { return overlays.empty() ? scene : overlays.back(); }
    bool showing(const std::string& name) const {
        return scene == name || std::find(overlays.begin(), overlays.end(), name) != overlays.end();
    }
};

class Trace {
public:
    std::vector<Frame> frames;

    static Trace read(const fs::path& p) {
        Trace t;
        std::istringstream in(readFile(p));
        for (std::string line; std::getline(in, line);) {
            rapidjson::Document d;
            d.Parse(line.c_str());
            if (d.HasParseError() || !d.IsObject()) {
                ADD_FAILURE() << "not a trace line: " << line;
                continue;
            }
            // A field of the wrong kind reads as empty and fails the flow's checks.
            auto text = [](const rapidjson::Value& v) { return v.IsString() ? std::string(v.GetString()) : ""; };
            auto field = [&](const rapidjson::Value& o, const char* k) -> const rapidjson::Value& {
                static const rapidjson::Value none;
                return o.IsObject() && o.HasMember(k) ? o[k] : none;
            };
            auto integer = [](const rapidjson::Value& v) { return v.IsInt64() ? long(v.GetInt64()) : -1L; };
            auto flag = [](const rapidjson::Value& v) { return v.IsBool() && v.GetBool(); };
            auto real = [](const rapidjson::Value& v) { return v.IsNumber() ? float(v.GetDouble()) : 0.0f; };
            Frame f;
            f.frame = integer(field(d, "frame"));
            f.scene = text(field(d, "scene"));   // null once the program has ended
            if (field(d, "overlays").IsArray())
                for (const auto& o : d["overlays"].GetArray()) f.overlays.push_back(text(o));
            f.level = int(integer(field(d, "level")));
            f.paused = flag(field(d, "paused"));
            if (const auto& hero = field(d, "hero"); hero.IsObject()) {
                f.hasHero = true;
                f.heroX = real(field(hero, "x"));
                f.heroY = real(field(hero, "y"));
                f.dying = flag(field(hero, "dying"));
            }
            f.lives = int(integer(field(field(d, "counters"), "lives")));
            f.time = int(integer(field(field(d, "counters"), "time")));
            f.bullets = int(integer(field(field(d, "counters"), "bullets")));
            if (field(d, "gems").IsArray() && d["gems"].Size() == 3)
                for (rapidjson::SizeType i = 0; i < 3; ++i) f.gems[i] = flag(d["gems"][i]);
            if (field(d, "events").IsArray())
                for (const auto& e : d["events"].GetArray()) f.events.push_back(text(e));
            t.frames.push_back(std::move(f));
        }
        return t;
    }

    // The frame with this number (frames count from 1), or nullptr.
    const Frame* at(long frame) const {
        if (frame < 1 || size_t(frame) > frames.size()) return nullptr;
        return &frames[size_t(frame - 1)];
    }

    // The screens in the order they came, each once per stay.
    std::vector<std::string> screens() const {
        std::vector<std::string> out;
        for (const Frame& f : frames)
            if (out.empty() || out.back() != f.screen()) out.push_back(f.screen());
        return out;
    }

    // The number of the first frame at or after `from` that noted the event; 0 if none.
    long firstWith(const std::string& event, long from = 1) const {
        for (const Frame& f : frames)
            if (f.frame >= from && f.has(event)) return f.frame;
        return 0;
    }
    // The number of the first frame at or after `from` that shows the screen or overlay; 0 if none.
    long firstShowing(const std::string& name, long from = 1) const {
        for (const Frame& f : frames)
            if (f.frame >= from && f.showing(name)) return f.frame;
        return 0;
    }

    // Every event of frames from..to (inclusive) that starts with the prefix, in order.
    std::vector<std::string> events(const std::string& prefix, long from = 1, long to = 1L << 40) const {
        std::vector<std::string> out;
        for (const Frame& f : frames) {
            if (f.frame < from || f.frame > to) continue;
            for (const std::string& e : f.events)
                if (e.rfind(prefix, 0) == 0) out.push_back(e);
        }
        return out;
    }
    int count(const std::string& event, long from = 1, long to = 1L << 40) const {
        int n = 0;
        for (const std::string& e : events(event, from, to)) n += e == event;
        return n;
    }
};

// --- the program ------------------------------------------------------------------------

struct RunResult {
    int code = -1;
    std::string out, err;
    Trace trace;
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = testkit::programPath();
        res_ = fs::path(testkit::contentDir());
        if (!fs::exists(binary_)) GTEST_SKIP() << "the program is not built: " << binary_;
        if (!fs::exists(res_ / "node" / "StageNode.csb") || !fs::exists(res_ / "levels" / "0.pvr.ccz"))
            GTEST_SKIP() << "the content is not built in " << res_;
        dir_ = testkit::testDir("brolt-flow");
        fs::create_directories(dir_ / "mine" / "levels");
    }
    void TearDown() override {
        // A failed flow keeps its scripts and traces to look at; so does every
        // flow with BROLT_KEEP_FLOWS set.
        if (!dir_.empty() && !::testing::Test::HasFailure() && !std::getenv("BROLT_KEEP_FLOWS"))
            fs::remove_all(dir_);
    }

    // Our level N, found before the shipped one.
    void writeLevel(int n, const std::vector<std::string>& rows) {
        std::ofstream(dir_ / "mine" / "levels" / (std::to_string(n) + ".pvr.ccz"), std::ios::binary)
            << LevelCode::encode(tmxOf(rows));
    }

    // Runs the program headless on this test's data folder (kept between the
    // runs of one test, like an installation) with the script, for `frames`
    // frames. A small screen of the design's shape keeps the drawing cheap
    // and shows the same design area.
    RunResult run(const Script& script, const std::vector<std::string>& args, int frames) {
        const fs::path input = dir_ / ("input-" + std::to_string(runs_) + ".txt");
        const fs::path trace = dir_ / ("trace-" + std::to_string(runs_) + ".jsonl");
        ++runs_;
        std::ofstream(input, std::ios::binary) << script.text();
        std::vector<std::string> all = {"--headless", "--screen", "284x160", "--res-dir", res_.string(),
                                        "--data-dir", (dir_ / "data").string(), "--search-path",
                                        (dir_ / "mine").string(), "--frames", std::to_string(frames),
                                        "--input", input.string(), "--trace", trace.string()};
        all.insert(all.end(), args.begin(), args.end());
        RunResult r = exec(all);
        r.trace = Trace::read(trace);
        checkTaps(script, r.trace);
        return r;
    }

    // The store as the program prints it, one "key=value" a line.
    std::vector<std::string> store() {
        RunResult r = exec({"--data-dir", (dir_ / "data").string(), "--print-store"});
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    const fs::path& res() const { return res_; }

    // Buttons of the screens' layouts.
    Point button(const std::string& file, const std::string& path) const { return layoutPoint(res_, file, path); }

private:
    RunResult exec(const std::vector<std::string>& args) {
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(binary_.string());
        for (const std::string& a : args) cmd += " " + quoted(a);
        cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
        RunResult r;
        r.code = testkit::exitCodeOf(cmd);
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    // A tap in frame F meets the state the trace shows after frame F - 1, and
    // is lost if a fade is still running then.
    static void checkTaps(const Script& script, const Trace& trace) {
        for (const Script::Tap& tap : script.taps()) {
            const Frame* before = trace.at(tap.frame - 1);
            if (!before) continue;   // the run ended before it (asserted by the flow itself)
            EXPECT_EQ(before->top(), tap.meantFor)
                << "the tap on " << tap.what << " at frame " << tap.frame << " met " << before->screen();
            const std::vector<std::string> fades = trace.events("scene:", tap.frame - kFadeFrames, tap.frame - 1);
            EXPECT_TRUE(fades.empty()) << "the tap on " << tap.what << " at frame " << tap.frame
                                       << " came during the fade to " << fades.back();
        }
    }

    fs::path binary_, res_, dir_;
    int runs_ = 0;
};

}  // namespace flows
