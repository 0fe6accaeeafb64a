/*
 * Keeps the player's choices for the run and carries them to and from the JSON settings. Reading
 * starts from the defaults and replaces only what the document gives in the right type; keys pass
 * through addKey, which bind uses too, so that rule holds for both the file and the settings
 * screen. The first get takes the preferences from Settings and keeps them until set or reset.
 * Saving rebuilds only the preferences member in the settings document and then replaces the file.
 */
#include "data/Preferences.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "data/Settings.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

using engine::KeyCode;

namespace {

const char* const kMember = "preferences";
constexpr size_t kMaxKeysPerAction = 8;

// Empty until the first get, and again after reset; that emptiness is what makes get ask Settings.
std::unique_ptr<Preferences>& current() {
    static std::unique_ptr<Preferences> prefs;
    return prefs;
}

std::string settingsPath() { return engine::FileUtils::getInstance()->getWritablePath() + "settings.json"; }

// A letter's other case, or the key itself.
KeyCode otherCase(KeyCode k) {
    // Works by distance from the start of the alphabet, so both letter ranges must stay contiguous
    // and in the same order: D lies 3 after A and becomes the code 3 after LowerA.
    const int v = int(k);
    if (v >= int(KeyCode::A) && v <= int(KeyCode::Z)) return KeyCode(v - int(KeyCode::A) + int(KeyCode::LowerA));
    if (v >= int(KeyCode::LowerA) && v <= int(KeyCode::LowerZ))
        return KeyCode(v - int(KeyCode::LowerA) + int(KeyCode::A));
    return k;
}

}  // namespace

// Indexed by the enum's value, so the order must match Action. The names are also the member names
// under "keys" in the file; after a renaming, keys saved under the old name would no longer be
// found.
const char* Preferences::actionName(Action a) {
    static const char* const kNames[] = {"left", "right", "jump", "fire", "pause"};
    return kNames[int(a)];
}

Preferences::Preferences() {
    // Letters are listed in both cases, as addKey would store them, because actionFor compares
    // exact codes.
    keys[int(Action::Left)] = {KeyCode::Left, KeyCode::A, KeyCode::LowerA};
    keys[int(Action::Right)] = {KeyCode::Right, KeyCode::D, KeyCode::LowerD};
    keys[int(Action::Jump)] = {KeyCode::Space, KeyCode::Up, KeyCode::J, KeyCode::LowerJ};
    keys[int(Action::Fire)] = {KeyCode::Shift, KeyCode::K, KeyCode::LowerK};
    keys[int(Action::Pause)] = {KeyCode::Pause};
}

bool Preferences::actionFor(KeyCode key, Action& out) const {
    // A kept key in a hand-edited file binds nothing.
    if (isKeptKey(key)) {
        // F11 also sets out to Pause while the answer is false, so a caller must look at the
        // result before using out.
        out = Action::Pause;
        return key == KeyCode::Escape;
    }
    for (int a = 0; a < kActionCount; ++a) {
        if (std::find(keys[size_t(a)].begin(), keys[size_t(a)].end(), key) != keys[size_t(a)].end()) {
            out = Action(a);
            return true;
        }
    }
    // Reached only when no binding matched. addKey refuses pad buttons, so their meaning is fixed
    // here.
    switch (key) {
    case KeyCode::PadLeft: out = Action::Left; return true;
    case KeyCode::PadRight: out = Action::Right; return true;
    case KeyCode::PadUp:
    case KeyCode::PadA: out = Action::Jump; return true;
    case KeyCode::PadB:
    case KeyCode::PadX: out = Action::Fire; return true;
    case KeyCode::PadStart:
    case KeyCode::PadBack: out = Action::Pause; return true;
    default: return false;
    }
}

bool Preferences::isKeptKey(KeyCode key) { return key == KeyCode::Escape || key == KeyCode::F11; }

bool Preferences::canBind(KeyCode key) {
    const int v = int(key);
    // Relies on the pad codes standing together in the enum, from PadLeft to PadBack.
    const bool pad = v >= int(KeyCode::PadLeft) && v <= int(KeyCode::PadBack);
    // A key without a name is refused because save stores keys by name and could not bring it
    // back.
    return key != KeyCode::None && !pad && !isKeptKey(key) && !engine::keyCodeName(key).empty();
}

