// Event dispatch: touch claiming and swallowing, listener order, several
// touches at once, keys, custom events, listeners tied to nodes.
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

using namespace engine;
using coretest::CoreFixture;
using testkit::runFrames;

namespace {

// Collects what listeners hear in one flat log, in call order, so that a test compares a whole
// sequence at once. The handlers capture this as a raw pointer, so a Recorder must stay alive and
// at the same address while its listeners can still be called.
struct Recorder {
    std::vector<std::string> log;

    // A touch listener that logs "name:began/moved/ended/cancelled#id" and claims when asked.
    RefPtr<EventListenerTouchOneByOne> touch(const std::string& name, bool claim, bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by value because the arguments are gone once touch()
        // returns. The result decides the rest of the touch: true claims it, and later moves, the
        // end or a cancel then come to this listener; false leaves it alone until the next touch
        // begins.
        l->onTouchBegan = [this, name, claim](Touch* t, void*) {
            log.push_back(name + ":began#" + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t, void*) { log.push_back(name + ":moved#" + std::to_string(t->getId())); };
        l->onTouchEnded = [this, name](Touch* t, void*) { log.push_back(name + ":ended#" + std::to_string(t->getId())); };
        l->onTouchCancelled = [this, name](Touch* t, void*) {
            log.push_back(name + ":cancelled#" + std::to_string(t->getId()));
        };
        return l;
    }
};

}  // namespace

// GoogleTest builds a new fixture object for each test, so rec.log starts empty every time. Tests
// that need a clean log halfway through must clear it themselves.
class EventTest : public CoreFixture {
protected:
    EventDispatcher* events() { return director()->getEventDispatcher(); }
    Recorder rec;
};

TEST_F(EventTest, OrderIsNegativeFixedThenFrontMostNodeThenPositiveFixed) {
    // Tree: back (z -1) < scene < a (z 0) { a1 (z -1), a2 (z 2) } < b (z 1); notification node on top.
    RefPtr<Node> back = Node::create(), a = Node::create(), a1 = Node::create(), a2 = Node::create(),
                 b = Node::create(), noti = Node::create();
    // Children go in out of z order, b before a and a2 before a1, so the expected order can only
    // come from z and not from insertion.
    scene->addChild(b, 1);
    scene->addChild(a, 0);
    scene->addChild(back, -1);
    a->addChild(a2, 2);
    a->addChild(a1, -1);
    director()->setNotificationNode(noti);

    // Registration is shuffled across priorities and nodes for the same reason. Nobody claims or
    // swallows, so one touch passes through all eleven listeners and the log shows the complete
    // order.
    events()->addEventListenerWithFixedPriority(rec.touch("fixed+5", false, false), 5);
    events()->addEventListenerWithSceneGraphPriority(rec.touch("a", false, false), a);
    events()->addEventListenerWithSceneGraphPriority(rec.touch("back", false, false), back);
    events()->addEventListenerWithFixedPriority(rec.touch("fixed-1", false, false), -1);
    events()->addEventListenerWithSceneGraphPriority(rec.touch("scene", false, false), scene);
    events()->addEventListenerWithSceneGraphPriority(rec.touch("a2", false, false), a2);
    events()->addEventListenerWithSceneGraphPriority(rec.touch("b", false, false), b);
    events()->addEventListenerWithFixedPriority(rec.touch("fixed-9", false, false), -9);
    events()->addEventListenerWithSceneGraphPriority(rec.touch("a1", false, false), a1);
    events()->addEventListenerWithSceneGraphPriority(rec.touch("noti", false, false), noti);
    events()->addEventListenerWithFixedPriority(rec.touch("fixed+1", false, false), 1);

    // Fixed priorities run in ascending order on both sides of the scene graph. Among nodes the
    // front-most hears first: a2 (z 2) is in front of its parent a, a1 (z -1) is behind it, and
    // back (z -1) is behind the scene itself, so it comes after the scene.
    events()->handleTouchBegan(0, {10, 10});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"fixed-9:began#0", "fixed-1:began#0", "noti:began#0", "b:began#0",
                                                 "a2:began#0", "a:began#0", "a1:began#0", "scene:began#0",
                                                 "back:began#0", "fixed+1:began#0", "fixed+5:began#0"}));

    // Re-ordering the tree re-orders the listeners.
    rec.log.clear();
    a->setLocalZOrder(5);
    // Touch 0 is still down, so this one needs another id. With a at z 5 its subtree passes in
    // front of b, and the order becomes fixed-9, fixed-1, noti, a2, a, a1, b: index 3 is a2 and
    // index 6 is b.
    events()->handleTouchBegan(1, {10, 10});
    EXPECT_EQ(rec.log[3], "a2:began#1");
    EXPECT_EQ(rec.log[6], "b:began#1");
}

