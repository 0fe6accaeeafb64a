// SDL events become engine touches and keys: ids, world locations, letter
// case, the back key, and nothing left held when focus goes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "kit/TestKit.h"
#include "platform/SdlInput.h"

using engine::KeyCode;
using engine::Vec2f;

namespace {

// Records everything a fixed-priority listener hears.
class InputLog : public ::testing::Test {
protected:
    // The listeners are added after the reset, to the dispatcher the director has from then on,
    // and each test starts with an empty log.
    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
        touch = engine::EventListenerTouchOneByOne::create();
        // Returns true to take the touch; the tests count on its later moves, end or cancellation
        // reaching the same listener.
        touch->onTouchBegan = [this](engine::Touch* t, void*) { note("began", t); return true; };
        touch->onTouchMoved = [this](engine::Touch* t, void*) { note("moved", t); };
        touch->onTouchEnded = [this](engine::Touch* t, void*) { note("ended", t); };
        touch->onTouchCancelled = [this](engine::Touch* t, void*) { note("cancelled", t); };
        dispatcher->addEventListenerWithFixedPriority(touch.get(), -1);
        keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, void*) { log.push_back("press " + engine::keyCodeName(k)); };
        keys->onKeyReleased = [this](KeyCode k, void*) { log.push_back("release " + engine::keyCodeName(k)); };
        dispatcher->addEventListenerWithFixedPriority(keys.get(), -1);
    }
    // The handlers above point at this fixture, so the director is reset before the fixture is
    // destroyed.
    void TearDown() override { engine::Director::getInstance()->resetForTests(); }

    // The log keeps the kind and the id, as in "began 0", while the location goes into last and
    // replaces the one before. Positions therefore have to be checked right after the event that
    // made them.
    void note(const char* what, engine::Touch* t) {
        log.push_back(std::string(what) + " " + std::to_string(t->getId()));
        last = t->getLocation();
    }

    // Both callbacks ask the director each time they are called, so frame and design sizes set
    // after this still take effect.
    platform::SdlInput makeInput() {
        return platform::SdlInput([] { return engine::Director::getInstance()->getEventDispatcher(); },
                                  [](Vec2f px) { return engine::Director::getInstance()->convertPixelToWorld(px); });
    }

    // SDL_Event is a union, so only the member that belongs to the type may be filled. The which
    // value tells a real mouse from one SDL makes up from a finger.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x; e.motion.y = y; e.motion.which = which;
        } else {
            e.button.x = x; e.button.y = y; e.button.button = SDL_BUTTON_LEFT; e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // The keycode says what the key types in the current layout, the scancode where it sits on the
    // keyboard. Rows and tests need both, since the two can disagree.
    static SDL_Event key(Uint32 type, SDL_Keycode k, Uint16 mod, SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // Borrowed from the director, not owned.
    engine::EventDispatcher* dispatcher = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touch;
    engine::RefPtr<engine::EventListenerKeyboard> keys;
    std::vector<std::string> log;
    // World location of the latest touch event of any kind.
    Vec2f last;
};

TEST(SdlInputKeys, MapsKeysAndLetterCase) {
    struct Row {
        SDL_Keycode key;
        Uint16 mod;
        KeyCode expected;
        // Left unknown in most rows, so the keycode alone has to decide there.
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    };
    // Shift and caps lock cancel out: either one gives the capital, both together the small
    // letter. Ctrl does not change the case, and keys other than letters ignore shift, so shift
    // with 1 is still Digit1. When the keycode is no known key, the scancode picks it, and the
    // letter rules then apply to that choice.
    const Row rows[] = {
        {SDLK_a, KMOD_NONE, KeyCode::LowerA},   {SDLK_a, KMOD_LSHIFT, KeyCode::A},
        {SDLK_z, KMOD_RSHIFT, KeyCode::Z},      {SDLK_q, KMOD_CAPS, KeyCode::Q},
        {SDLK_q, KMOD_CAPS | KMOD_LSHIFT, KeyCode::LowerQ},
        {SDLK_m, KMOD_LCTRL, KeyCode::LowerM},  {SDLK_LEFT, KMOD_NONE, KeyCode::Left},
        {SDLK_RIGHT, KMOD_LSHIFT, KeyCode::Right}, {SDLK_UP, KMOD_NONE, KeyCode::Up},
        {SDLK_DOWN, KMOD_NONE, KeyCode::Down},  {SDLK_SPACE, KMOD_NONE, KeyCode::Space},
        {SDLK_LSHIFT, KMOD_LSHIFT, KeyCode::Shift}, {SDLK_RSHIFT, KMOD_NONE, KeyCode::Shift},
        {SDLK_ESCAPE, KMOD_NONE, KeyCode::Escape}, {SDLK_AC_BACK, KMOD_NONE, KeyCode::Escape},
        {SDLK_RETURN, KMOD_NONE, KeyCode::Enter}, {SDLK_KP_ENTER, KMOD_NONE, KeyCode::Enter},
        {SDLK_BACKSPACE, KMOD_NONE, KeyCode::Backspace},
        // Every key a keyboard has: digits, function keys, the keypad, modifiers, editing keys.
        {SDLK_1, KMOD_LSHIFT, KeyCode::Digit1}, {SDLK_0, KMOD_NONE, KeyCode::Digit0},
        {SDLK_F1, KMOD_NONE, KeyCode::F1},      {SDLK_F5, KMOD_NONE, KeyCode::F5},
        {SDLK_F12, KMOD_NONE, KeyCode::F12},    {SDLK_KP_1, KMOD_NUM, KeyCode::Keypad1},
        {SDLK_KP_MINUS, KMOD_NONE, KeyCode::KeypadMinus}, {SDLK_LCTRL, KMOD_LCTRL, KeyCode::Ctrl},
        {SDLK_RCTRL, KMOD_NONE, KeyCode::Ctrl}, {SDLK_LALT, KMOD_NONE, KeyCode::Alt},
        {SDLK_RALT, KMOD_NONE, KeyCode::Alt},   {SDLK_DELETE, KMOD_NONE, KeyCode::Delete},
        {SDLK_HOME, KMOD_NONE, KeyCode::Home},  {SDLK_END, KMOD_NONE, KeyCode::End},
        {SDLK_INSERT, KMOD_NONE, KeyCode::Insert}, {SDLK_SLASH, KMOD_NONE, KeyCode::Slash},
        // A layout whose key types something else: the key at its place.
        {0xE9, KMOD_NONE, KeyCode::Digit2, SDL_SCANCODE_2},          // "é" on a French keyboard
        {0x439, KMOD_NONE, KeyCode::LowerQ, SDL_SCANCODE_Q},         // a Cyrillic letter
        {0x439, KMOD_LSHIFT, KeyCode::Q, SDL_SCANCODE_Q},
        {0xFC, KMOD_NONE, KeyCode::LeftBracket, SDL_SCANCODE_LEFTBRACKET},   // "ü" on a German keyboard
        // Any other key SDL can name is a key of its own; one it cannot name is none.
        {SDLK_VOLUMEUP, KMOD_NONE, KeyCode(int(KeyCode::OtherKey) + SDL_SCANCODE_VOLUMEUP), SDL_SCANCODE_VOLUMEUP},
        {0x10FFFF, KMOD_NONE, KeyCode::None, SDL_SCANCODE_UNKNOWN},
    };
    for (const Row& r : rows)
        EXPECT_EQ(platform::SdlInput::keyCodeFor(r.key, r.mod, r.scancode), r.expected)
            << SDL_GetKeyName(r.key) << " mod " << r.mod;
}

TEST_F(InputLog, ReleasesTheKeyThatWasPressed) {
    // A release must name the code its press was reported under. The key goes down as LowerA and
    // comes up while shift is held, yet the release says LowerA and not A; otherwise LowerA would
    // stay held for good. Of the eight events, the auto-repeat and the release of a key never
    // pressed leave no entry.
    auto input = makeInput();
    input.handleEvent(key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, SDL_SCANCODE_A));
    input.handleEvent(key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, SDL_SCANCODE_A, true));   // auto-repeat
    input.handleEvent(key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT, SDL_SCANCODE_LSHIFT));
    input.handleEvent(key(SDL_KEYUP, SDLK_a, KMOD_LSHIFT, SDL_SCANCODE_A));   // shift came in between
    input.handleEvent(key(SDL_KEYDOWN, SDLK_b, KMOD_LSHIFT, SDL_SCANCODE_B));
    input.handleEvent(key(SDL_KEYUP, SDLK_b, KMOD_LSHIFT, SDL_SCANCODE_B));
    input.handleEvent(key(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE, SDL_SCANCODE_LSHIFT));
    input.handleEvent(key(SDL_KEYUP, SDLK_c, KMOD_NONE, SDL_SCANCODE_C));   // never pressed
    EXPECT_EQ(log, (std::vector<std::string>{"press " + engine::keyCodeName(KeyCode::LowerA),
                                             "press " + engine::keyCodeName(KeyCode::Shift),
                                             "release " + engine::keyCodeName(KeyCode::LowerA),
                                             "press " + engine::keyCodeName(KeyCode::B),
                                             "release " + engine::keyCodeName(KeyCode::B),
                                             "release " + engine::keyCodeName(KeyCode::Shift)}));
}