bool Preferences::addKey(Action action, KeyCode key) {
    if (!canBind(key)) return false;
    std::vector<KeyCode> bound = {key};
    if (otherCase(key) != key) bound.push_back(otherCase(key));
    // The key is taken out of every list, the action's own included, so it is never there twice
    // and adding it again moves it to the end. With the defaults, giving K to Jump removes both
    // cases from Fire and leaves it Shift.
    for (auto& list : keys)
        for (KeyCode k : bound) list.erase(std::remove(list.begin(), list.end(), k), list.end());
    auto& list = keys[size_t(action)];
    list.insert(list.end(), bound.begin(), bound.end());
    return true;
}

bool Preferences::bind(Action action, KeyCode key) {
    // Asked before the list is emptied, so that a refused key costs the action nothing. A
    // successful bind can still leave another action without keys, when it held only this one.
    if (!canBind(key)) return false;
    keys[size_t(action)].clear();
    return addKey(action, key);
}

std::string Preferences::keysText(Action action) const {
    std::string text = action == Action::Pause ? engine::keyCodeName(KeyCode::Escape) : "";
    for (KeyCode k : keys[size_t(action)]) {
        // A letter shows once, in lower case; a kept key is not the player's.
        const int v = int(k);
        // Skipping the upper case loses nothing, since addKey stores the lower case along with it.
        if ((v >= int(KeyCode::A) && v <= int(KeyCode::Z)) || isKeptKey(k)) continue;
        if (!text.empty()) text += " / ";
        text += engine::keyCodeName(k);
    }
    return text.empty() ? "-" : text;
}

Preferences Preferences::fromJson(const rapidjson::Value& settings) {
    Preferences p;
    if (!settings.IsObject() || !settings.HasMember(kMember) || !settings[kMember].IsObject()) return p;
    const auto& o = settings[kMember];
    // A whole number out of range is brought to the nearer end, 150 to 100 and -5 to 0; a value of
    // another type leaves the default.
    auto volume = [&](const char* name, int& out) {
        if (o.HasMember(name) && o[name].IsInt()) out = std::clamp(o[name].GetInt(), 0, 100);
    };
    volume("musicVolume", p.musicVolume);
    volume("effectVolume", p.effectVolume);
    if (o.HasMember("fullscreen") && o["fullscreen"].IsBool()) p.fullscreen = o["fullscreen"].GetBool();
    if (o.HasMember("pauseOnFocusLoss") && o["pauseOnFocusLoss"].IsBool())
        p.pauseOnFocusLoss = o["pauseOnFocusLoss"].GetBool();
    if (!o.HasMember("keys") || !o["keys"].IsObject()) return p;
    const auto& k = o["keys"];
    // Through the binding rule (addKey), action by action: a key stays with
    // the first action that names it, however often the file repeats it...
    const Preferences defaults;
    // The keys the file has already given away. Without this list addKey would move a repeated key
    // to the later action, and the last mention would win instead of the first.
    std::vector<KeyCode> taken;
    auto isTaken = [&](KeyCode code) { return std::find(taken.begin(), taken.end(), code) != taken.end(); };
    std::array<bool, kActionCount> named{};
    // An action is emptied only if the file has an array for it. The others keep their defaults,
    // from which addKey still removes any key that a named action takes.
    for (int a = 0; a < kActionCount; ++a) {
        const char* name = actionName(Action(a));
        named[size_t(a)] = k.HasMember(name) && k[name].IsArray();
        if (named[size_t(a)]) p.keys[size_t(a)].clear();
    }
    for (int a = 0; a < kActionCount; ++a) {
        if (!named[size_t(a)]) continue;
        for (const auto& v : k[actionName(Action(a))].GetArray()) {
            // Tested before a key joins, and a letter joins as two codes, so a list of 7 can still
            // grow to 9.
            if (p.keys[size_t(a)].size() >= kMaxKeysPerAction) break;
            // Anything but a string becomes None, which addKey refuses, so a bad entry is passed
            // over and the rest of the list still counts.
            const KeyCode code = v.IsString() ? engine::keyCodeFromName(v.GetString()) : KeyCode::None;
            if (isTaken(code) || !p.addKey(Action(a), code)) continue;
            taken.push_back(code);
            // Both cases are marked, or the other case of a letter under a later action would take
            // the pair away again. For other keys this repeats the same code, which does no harm.
            taken.push_back(otherCase(code));
        }
    }
    // ...and an action left with no key of its own keeps the defaults no other took.
    for (int a = 0; a < kActionCount; ++a) {
        auto& keys = p.keys[size_t(a)];
        if (!keys.empty()) continue;
        // If the file gives "k" to jump and an empty list to fire, fire gets only Shift back,
        // because K is taken in both cases. An action whose defaults are all taken stays without
        // keys.
        for (KeyCode code : defaults.keys[size_t(a)])
            if (!isTaken(code)) keys.push_back(code);
    }
    return p;
}

