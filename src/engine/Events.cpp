/*
 * Translates between key names and key codes in both directions, and also holds the touch update
 * and the listener factories. Both directions read the same two tables, one of fixed names and one
 * of numbered ranges, while single letters are computed from their place in the alphabet. An entry
 * added to a table therefore works for parsing and for naming at once.
 */
#include "engine/Events.h"

namespace engine {

// Shifts the current location into the previous one, so the old value must be read before it is
// overwritten. A touch that starts at (10, 10) and moves to (14, 10) has previous (10, 10), delta
// (4, 0) and an unchanged start.
void Touch::setTouchInfo(int id, Vec2f location, bool isStart) {
    id_ = id;
    previous_ = isStart ? location : location_;
    location_ = location;
    if (isStart) start_ = location;
}

namespace {

struct NamedKey {
    const char* name;
    KeyCode code;
};

// Searched from the top by name and by code, so if a code had two names, keyCodeName would return
// the first.
constexpr NamedKey kNamedKeys[] = {
    {"left", KeyCode::Left},     {"right", KeyCode::Right},   {"up", KeyCode::Up},
    {"down", KeyCode::Down},     {"space", KeyCode::Space},   {"shift", KeyCode::Shift},
    {"escape", KeyCode::Escape}, {"enter", KeyCode::Enter},   {"backspace", KeyCode::Backspace},
    {"pageup", KeyCode::PageUp}, {"pagedown", KeyCode::PageDown}, {"tab", KeyCode::Tab},
    {"pause", KeyCode::Pause},
    {"kp.", KeyCode::KeypadPeriod}, {"kp/", KeyCode::KeypadDivide}, {"kp*", KeyCode::KeypadMultiply},
    {"kp-", KeyCode::KeypadMinus},  {"kp+", KeyCode::KeypadPlus},   {"kp=", KeyCode::KeypadEquals},
    {"ctrl", KeyCode::Ctrl},     {"alt", KeyCode::Alt},       {"super", KeyCode::Super},
    {"menu", KeyCode::Menu},     {"insert", KeyCode::Insert}, {"delete", KeyCode::Delete},
    {"home", KeyCode::Home},     {"end", KeyCode::End},       {"capslock", KeyCode::CapsLock},
    {"numlock", KeyCode::NumLock}, {"scrolllock", KeyCode::ScrollLock}, {"printscreen", KeyCode::PrintScreen},
    {"minus", KeyCode::Minus},   {"equals", KeyCode::Equals}, {"leftbracket", KeyCode::LeftBracket},
    {"rightbracket", KeyCode::RightBracket}, {"backslash", KeyCode::Backslash},
    {"semicolon", KeyCode::Semicolon}, {"apostrophe", KeyCode::Apostrophe}, {"grave", KeyCode::Grave},
    {"comma", KeyCode::Comma},   {"period", KeyCode::Period}, {"slash", KeyCode::Slash},
    {"nonusbackslash", KeyCode::NonUsBackslash},
    {"pad-left", KeyCode::PadLeft}, {"pad-right", KeyCode::PadRight}, {"pad-up", KeyCode::PadUp},
    {"pad-down", KeyCode::PadDown}, {"pad-a", KeyCode::PadA},         {"pad-b", KeyCode::PadB},
    {"pad-x", KeyCode::PadX},       {"pad-start", KeyCode::PadStart}, {"pad-back", KeyCode::PadBack},
};

// Keys named by a prefix and a number: "0".."9", "f1".."f24", "kp0".."kp9", "key1".."key511".
struct NumberedKeys {
    // The code for number low is first, and the codes of the range must be consecutive in KeyCode.
    // For "f5" the result is F1 + 5 - 1.
    const char* prefix;
    KeyCode first;
    int low, count;
};

constexpr NumberedKeys kNumberedKeys[] = {
    {"", KeyCode::Digit0, 0, 10},
    {"f", KeyCode::F1, 1, 24},
    {"kp", KeyCode::Keypad0, 0, 10},
    {"key", KeyCode(int(KeyCode::OtherKey) + 1), 1, kOtherKeyCount - 1},
};

// The number that ends name after prefix: plain decimal digits, no sign, no leading zero.
bool numberAfter(const std::string& name, const std::string& prefix, int& out) {
    // The prefix alone is not enough; at least one character must follow it.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = name.substr(prefix.size());
    // Three digits at most keep n below 1000, so it cannot overflow. Refusing "05" while accepting
    // "0" leaves one spelling for each number.
    if (digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // Written only on success.
    out = n;
    return true;
}

}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
    // Letters are matched by case, so "a" and "A" give different codes. A single digit falls
    // through to the numbered table with the empty prefix.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return KeyCode(int(KeyCode::LowerA) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return KeyCode(int(KeyCode::A) + (c - 'A'));
    }
    for (const auto& k : kNamedKeys)
        if (name == k.name) return k.code;
    for (const auto& keys : kNumberedKeys) {
        int n = 0;
        // The upper bound is exclusive: "f24" passes because 24 < 1 + 24, while "f25" matches no
        // range and ends as None.
        if (numberAfter(name, keys.prefix, n) && n >= keys.low && n < keys.low + keys.count)
            return KeyCode(int(keys.first) + n - keys.low);
    }
    return KeyCode::None;
}

std::string keyCodeName(KeyCode code) {
    int v = int(code);
    if (v >= int(KeyCode::A) && v <= int(KeyCode::Z)) return std::string(1, char('A' + (v - int(KeyCode::A))));
    if (v >= int(KeyCode::LowerA) && v <= int(KeyCode::LowerZ))
        return std::string(1, char('a' + (v - int(KeyCode::LowerA))));
    for (const auto& k : kNamedKeys)
        if (k.code == code) return k.name;
    for (const auto& keys : kNumberedKeys) {
        // Reverses the sum in keyCodeFromName. For OtherKey + 129 the range starts at OtherKey +
        // 1, so n is 128 and low + n gives "key129".
        const int n = v - int(keys.first);
        if (n >= 0 && n < keys.count) return keys.prefix + std::to_string(keys.low + n);
    }
    // Reached for None and for codes in no table, such as OtherKey itself.
    return "";
}

KeyCode menuKeyFor(KeyCode code) {
    switch (code) {
    case KeyCode::PadLeft: return KeyCode::Left;
    case KeyCode::PadRight: return KeyCode::Right;
    case KeyCode::PadUp: return KeyCode::Up;
    case KeyCode::PadDown: return KeyCode::Down;
    case KeyCode::PadA:
    case KeyCode::PadStart: return KeyCode::Enter;
    case KeyCode::PadBack: return KeyCode::Escape;
    // PadB and PadX come through here unchanged, like the keyboard keys.
    default: return code;
    }
}

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() { return makeRef<EventListenerKeyboard>(); }

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                        std::function<void(EventCustom*)> callback) {
    RefPtr<EventListenerCustom> l = makeRef<EventListenerCustom>();
    // The name has no setter, so a listener keeps the event name it was created with.
    l->eventName_ = eventName;
    l->callback = std::move(callback);
    return l;
}

}  // namespace engine
