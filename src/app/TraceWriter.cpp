/*
 * Turns the state of the running game into one JSON line per frame and appends it to a file. A
 * frame's path is writeFrame, which takes the notes gathered since the last call, then frameJson,
 * which asks screensOf for the screens and reads the rest from the play scene, the game data and
 * the level lists. Collecting notes is a program-wide switch that open turns on and the destructor
 * turns off, so two writers alive at once would share it and its notes.
 */
#include "app/TraceWriter.h"

#include <cxxabi.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/TraceNamed.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "play/GameScene.h"
#include "world/LevelLists.h"
#if __has_include("data/TransLayer.h")
#include "data/TransLayer.h"
#define BROLT_TRACE_KNOWS_TRANS_LAYER 1
#endif

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

const char kEnginePrefix[] = "engine::";

// typeid on a reference gives the node's real class, not engine::Node. The demangled text is
// allocated with malloc and has to go back through free, which also accepts the null of a failed
// call; in that case the raw name stands in.
std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// Searching backwards from position 0 can match only at the very start, so "engine::Node" passes
// and a name with "engine::" further in does not.
bool isEngineClass(const std::string& name) { return name.rfind(kEnginePrefix, 0) == 0; }

// One candidate for the screen list. Entries are kept in drawing order, which screensOf relies on
// to tell what lies above what.
struct Entry {
    std::string name;
    bool overlay;
};

// A node that says what it is, or (until every screen does) a modal overlay
// or a game class among the scene's own children, by its class.
void consider(engine::Node* node, bool byClass, std::vector<Entry>& out) {
    // Tested before byClass, so a node that names itself counts at whatever depth screensOf looks,
    // and it decides for itself whether it is an overlay.
    if (const auto* named = dynamic_cast<const TraceNamed*>(node)) {
        out.push_back({named->traceName(), named->isTraceOverlay()});
        return;
    }
#ifdef BROLT_TRACE_KNOWS_TRANS_LAYER
    if (dynamic_cast<const TransLayer*>(node)) {
        out.push_back({TraceWriter::nameOf(node), true});
        return;
    }
#endif
    // From here on only the scene's direct children qualify. The scene itself and the
    // grandchildren come with byClass false, or plain world nodes would pass for screens.
    if (!byClass) return;
    if (isEngineClass(className(*node))) return;
    out.push_back({TraceWriter::nameOf(node), false});
}

// The digits go in raw because the writer's own number call takes a double: 0.1f would come out as
// 0.10000000149011612. The text "null" from formatFloat becomes a real JSON null.
void writeFloat(JsonWriter& w, float v) {
    const std::string text = TraceWriter::formatFloat(v);
    if (text == "null")
        w.Null();
    else
        w.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
}

void writeHero(JsonWriter& w, const Player& hero) {
    w.Key("hero");
    w.StartObject();
    w.Key("x"); writeFloat(w, hero.getPositionX());
    w.Key("y"); writeFloat(w, hero.getPositionY());
    w.Key("vx"); writeFloat(w, hero.velocity.x);
    w.Key("vy"); writeFloat(w, hero.velocity.y);
    w.Key("onGround"); w.Bool(hero.onGroundFlag);
    w.Key("onLift"); w.Bool(hero.onLiftFlag);
    w.Key("dying"); w.Bool(hero.isDying);
    w.Key("protected"); w.Bool(hero.isProtected);
    w.Key("invincible"); w.Bool(hero.isInvincible);
    w.Key("direction"); w.Int(hero.getDirection());
    w.EndObject();
}

}  // namespace

std::unique_ptr<TraceWriter> TraceWriter::open(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot be written: " + std::strerror(errno);
        return nullptr;
    }
    // Throws away notes left from before this trace, so the first frame does not report them as
    // its own. Both calls come after the file is open, so a failed open leaves collecting as it
    // was.
    trace::take();
    trace::setEnabled(true);
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<TraceWriter>(new TraceWriter(f, path));
}

TraceWriter::~TraceWriter() {
    trace::setEnabled(false);
    // Closing may still fail on the last data. That is logged only when no write error has been
    // reported already.
    if (std::fclose(file_) != 0 && !failed_)
        engine::logMessage(engine::LogLevel::Error, "%s: the trace could not be completed: %s", path_.c_str(),
                           std::strerror(errno));
}

void TraceWriter::writeFrame(long frame) {
    // The notes are taken even after a failure, so they do not pile up for the rest of the run.
    // Once a write has failed no more lines follow, since the last one may be cut off in the
    // middle.
    const std::string line = frameJson(frame, trace::take()) + "\n";
    if (failed_) return;
    // Flushed every frame: the trace of a run that breaks off is the bug report.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        engine::logMessage(engine::LogLevel::Error, "%s: the trace could not be written: %s", path_.c_str(),
                           std::strerror(errno));
        failed_ = true;
    }
}