Preferences Preferences::fromJson(const std::string& settingsText) {
    rapidjson::Document doc;
    std::string reason;
    // A text that cannot be parsed gives the defaults throughout; the reason is not passed on.
    if (!engine::JsonReader::parse(settingsText, Settings::kMaxFileBytes, doc, reason)) return Preferences();
    return fromJson(doc);
}

Preferences& Preferences::get() {
    if (!current()) current() = std::make_unique<Preferences>(Settings::takePreferences());
    return *current();
}

// Replaces the stored object, so a reference from an earlier get must not be used afterwards; the
// same goes for reset.
void Preferences::set(const Preferences& prefs) { current() = std::make_unique<Preferences>(prefs); }

void Preferences::reset() { current().reset(); }

bool Preferences::save() const {
    const std::string path = settingsPath();
    auto* files = engine::FileUtils::getInstance();
    rapidjson::Document doc;
    std::string reason;
    // Through the settings' own guards; the machine's settings keep their defaults when the file is not sound.
    if (!engine::JsonReader::parseFile(path, Settings::kMaxFileBytes, doc, reason) || !doc.IsObject()) doc.SetObject();
    auto& alloc = doc.GetAllocator();
    rapidjson::Value o(rapidjson::kObjectType);
    o.AddMember("musicVolume", musicVolume, alloc);
    o.AddMember("effectVolume", effectVolume, alloc);
    o.AddMember("fullscreen", fullscreen, alloc);
    o.AddMember("pauseOnFocusLoss", pauseOnFocusLoss, alloc);
    rapidjson::Value k(rapidjson::kObjectType);
    for (int a = 0; a < kActionCount; ++a) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (KeyCode code : keys[size_t(a)]) {
            // Given the allocator, the value copies the name, which may come from a temporary
            // string. The action names below need no copy, as they are literals that outlive the
            // document.
            rapidjson::Value name(engine::keyCodeName(code).c_str(), alloc);
            list.PushBack(name, alloc);
        }
        k.AddMember(rapidjson::StringRef(actionName(Action(a))), list, alloc);
    }
    o.AddMember("keys", k, alloc);
    // AddMember does not look for an existing name, so the old object has to go first or the file
    // would hold two. The other members of the document stay.
    if (doc.HasMember(kMember)) doc.RemoveMember(kMember);
    doc.AddMember(rapidjson::StringRef(kMember), o, alloc);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    doc.Accept(w);
    // Written beside and moved over, so a crash never leaves half a file.
    const std::string temp = path + ".new";
    // The new file lies in the same folder, so the rename below stays within one file system.
    if (!files->writeStringToFile(std::string(buffer.GetString()) + "\n", temp)) {
        engine::logMessage(engine::LogLevel::Error, "cannot write %s; the settings are kept for this run only",
                           temp.c_str());
        return false;
    }
    std::error_code ec;
    // With the error code, a failure is reported through ec instead of thrown, and save can log it
    // and answer false.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::logMessage(engine::LogLevel::Error, "cannot replace %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}