TEST_F(InputLog, MouseIsTouchZeroInWorldCoordinates) {
    // A half-size frame: a design unit is half a pixel; window and frame agree.
    engine::Director::getInstance()->setFrameSize({568, 320});
    // The scale is 0.5, so pixel (284, 160) is 568 across and 320 down in design units, and 640 -
    // 320 leaves 320 up.
    engine::Director::getInstance()->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
    auto input = makeInput();
    // Window size first, then frame size in pixels; here they are equal, so mouse positions pass
    // unscaled.
    input.setGeometry(568, 320, 568, 320);
    input.handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));   // not pressed: nothing
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 284, 160));
    EXPECT_FLOAT_EQ(last.x, 568);
    EXPECT_FLOAT_EQ(last.y, 320);
    input.handleEvent(mouse(SDL_MOUSEMOTION, 0, 0));
    EXPECT_FLOAT_EQ(last.x, 0);
    EXPECT_FLOAT_EQ(last.y, 640);   // the top of the design area
    input.handleEvent(mouse(SDL_MOUSEBUTTONUP, 568, 320));
    EXPECT_FLOAT_EQ(last.x, 1136);
    EXPECT_FLOAT_EQ(last.y, 0);
    // The first motion is absent because no button was down.
    EXPECT_EQ(log, (std::vector<std::string>{"began 0", "moved 0", "ended 0"}));
}