TEST_F(EventTest, ClaimSwallowAndDeliveryToTheClaimerOnly) {
    // One row is one pair of listeners and the full log expected from a began, moved, ended
    // sequence. Swallowing counts only together with a claim: in the third row front asks to
    // swallow but declines, so back still hears the touch.
    struct Case {
        const char* what;
        bool frontClaims, frontSwallows, backClaims;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"front claims and swallows", true, true, true,
         {"front:began#3", "front:moved#3", "front:ended#3"}},
        {"front claims without swallowing: both hear it", true, false, true,
         {"front:began#3", "back:began#3", "front:moved#3", "back:moved#3", "front:ended#3", "back:ended#3"}},
        {"front declines: back gets it", false, true, true,
         {"front:began#3", "back:began#3", "back:moved#3", "back:ended#3"}},
        {"nobody claims: no moves or ends", false, false, false, {"front:began#3", "back:began#3"}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> front = Node::create(), back = Node::create();
        scene->addChild(back, 0);
        // The higher z puts front ahead of back, so front decides first whether back hears the
        // touch.
        scene->addChild(front, 1);
        rec.log.clear();
        events()->addEventListenerWithSceneGraphPriority(rec.touch("front", c.frontClaims, c.frontSwallows), front);
        events()->addEventListenerWithSceneGraphPriority(rec.touch("back", c.backClaims, false), back);
        events()->handleTouchBegan(3, {1, 1});
        events()->handleTouchMoved(3, {2, 2});
        events()->handleTouchEnded(3, {2, 2});
        // The end has already closed touch 3, so a claimer still remembered for that id would show
        // up here as an extra moved entry.
        events()->handleTouchMoved(3, {5, 5});   // after the end: nobody
        EXPECT_EQ(rec.log, c.expected) << c.what;
        // Removing the nodes takes their listeners along, so the next row starts with only its own
        // pair and can use id 3 again. The count after the loop confirms that nothing was left
        // registered.
        front->removeFromParent();
        back->removeFromParent();
    }
    EXPECT_EQ(events()->getListenerCount(), 0u);
}

TEST_F(EventTest, SeveralTouchesAtOnceEachGoToTheirOwnClaimer) {
    RefPtr<Node> left = Node::create(), right = Node::create();
    scene->addChild(left);
    scene->addChild(right);
    // Wraps a Recorder listener so that it claims only touches on its own side. mine is a plain
    // function pointer, so only lambdas without captures can be passed.
    auto claimIf = [this](const std::string& name, bool (*mine)(Vec2f)) {
        auto l = rec.touch(name, true, true);
        // The logging handler must be copied out before onTouchBegan is overwritten. The new
        // handler holds that copy and not l, which would make the listener hold a reference to
        // itself.
        auto logBegan = l->onTouchBegan;
        // The && stops early: a touch on the other side is declined without being logged. Touch 1
        // at x = 100 therefore leaves only L:began#1, even if R is asked first.
        l->onTouchBegan = [logBegan, mine](Touch* t, void* e) { return mine(t->getLocation()) && logBegan(t, e); };
        return l;
    };
    events()->addEventListenerWithSceneGraphPriority(claimIf("L", [](Vec2f p) { return p.x < 500; }), left);
    events()->addEventListenerWithSceneGraphPriority(claimIf("R", [](Vec2f p) { return p.x >= 500; }), right);

    // This listener declines each touch and logs nothing, so its presence after the node listeners
    // must not change the expected log.
    auto probe = EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [](Touch*, void*) { return false; };
    events()->addEventListenerWithFixedPriority(probe, 10);

    events()->handleTouchBegan(1, {100, 50});
    events()->handleTouchBegan(2, {900, 50});
    // The two touches are interleaved on purpose. A dispatcher that kept one current claimer
    // instead of one per id would send the move of touch 2 or touch 1 to the wrong side.
    events()->handleTouchMoved(2, {950, 60});
    events()->handleTouchMoved(1, {120, 40});
    events()->handleTouchEnded(1, {120, 40});
    events()->handleTouchCancelled(2, {950, 60});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"L:began#1", "R:began#2", "R:moved#2", "L:moved#1", "L:ended#1",
                                                 "R:cancelled#2"}));
}

