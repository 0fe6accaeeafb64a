/*
 * Implements the data side of input events: the position history of a touch, the mapping between
 * key names and key codes, and the factories for the listener types. Both mapping directions
 * compute letters from their offset in the alphabet and look up other keys in one shared table.
 */
#include "engine/Events.h"

namespace engine {

void Touch::setTouchInfo(int id, Vec2f location, bool isStart) {
    id_ = id;
    // Must run before location_ is overwritten. A touch starting at (10, 10) and moved to (13, 10)
    // has previous (10, 10) and delta (3, 0); at the start previous equals location, so the delta
    // is zero.
    previous_ = isStart ? location : location_;
    location_ = location;
    if (isStart) start_ = location;
}

namespace {

struct NamedKey {
    const char* name;
    KeyCode code;
};

// Names and codes must stay unique, since the table is searched both ways and the first match
// wins.
constexpr NamedKey kNamedKeys[] = {
    {"left", KeyCode::Left},     {"right", KeyCode::Right},   {"up", KeyCode::Up},
    {"down", KeyCode::Down},     {"space", KeyCode::Space},   {"shift", KeyCode::Shift},
    {"escape", KeyCode::Escape}, {"enter", KeyCode::Enter},   {"backspace", KeyCode::Backspace},
    {"pageup", KeyCode::PageUp}, {"pagedown", KeyCode::PageDown}, {"tab", KeyCode::Tab},
    {"pause", KeyCode::Pause},
};

}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
    // One-character names never reach the table. "c" gives 200 + 2 = 202 and "C" gives 100 + 2 =
    // 102, while a digit gives None.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return KeyCode(int(KeyCode::LowerA) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return KeyCode(int(KeyCode::A) + (c - 'A'));
        return KeyCode::None;
    }
    for (const auto& k : kNamedKeys)
        if (name == k.name) return k.code;
    return KeyCode::None;
}

std::string keyCodeName(KeyCode code) {
    int v = int(code);
    if (v >= int(KeyCode::A) && v <= int(KeyCode::Z)) return std::string(1, char('A' + (v - int(KeyCode::A))));
    if (v >= int(KeyCode::LowerA) && v <= int(KeyCode::LowerZ))
        return std::string(1, char('a' + (v - int(KeyCode::LowerA))));
    for (const auto& k : kNamedKeys)
        if (k.code == code) return k.name;
    // KeyCode::None and codes without a name end up here.
    return "";
}

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() { return makeRef<EventListenerKeyboard>(); }

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                        std::function<void(EventCustom*)> callback) {
    RefPtr<EventListenerCustom> l = makeRef<EventListenerCustom>();
    l->eventName_ = eventName;
    l->callback = std::move(callback);
    return l;
}

}  // namespace engine