TEST_F(InputLog, HighDensityWindowScalesMouseToPixels) {
    engine::Director::getInstance()->setFrameSize({1136, 640});
    engine::Director::getInstance()->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
    auto input = makeInput();
    // Window point (100, 20) becomes pixel (200, 40), and with y turned upwards that is 640 - 40 =
    // 600.
    input.setGeometry(568, 320, 1136, 640);   // two pixels per window unit
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 20));
    EXPECT_FLOAT_EQ(last.x, 200);
    EXPECT_FLOAT_EQ(last.y, 600);
}

TEST_F(InputLog, FingersGetSmallFreeIdsAndSynthesisedMiceAreIgnored) {
    engine::Director::getInstance()->setFrameSize({1136, 640});
    engine::Director::getInstance()->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
    auto input = makeInput();
    input.setGeometry(1136, 640, 1136, 640);
    // A quarter of 1136 is 284. The id SDL gives, 501, is not passed on: fingers are numbered from
    // 1, as 0 is the mouse.
    input.handleEvent(finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f));
    EXPECT_FLOAT_EQ(last.x, 284);
    EXPECT_FLOAT_EQ(last.y, 320);
    // SDL can report a finger a second time as a mouse. Taken at face value, it would log "began
    // 0" and the game would see two touches for one finger.
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 284, 320, SDL_TOUCH_MOUSEID));   // the same finger again
    input.handleEvent(finger(SDL_FINGERDOWN, 777, 0.75f, 0.5f));
    input.handleEvent(finger(SDL_FINGERMOTION, 501, 0.3f, 0.5f));
    input.handleEvent(finger(SDL_FINGERUP, 501, 0.3f, 0.5f));
    input.handleEvent(finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f));   // takes the freed id 1
    input.handleEvent(finger(SDL_FINGERUP, 12345, 0.5f, 0.5f));   // unknown finger
    // The fingers 777 and 900 are still down, with ids 2 and 1; the release of the unknown finger
    // must not lower the count.
    EXPECT_EQ(input.activeTouches(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"began 1", "began 2", "moved 1", "ended 1", "began 1"}));
}