TEST_F(EventTest, TouchKeepsStartPreviousAndDelta) {
    std::vector<Vec2f> seen;
    auto l = EventListenerTouchOneByOne::create();
    // Without this claim the moves below would never reach the listener.
    l->onTouchBegan = [](Touch*, void*) { return true; };
    l->onTouchMoved = [&](Touch* t, void*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getDelta());
    };
    events()->addEventListenerWithSceneGraphPriority(l, scene);
    events()->handleTouchBegan(0, {10, 20});
    events()->handleTouchMoved(0, {15, 18});
    events()->handleTouchMoved(0, {25, 10});
    // Each move adds three entries: start, previous, delta. The first goes from {10, 20} to {15,
    // 18}, so its delta is {5, -2}. The second has {15, 18} as previous and a delta of {10, -8},
    // measured from the last position and not from the start, which stays {10, 20}.
    EXPECT_EQ(seen, (std::vector<Vec2f>{{10, 20}, {10, 20}, {5, -2}, {10, 20}, {15, 18}, {10, -8}}));
}

TEST_F(EventTest, NodeListenersHearOnlyWhileTheNodeRunsAndGoAwayWithIt) {
    RefPtr<Node> n = Node::create();
    // Registering on a node outside the tree is allowed; the listener just stays silent until the
    // node runs.
    events()->addEventListenerWithSceneGraphPriority(rec.touch("n", true, true), n);
    events()->handleTouchBegan(0, {0, 0});
    EXPECT_TRUE(rec.log.empty()) << "not running yet";

    scene->addChild(n);
    events()->handleTouchBegan(1, {0, 0});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"n:began#1"}));

    n->pause();
    // A new id is used at each stage, so touch 1, claimed above, stays open for the check after
    // the removal.
    events()->handleTouchBegan(2, {0, 0});
    EXPECT_EQ(rec.log.size(), 1u) << "paused";
    // Resumed before the removal, so that the silence that follows is due to the node leaving and
    // not to the pause.
    n->resume();

    // A claimed touch whose listener goes away with its node ends silently.
    n->removeFromParent();
    events()->handleTouchEnded(1, {0, 0});
    events()->handleTouchBegan(3, {0, 0});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"n:began#1"}));
    // Pausing only mutes a listener, whereas removing the node also takes its registration away.
    EXPECT_EQ(events()->getListenerCount(), 0u);
}

TEST_F(EventTest, RemovingAListenerDuringDispatchIsSafe) {
    RefPtr<Node> front = Node::create(), back = Node::create();
    scene->addChild(back, 0);
    scene->addChild(front, 1);
    // The local reference keeps the listener object alive after the dispatcher has let go of it in
    // the middle of the dispatch.
    auto backListener = rec.touch("back", true, false);
    auto frontListener = EventListenerTouchOneByOne::create();
    // front hears first, so back is still waiting for this same touch when its listener and node
    // are taken away. The dispatcher must notice that before it gets to back.
    frontListener->onTouchBegan = [&](Touch*, void*) {
        rec.log.push_back("front removes back");
        events()->removeEventListener(backListener);
        back->removeFromParent();
        // Declining matters here: a claim that swallowed the touch would also keep back silent,
        // and the test would prove nothing about removal.
        return false;
    };
    events()->addEventListenerWithSceneGraphPriority(frontListener, front);
    events()->addEventListenerWithSceneGraphPriority(backListener, back);
    events()->handleTouchBegan(0, {0, 0});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"front removes back"}));
}

TEST_F(EventTest, KeyboardDownAndUp) {
    std::vector<std::string> keys;
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, void*) { keys.push_back("+" + keyCodeName(k)); };
    l->onKeyReleased = [&](KeyCode k, void*) { keys.push_back("-" + keyCodeName(k)); };
    events()->addEventListenerWithSceneGraphPriority(l, scene);
    events()->handleKeyPressed(KeyCode::Left);
    events()->handleKeyPressed(KeyCode::A);
    // A and LowerA are separate codes with the names "A" and "a", so case survives the trip from
    // code to name.
    events()->handleKeyPressed(KeyCode::LowerA);
    events()->handleKeyReleased(KeyCode::Left);
    events()->handleKeyPressed(KeyCode::Escape);
    EXPECT_EQ(keys, (std::vector<std::string>{"+left", "+A", "+a", "-left", "+escape"}));
}