std::string TraceWriter::formatFloat(float v) {
    // JSON has no infinity or NaN, so these become null.
    if (!std::isfinite(v)) return "null";
    char buffer[48];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return "null";
    // to_chars writes no terminating zero; the end pointer gives the length.
    std::string text(buffer, end);
    // Keep it a float to the reader: 3 -> 3.0.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string TraceWriter::nameOf(engine::Node* node) {
    if (!node) return "";
    if (const auto* named = dynamic_cast<const TraceNamed*>(node)) return named->traceName();
    if (!node->getName().empty()) return node->getName();
    std::string name = className(*node);
    // sizeof counts the terminating zero, hence the minus one: 8 characters go, and
    // "engine::Scene" becomes "Scene".
    if (isEngineClass(name)) name.erase(0, sizeof kEnginePrefix - 1);
    return name;
}

TraceWriter::Screens TraceWriter::screensOf(engine::Scene* scene) {
    Screens screens;
    if (!scene) return screens;
    // In drawing order: the scene, its children, and their children (where
    // the play layer keeps its tutorial); deeper nodes are the world itself.
    std::vector<Entry> found;
    consider(scene, false, found);
    for (const auto& child : scene->getChildren()) {
        consider(child.get(), true, found);
        for (const auto& grandchild : child->getChildren()) consider(grandchild.get(), false, found);
    }
    // No node named itself or qualified by class, so the scene's own name has to do.
    if (found.empty()) {
        screens.scene = nameOf(scene);
    } else {
        size_t base = found.size();
        // Finds the topmost entry that is not an overlay; whatever lies below it is covered and
        // dropped. With A, overlay B, C, overlay D the base is 2: the scene is C and the only
        // overlay is D.
        for (size_t i = found.size(); i-- > 0;)
            if (!found[i].overlay) {
                base = i;
                break;
            }
        // With overlays P and Q alone, P becomes the scene and Q stays an overlay.
        if (base == found.size()) base = 0;   // only overlays: a stand-alone one is the screen
        screens.scene = found[base].name;
        for (size_t i = base + 1; i < found.size(); ++i)
            if (found[i].overlay) screens.overlays.push_back(found[i].name);
    }
    // The notification layer is drawn above every scene: a house ad there is the top overlay.
    if (engine::Node* notification = engine::Director::getInstance()->getNotificationNode()) {
        std::vector<Entry> above;
        for (const auto& child : notification->getChildren()) {
            consider(child.get(), false, above);
            for (const auto& grandchild : child->getChildren()) consider(grandchild.get(), false, above);
        }
        // Only overlays count here; other entries of this layer never replace the scene's name.
        for (const Entry& e : above)
            if (e.overlay) screens.overlays.push_back(e.name);
    }
    return screens;
}

std::string TraceWriter::frameJson(long frame, const std::vector<std::string>& events) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    const Screens screens = screensOf(running);
    // Null outside play. The hero and camera keys are then left out altogether, not written as
    // null, and the level number comes from the game data.
    GameScene* play = running ? GameScene::inScene(running) : nullptr;
    DataStub* data = DataStub::getInstance();

    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("frame"); w.Int64(frame);
    w.Key("scene");
    if (running) w.String(screens.scene.c_str(), rapidjson::SizeType(screens.scene.size()));
    else w.Null();
    w.Key("overlays");
    w.StartArray();
    for (const std::string& o : screens.overlays) w.String(o.c_str(), rapidjson::SizeType(o.size()));
    w.EndArray();
    w.Key("level"); w.Int(play ? play->getLevelNum() : data->currentLevelNum);
    w.Key("paused"); w.Bool(data->paused);
    if (play && play->getHero()) writeHero(w, *play->getHero());
    if (play) {
        w.Key("camera");
        w.StartObject();
        w.Key("x"); writeFloat(w, play->getCamera().x);
        w.Key("y"); writeFloat(w, play->getCamera().y);
        w.EndObject();
    }
    w.Key("counters");
    w.StartObject();
    w.Key("coins"); w.Int(data->coinNum);
    w.Key("bullets"); w.Int(data->bulletNum);
    w.Key("lives"); w.Int(data->bloodNum);
    w.Key("time"); w.Int(data->timeLeft);
    w.EndObject();
    w.Key("gems");
    w.StartArray();
    for (bool found : data->levelGemFound) w.Bool(found);
    w.EndArray();
    w.Key("actors"); w.Uint64(LevelLists::get().cachedCharacters.size());
    w.Key("events");
    w.StartArray();
    for (const std::string& e : events) w.String(e.c_str(), rapidjson::SizeType(e.size()));
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