TEST_F(InputLog, CancelAllEndsTouchesAndReleasesKeys) {
    auto input = makeInput();
    input.setGeometry(1136, 640, 1136, 640);
    input.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    input.handleEvent(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    input.handleEvent(key(SDL_KEYDOWN, SDLK_RIGHT, KMOD_NONE, SDL_SCANCODE_RIGHT));
    // Drops the three presses, so that the log holds only what cancelAll sends.
    log.clear();
    input.cancelAll();
    // Touches go first, by id, then keys. Touches are cancelled rather than ended, so a listener
    // can tell a lost touch from a lifted one.
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled 0", "cancelled 1",
                                             "release " + engine::keyCodeName(KeyCode::Right)}));
    EXPECT_EQ(input.activeTouches(), 0);
    // Letting go afterwards is no longer news.
    log.clear();
    // The real releases may still arrive after the focus is gone, and must not be reported a
    // second time.
    input.handleEvent(mouse(SDL_MOUSEBUTTONUP, 5, 5));
    input.handleEvent(key(SDL_KEYUP, SDLK_RIGHT, KMOD_NONE, SDL_SCANCODE_RIGHT));
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

// A controller plugged in through SDL's virtual joystick: its buttons and
// stick arrive as pad keys, held ones are let go when it is pulled out.
class GamepadInput : public InputLog {
protected:
    // A skip or a failed assertion leaves SetUp early, but TearDown still runs; the starting
    // values of deviceIndex and joystick tell it what there is to undo.
    void SetUp() override {
        InputLog::SetUp();
        testkit::useDummyDrivers();
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        // The device has as many axes and buttons as SDL's controller lists, so the SDL_CONTROLLER
        // constants serve directly as its axis and button numbers.
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
        if (deviceIndex < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
        // The test needs its own handle to set the virtual buttons and axes, apart from the one
        // the input opens.
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr);
    }
    // Undoes SetUp backwards: the handle is closed before its device is detached, and both before
    // the subsystem stops.
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        InputLog::TearDown();
    }
    // SDL's own events for what the virtual pad did, handed to input.
    void pump(platform::SdlInput& input) {
        // The virtual setters only store a state; the update turns the change into events, which
        // the loop then drains.
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handleEvent(e);
    }
    // Negative while no device is attached.
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadInput, ButtonsAndTheStickArriveAsPadKeys) {
    platform::SdlInput input = makeInput();
    pump(input);   // the "added" event opens the pad
    // The pad is already open by now, so this call must not open it again; a second opening would
    // show in the count.
    input.openControllers();
    ASSERT_EQ(input.openControllerCount(), 1);
    struct Press {
        SDL_GameControllerButton button;
        const char* key;
    };
    // Each press and each release gets its own pump. If the button went down and up before one
    // update, SDL would see no change and send nothing.
    for (const Press& p : {Press{SDL_CONTROLLER_BUTTON_A, "pad-a"}, Press{SDL_CONTROLLER_BUTTON_B, "pad-b"},
                           Press{SDL_CONTROLLER_BUTTON_X, "pad-x"}, Press{SDL_CONTROLLER_BUTTON_START, "pad-start"},
                           Press{SDL_CONTROLLER_BUTTON_BACK, "pad-back"}, Press{SDL_CONTROLLER_BUTTON_DPAD_UP, "pad-up"},
                           Press{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad-left"}}) {
        log.clear();
        SDL_JoystickSetVirtualButton(joystick, p.button, 1);
        pump(input);
        SDL_JoystickSetVirtualButton(joystick, p.button, 0);
        pump(input);
        EXPECT_EQ(log, (std::vector<std::string>{std::string("press ") + p.key, std::string("release ") + p.key}));
    }
    // The stick: past half way is held, a small wobble back does not let go.
    log.clear();
    // Axis values run from -32768 to 32767. 30000 is past half way and presses; 14000 is below
    // half but still holds, so letting go needs a lower value than pressing. A single limit would
    // make the key flicker around it.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    pump(input);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 14000);
    pump(input);
    EXPECT_EQ(log, (std::vector<std::string>{"press pad-right"}));
    // Swinging straight across must let go of the right before pressing the left, so the two are
    // never held together.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    pump(input);
    EXPECT_EQ(log, (std::vector<std::string>{"press pad-right", "release pad-right", "press pad-left"}));
    // Pulled out while left is held: left is let go.
    log.clear();
    SDL_JoystickClose(joystick);
    // Clearing these keeps TearDown from closing or detaching a second time.
    joystick = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex);
    deviceIndex = -1;
    // SDL's removal event is what makes the input let go of the key and close its pad.
    pump(input);
    EXPECT_EQ(log, (std::vector<std::string>{"release pad-left"}));
    EXPECT_EQ(input.openControllerCount(), 0);
}

// A joystick SDL has no controller mapping for: named once, it plays by its
// first stick and first four buttons; a mapping from gamecontrollerdb.txt
// or SDL_GAMECONTROLLERCONFIG makes it a whole controller.
class UnmappedPad : public InputLog {
protected:
    // SDL is not started here: a mapping in the environment has to be set before the controller
    // subsystem starts, so each test picks the moment itself.
    void SetUp() override {
        InputLog::SetUp();
        testkit::useDummyDrivers();
        dir = testkit::testDir("brolt-pads");
    }
    // Runs after tests that have already stopped or detached, so each step has to allow for there
    // being nothing left. The variable is cleared so that no later test inherits the mapping.
    void TearDown() override {
        detach();
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        std::filesystem::remove_all(dir);
        InputLog::TearDown();
    }
    bool start() {
        started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        return started;
    }
    void stop() {
        detach();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started = false;
    }
    // A stick with two axes and six buttons, as a cheap pad is.
    bool attach() {
        SDL_VirtualJoystickDesc desc;
        // Fields not set below stay zero, including the optional callbacks, and SDL checks the
        // version before it accepts the description.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // With no controller type SDL makes up no mapping for the stick, which is what leaves it
        // unmapped.
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        // Two more than the four that play without a mapping, so the test can show that the others
        // stay silent.
        desc.nbuttons = 6;
        desc.name = "Brolt test stick";
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        joystick = deviceIndex >= 0 ? SDL_JoystickOpen(deviceIndex) : nullptr;
        return joystick != nullptr;
    }
    // Resetting both members makes a second call do nothing, so a test, stop and TearDown may all
    // call it.
    void detach() {
        if (joystick) SDL_JoystickClose(joystick);
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        joystick = nullptr;
        deviceIndex = -1;
    }
    // The stick's line in SDL's mapping format (mappings carry no name checksum).
    std::string mappingLine() const {
        // 32 hex digits and the closing zero.
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
        std::string g = guid;
        // Characters 4 to 7 of the id are where SDL puts the checksum; with zeros there the line
        // matches by the rest of the id.
        g.replace(4, 4, "0000");
        // SDL takes the line only on the platform it names. The b and a numbers are the stick's
        // own buttons and axes.
        return g + ",Brolt test stick,a:b0,b:b1,x:b2,start:b3,leftx:a0,lefty:a1,platform:Linux,";
    }
    void pump(platform::SdlInput& input) {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handleEvent(e);
    }
    // Pumped after each change, so that SDL sees both the press and the release.
    void tap(platform::SdlInput& input, int button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        pump(input);
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        pump(input);
    }

    std::filesystem::path dir;
    // Whether this fixture holds the subsystem, so that TearDown stops it only when it is running.
    bool started = false;
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(UnmappedPad, PlaysByItsFirstStickAndFourButtonsAndIsNamedOnce) {
    if (!start()) GTEST_SKIP() << SDL_GetError();
    platform::SdlInput input = makeInput();
    // Begins before the pad is attached, so nothing said on opening it is missed, and runs on past
    // the second plugging in.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(attach()) << SDL_GetError();
    input.openControllers();
    pump(input);   // the "added" event for a pad already open
    ASSERT_EQ(input.openUnmappedPadCount(), 1);
    EXPECT_EQ(input.openControllerCount(), 0);
    // Buttons 4 and 5 are tapped too and must add nothing: six taps give only four pairs in the
    // log.
    for (int button = 0; button < 6; ++button) tap(input, button);
    SDL_JoystickSetVirtualAxis(joystick, 0, 30000);
    // A negative value on the second axis is up.
    SDL_JoystickSetVirtualAxis(joystick, 1, -30000);
    pump(input);
    EXPECT_EQ(log, (std::vector<std::string>{"press pad-a", "release pad-a", "press pad-b", "release pad-b",
                                             "press pad-x", "release pad-x", "press pad-start", "release pad-start",
                                             "press pad-right", "press pad-up"}));
    // Pulled out and plugged in again: what it held is let go, and it is not named twice.
    log.clear();
    detach();
    pump(input);
    EXPECT_EQ(log, (std::vector<std::string>{"release pad-right", "release pad-up"}));
    ASSERT_TRUE(attach());
    pump(input);
    EXPECT_EQ(input.openUnmappedPadCount(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the pad \"Brolt test stick\""), std::string::npos) << said;
    EXPECT_NE(said.find("gamecontrollerdb.txt"), std::string::npos) << said;
    // The first and the last place of the name are the same, so it was printed exactly once over
    // both connections.
    EXPECT_EQ(said.find("Brolt test stick"), said.rfind("Brolt test stick")) << said;
}

TEST_F(UnmappedPad, AMappingFromTheDataFolderOrTheEnvironmentMakesItAController) {
    // Each round uses just one of the two sources, so neither can pass on the strength of the
    // other.
    for (bool fromFile : {true, false}) {
        // The stick's id, to write its mapping.
        if (!start()) GTEST_SKIP() << SDL_GetError();
        ASSERT_TRUE(attach());
        // The id can be read only from an attached stick, hence this first start. The stop after
        // it lets the stick come back as new once the mapping is in place.
        const std::string line = mappingLine();
        stop();
        const std::string file = (dir / "gamecontrollerdb.txt").string();
        if (fromFile)
            std::ofstream(file) << "# pads\n" << line << "\n";
        else
            setenv("SDL_GAMECONTROLLERCONFIG", line.c_str(), 1);

        ASSERT_TRUE(start());
        // A file is loaded once the subsystem runs but before the stick is attached, so the stick
        // is known as a controller on arrival. SDL reads the environment variable by itself when
        // the subsystem starts.
        if (fromFile) platform::SdlInput::loadControllerMappings(file);
        ASSERT_TRUE(attach());
        platform::SdlInput input = makeInput();
        input.openControllers();
        EXPECT_EQ(input.openControllerCount(), 1) << (fromFile ? "file" : "environment");
        EXPECT_EQ(input.openUnmappedPadCount(), 0);
        log.clear();
        // Button 3 is start both in the mapping and without one, so the tap shows that the pad
        // plays, while the two counts above show which way it was opened.
        tap(input, 3);
        EXPECT_EQ(log, (std::vector<std::string>{"press pad-start", "release pad-start"}));
        stop();
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        // Takes the file away before the environment round; in that round there is none, and
        // remove simply returns false.
        std::filesystem::remove(file);
    }
    // No file is no mapping and no message; a file that cannot be read is one message naming it.
    ASSERT_TRUE(start());
    testing::internal::CaptureStderr();
    platform::SdlInput::loadControllerMappings((dir / "none.txt").string());
    // A folder under the file's name exists but cannot be read as a file, which tells the failing
    // case from the absent one.
    std::filesystem::create_directories(dir / "folder.txt");
    platform::SdlInput::loadControllerMappings((dir / "folder.txt").string());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("none.txt"), std::string::npos) << said;
    EXPECT_NE(said.find("folder.txt are not read"), std::string::npos) << said;
}

}  // namespace