TEST_F(EventTest, KeyNamesBothWays) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    // Each row is checked in both directions, so a name here must be the one spelling that
    // keyCodeName gives for its code. Numbered extra keys count up from OtherKey and go as far as
    // 511.
    const Case cases[] = {
        {"left", KeyCode::Left},   {"right", KeyCode::Right}, {"up", KeyCode::Up},         {"down", KeyCode::Down},
        {"space", KeyCode::Space}, {"shift", KeyCode::Shift}, {"escape", KeyCode::Escape}, {"a", KeyCode::LowerA},
        {"z", KeyCode::LowerZ},    {"A", KeyCode::A},         {"Z", KeyCode::Z},           {"q", KeyCode::LowerQ},
        {"0", KeyCode::Digit0},    {"9", KeyCode::Digit9},    {"f1", KeyCode::F1},         {"f24", KeyCode::F24},
        {"kp0", KeyCode::Keypad0}, {"kp9", KeyCode::Keypad9}, {"kp+", KeyCode::KeypadPlus}, {"ctrl", KeyCode::Ctrl},
        {"alt", KeyCode::Alt},     {"delete", KeyCode::Delete}, {"home", KeyCode::Home},   {"end", KeyCode::End},
        {"pad-a", KeyCode::PadA},  {"pad-back", KeyCode::PadBack},
        {"key1", KeyCode(int(KeyCode::OtherKey) + 1)}, {"key511", KeyCode(int(KeyCode::OtherKey) + 511)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCodeFromName(c.name), c.code) << c.name;
        EXPECT_EQ(keyCodeName(c.code), c.name);
    }
    // These sit just outside the accepted names: wrong case, leading zeros (f01), numbers past the
    // ends (f0 and f25 around f1 to f24, key0 and key512 around key1 to key511) and words that
    // name no key. All must give None, not a nearby key.
    for (const char* bad : {"", "Left", "10", "01", "aa", "ESC", "?", "f0", "f25", "F1", "f01", "kp10", "key0",
                            "key512", "key-1", "pad-y"})
        EXPECT_EQ(keyCodeFromName(bad), KeyCode::None) << bad;
    EXPECT_EQ(keyCodeName(KeyCode::None), "");
}

TEST_F(EventTest, CustomEventsByNameWithUserData) {
    std::vector<std::string> got;
    // The returned pointer is kept only so that this one listener can be removed later.
    EventListenerCustom* sound = events()->addCustomEventListener("MSG_PLAY_SOUND", [&](EventCustom* e) {
        // User data carries no type, so sender and listener must agree on it. The cast holds
        // because this event is only ever sent with a char array here.
        got.push_back(e->getEventName() + "=" + static_cast<const char*>(e->getUserData()));
    });
    events()->addCustomEventListener("MSG_SHOW_MY_ADS", [&](EventCustom* e) {
        got.push_back(e->getEventName() + (e->getUserData() ? "+data" : "-data"));
    });
    char coin[] = "Coin";
    events()->dispatchCustomEvent("MSG_PLAY_SOUND", coin);
    // Sent without data, the event hands the listener a null pointer, hence "-data".
    events()->dispatchCustomEvent("MSG_SHOW_MY_ADS");
    events()->dispatchCustomEvent("MSG_NOBODY");
    // Listeners leave in two ways, singly by pointer here and by event name below. Each removal is
    // followed by another dispatch of the same event, which must add nothing to got.
    events()->removeEventListener(sound);
    events()->dispatchCustomEvent("MSG_PLAY_SOUND", coin);
    events()->removeCustomEventListeners("MSG_SHOW_MY_ADS");
    events()->dispatchCustomEvent("MSG_SHOW_MY_ADS");
    EXPECT_EQ(got, (std::vector<std::string>{"MSG_PLAY_SOUND=Coin", "MSG_SHOW_MY_ADS-data"}));
    EXPECT_EQ(events()->getListenerCount(), 0u);
}

TEST_F(EventTest, InputIsHeldDuringASceneFadeButReleasesGetThrough) {
    std::vector<std::string> keys;
    auto keyListener = EventListenerKeyboard::create();
    keyListener->onKeyPressed = [&](KeyCode k, void*) { keys.push_back("+" + keyCodeName(k)); };
    keyListener->onKeyReleased = [&](KeyCode k, void*) { keys.push_back("-" + keyCodeName(k)); };
    // Both listeners use a fixed priority, so they do not depend on the scene that is about to be
    // replaced.
    events()->addEventListenerWithFixedPriority(keyListener, 1);

    events()->addEventListenerWithFixedPriority(rec.touch("t", true, true), 1);
    events()->handleTouchBegan(0, {0, 0});
    events()->handleKeyPressed(KeyCode::Right);
    // Touch 0 and the Right key are both down at this point. Replacing the scene cancels the
    // claimed touch at once, which is where "t:cancelled#0" comes from.
    director()->replaceScene(Scene::create());
    // New input during the fade is dropped, not queued: neither touch 1 nor the Up key appears
    // later, even when the fade is over. The release of Right still passes, so a listener that saw
    // the press is not left with a key held down.
    events()->handleTouchBegan(1, {0, 0});
    events()->handleKeyPressed(KeyCode::Up);
    events()->handleKeyReleased(KeyCode::Right);
    // Sixty frames are one second at the default step, long enough for the fade to end and for
    // touch 2 to be heard.
    runFrames(60);
    events()->handleTouchBegan(2, {0, 0});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"t:began#0", "t:cancelled#0", "t:began#2"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"+right", "-right"}));
}
