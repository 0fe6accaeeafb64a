// Keyboard and gamepad focus over the buttons of one screen or dialog.
//
// Add the ring to the layer whose buttons it serves, after the buttons: its
// key listener is tied to the ring's place in the scene graph, so the front-
// most screen owns the keys, and it swallows the presses it sees, so nothing
// behind a dialog reacts. Arrows move the focus to the nearest button in
// that direction, Tab to the next one; Enter, Space and Pause press the
// focused button exactly as a tap on it would; Escape runs the back action;
// a pad's d-pad, A, Start and Back are the arrows, Enter and Escape;
// page keys, and left or right with no button further that way, run the
// page action. A frame around the focused button (yellow, edged in dark
// brown, so it reads on light and dark backgrounds alike) shows where it is,
// except while the player is using touch.
#pragma once

#include <functional>
#include <vector>

#include "engine/Events.h"
#include "engine/Node.h"

namespace engine {
class DrawNode;
}

namespace engine::ui {

class Widget;

class FocusRing : public Node {
public:
    // A ring over buttons (in reading order; nulls and nodes that are not
    // widgets are left out), added to layer as its front-most child.
    static RefPtr<FocusRing> attach(Node* layer, const std::vector<Node*>& buttons);
    // Every button below root, in tree order.
    static std::vector<Node*> buttonsIn(Node* root);

    bool init() override;

    void add(Node* button);
    // A button the arrow keys never move to (a page arrow beside a grid): it
    // takes the focus from setFocus, Tab or a screen with nothing else, and
    // the arrows move on from it as from any button.
    void addAside(Node* button);
    void setBack(std::function<void()> back) { back_ = std::move(back); }
    // Escape presses this button, as Enter on it would.
    void setBackButton(Node* button);
    // step -1 or +1.
    void setPage(std::function<void(int step)> page) { page_ = std::move(page); }

    // Puts the focus on button (one of the ring's), even if it cannot be
    // pressed right now (a page still scrolling in); null: no focus.
    void setFocus(Node* button);
    Widget* getFocus() const { return focus_.get(); }
    // A button that can take the focus: running, visible, enabled, touch
    // enabled and not clipped away.
    static bool canFocus(const Widget* widget);

    // The next key press goes to onKey instead of moving or pressing (a key
    // being bound in the settings).
    void captureNextKey(std::function<void(KeyCode)> onKey) { capture_ = std::move(onKey); }

    // What a key press does here; true when the ring used it.
    bool handleKey(KeyCode code);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

private:
    void move(Vec2f direction);
    void next();
    void press();
    Widget* firstFocusable() const;
    void drawFrame();

    std::vector<RefPtr<Widget>> buttons_;
    std::vector<RefPtr<Widget>> aside_;   // also in buttons_
    RefPtr<Widget> focus_;
    std::function<void()> back_;
    std::function<void(int)> page_;
    std::function<void(KeyCode)> capture_;
    RefPtr<EventListenerKeyboard> listener_;
    DrawNode* frame_ = nullptr;
    RectF framed_;
    bool focusChosen_ = false;
};

}  // namespace engine::ui
