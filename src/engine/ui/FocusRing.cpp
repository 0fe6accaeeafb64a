#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/media/DrawNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// Yellow with a dark edge on both sides: one of the two stands out on every
// background, the cream panels and the yellow pictures as well as the dark veil.
const Color4B kFrameColour{255, 211, 68, 255};
const Color4B kFrameEdgeColour{48, 28, 18, 255};
const float kFrameWidth = 4.0f;
const float kFrameEdge = 2.0f;
const float kFrameMargin = 6.0f;

// The widget's content rectangle as it lies in world space.
RectF worldBox(const Widget* w) {
    // All four corners are converted because a rotated widget's extremes may be at any of them. A
    // 100 x 40 widget turned by 90 degrees gives a box of 40 x 100.
    const SizeF s = w->getContentSize();
    const Vec2f corners[] = {w->convertToWorldSpace(Vec2f(0, 0)), w->convertToWorldSpace(Vec2f(s.width, 0)),
                             w->convertToWorldSpace(Vec2f(0, s.height)),
                             w->convertToWorldSpace(Vec2f(s.width, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2f& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return RectF(x0, y0, x1 - x0, y1 - y0);
}

Vec2f centreOf(const Widget* w) {
    const RectF box = worldBox(w);
    return Vec2f(box.getMidX(), box.getMidY());
}

// Goes depth first, a button before anything nested in it. This order becomes the Tab order when
// the result is passed to attach.
void collectButtons(Node* node, std::vector<Node*>& out) {
    for (const auto& child : node->getChildren()) {
        if (dynamic_cast<Button*>(child.get())) out.push_back(child.get());
        collectButtons(child.get(), out);
    }
}

// Rings on screen, in the order they came on: a dialog comes on after the
// screen below it, and only the last one shows its frame.
std::vector<FocusRing*>& ringsOnScreen() {
    static std::vector<FocusRing*> rings;
    return rings;
}

}  // namespace

void FocusRing::onEnter() {
    Node::onEnter();
    ringsOnScreen().push_back(this);
}

// The list holds plain pointers, so a ring must take itself out when it leaves the screen. The
// ring below then becomes last and shows its frame again.
void FocusRing::onExit() {
    auto& rings = ringsOnScreen();
    rings.erase(std::remove(rings.begin(), rings.end(), this), rings.end());
    Node::onExit();
}

// With a null layer the ring is not added to any node; the returned reference is then what keeps
// it alive. Nodes that are not widgets are skipped by add.
RefPtr<FocusRing> FocusRing::attach(Node* layer, const std::vector<Node*>& buttons) {
    RefPtr<FocusRing> ring = makeRef<FocusRing>();
    if (!ring->init()) return nullptr;
    for (Node* b : buttons) ring->add(b);
    if (layer) layer->addChild(ring.get());
    return ring;
}

std::vector<Node*> FocusRing::buttonsIn(Node* root) {
    std::vector<Node*> out;
    if (root) collectButtons(root, out);
    return out;
}

bool FocusRing::init() {
    if (!Node::init()) return false;
    RefPtr<DrawNode> frame = DrawNode::create();
    if (!frame) return false;
    frame_ = frame.get();
    addChild(frame_);
    listener_ = EventListenerKeyboard::create();
    listener_->setSwallowKeys(true);
    listener_->onKeyPressed = [this](KeyCode code, void*) {
        RefPtr<FocusRing> keep(this);   // a pressed button may close the screen
        handleKey(code);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    scheduleUpdate();
    return true;
}

void FocusRing::add(Node* button) {
    if (auto* w = dynamic_cast<Widget*>(button)) buttons_.emplace_back(w);
}

void FocusRing::addAside(Node* button) {
    if (auto* w = dynamic_cast<Widget*>(button)) {
        buttons_.emplace_back(w);
        aside_.emplace_back(w);
    }
}

// The closure holds its own reference to the widget, so Escape can press it even if it is not in
// buttons_. A node that is not a widget leaves the former back action in place.
void FocusRing::setBackButton(Node* button) {
    RefPtr<Widget> w(dynamic_cast<Widget*>(button));
    if (!w) return;
    back_ = [w] { w->pressFromKeys(); };
}

// A button that is not in the list, or null, clears the focus. Setting focusChosen_ even then
// stops drawFrame from giving the focus to the first button.
void FocusRing::setFocus(Node* button) {
    focus_ = nullptr;
    focusChosen_ = true;
    for (const auto& b : buttons_)
        if (b.get() == button) focus_ = b;
    drawFrame();
}

bool FocusRing::canFocus(const Widget* w) {
    if (!w || !w->isRunning() || !w->isEnabled() || !w->isTouchEnabled() || !w->isVisibleInTree()) return false;
    // The centre decides for clipped content: a button scrolled so far that its centre is outside
    // the clipping parent cannot take the focus.
    return w->isClippingParentContainsPoint(centreOf(w));
}

Widget* FocusRing::firstFocusable() const {
    for (const auto& b : buttons_)
        if (canFocus(b.get())) return b.get();
    return nullptr;
}

bool FocusRing::handleKey(KeyCode code) {
    if (capture_) {
        auto onKey = std::move(capture_);
        capture_ = nullptr;
        onKey(code);
        return true;
    }
    switch (menuKeyFor(code)) {
    case KeyCode::Left: move(Vec2f(-1, 0)); return true;
    case KeyCode::Right: move(Vec2f(1, 0)); return true;
    case KeyCode::Up: move(Vec2f(0, 1)); return true;
    case KeyCode::Down: move(Vec2f(0, -1)); return true;
    case KeyCode::Tab: next(); return true;
    case KeyCode::PageUp:
        if (page_) page_(-1);
        return true;
    case KeyCode::PageDown:
        if (page_) page_(1);
        return true;
    case KeyCode::Enter:
    case KeyCode::Space:
    case KeyCode::Pause: press(); return true;
    case KeyCode::Escape:
        if (back_) back_();
        return true;
    default: return false;
    }
}

// Screens are read in rows. Left and right keep to the focused button's row
// (the nearest button beside it that way); up and down go to the nearest row
// that way and there to the button nearest across. Failing that, the nearest
// button ahead within a wide cone, one straight ahead counting as nearer; and
// with none, left and right turn the page where the screen has pages.
void FocusRing::move(Vec2f direction) {
    if (!canFocus(focus_.get())) {
        Widget* first = firstFocusable();
        if (!first && page_ && direction.x != 0) {
            page_(direction.x < 0 ? -1 : 1);   // a page with nothing to focus still turns
            return;
        }
        focus_ = first;
        drawFrame();
        return;
    }
    const bool sideways = direction.x != 0;
    const RectF fromBox = worldBox(focus_.get());
    const Vec2f from = centreOf(focus_.get());
    // Two boxes share a row when their middle halves overlap in height.
    auto sameRow = [](const RectF& a, const RectF& b) {
        return a.getMinY() + a.size.height / 4 < b.getMaxY() - b.size.height / 4 &&
               b.getMinY() + b.size.height / 4 < a.getMaxY() - a.size.height / 4;
    };
    Widget* inRow = nullptr;   // sideways: beside it; up or down: in the nearest row
    float inRowAhead = std::numeric_limits<float>::max();
    Widget* inCone = nullptr;
    float coneScore = std::numeric_limits<float>::max();
    std::vector<Widget*> ahead;
    for (const auto& b : buttons_) {
        if (b == focus_ || !canFocus(b.get())) continue;
        if (std::find(aside_.begin(), aside_.end(), b) != aside_.end()) continue;
        const Vec2f d = centreOf(b.get()) - from;
        const float forward = d.x * direction.x + d.y * direction.y;
        const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        if (forward < 1.0f) continue;
        const RectF box = worldBox(b.get());
        if (sideways && sameRow(fromBox, box) && forward < inRowAhead) {
            inRowAhead = forward;
            inRow = b.get();
        }
        if (!sideways && !sameRow(fromBox, box)) ahead.push_back(b.get());
        if (aside <= 2.0f * forward && forward + 2.0f * aside < coneScore) {
            coneScore = forward + 2.0f * aside;
            inCone = b.get();
        }
    }
    if (!sideways && !ahead.empty()) {
        auto forwardOf = [&](Widget* w) {
            const Vec2f d = centreOf(w) - from;
            return d.x * direction.x + d.y * direction.y;
        };
        Widget* nearest = *std::min_element(ahead.begin(), ahead.end(),
                                            [&](Widget* a, Widget* b) { return forwardOf(a) < forwardOf(b); });
        float bestAside = std::numeric_limits<float>::max();
        for (Widget* w : ahead) {
            if (!sameRow(worldBox(nearest), worldBox(w))) continue;
            const float aside = std::fabs(centreOf(w).x - from.x);
            if (aside < bestAside) {
                bestAside = aside;
                inRow = w;
            }
        }
    }
    if (Widget* best = inRow ? inRow : inCone) {
        focus_ = best;
        drawFrame();
    } else if (page_ && sideways) {
        page_(direction.x < 0 ? -1 : 1);
    }
}

void FocusRing::next() {
    if (buttons_.empty()) return;
    // The search starts just after the focus, or at the first button if the focus is not in the
    // list. With three buttons and the last focused, at is 3 and the modulo wraps to 0. The
    // focused button itself is tried last, so the focus stays put if no other can take it.
    size_t at = 0;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == focus_) at = i + 1;
    for (size_t k = 0; k < buttons_.size(); ++k) {
        Widget* w = buttons_[(at + k) % buttons_.size()].get();
        if (canFocus(w)) {
            focus_ = w;
            break;
        }
    }
    drawFrame();
}

void FocusRing::press() {
    if (!focus_ || !focus_->isRunning() || !focus_->isVisibleInTree() || !focus_->isEnabled()) {
        // Nothing focused yet: the first press shows where the focus is.
        focus_ = firstFocusable();
        drawFrame();
        return;
    }
    // The local reference keeps the widget alive while its handler runs, since that handler may
    // change the focus or close the screen.
    RefPtr<Widget> pressed = focus_;
    pressed->pressFromKeys();
}

void FocusRing::update(float) { drawFrame(); }

void FocusRing::drawFrame() {
    if (!frame_) return;
    const auto* events = Director::getInstance()->getEventDispatcher();
    const bool touching = events->getLastInputKind() == EventDispatcher::InputKind::Touch;
    // Until a focus is chosen the first button takes it; later a screen may
    // leave nothing focused (a page of locked levels).
    if (!focus_ && !focusChosen_) focus_ = firstFocusable();
    if (focus_) focusChosen_ = true;
    const bool onTop = !ringsOnScreen().empty() && ringsOnScreen().back() == this;
    const bool show = onTop && focus_ && !touching && focus_->isRunning() && focus_->isVisibleInTree();
    frame_->setVisible(show);
    if (!show) return;
    const RectF box = worldBox(focus_.get());
    if (box == framed_) return;
    framed_ = box;
    const Vec2f a = convertToNodeSpace(Vec2f(box.getMinX() - kFrameMargin, box.getMinY() - kFrameMargin));
    const Vec2f b = convertToNodeSpace(Vec2f(box.getMaxX() + kFrameMargin, box.getMaxY() + kFrameMargin));
    frame_->clear();
    const std::vector<Vec2f> corners = {a, Vec2f(b.x, a.y), b, Vec2f(a.x, b.y)};
    frame_->drawPolygon(corners, Color4B{0, 0, 0, 0}, kFrameWidth + 2 * kFrameEdge, kFrameEdgeColour);
    frame_->drawPolygon(corners, Color4B{0, 0, 0, 0}, kFrameWidth, kFrameColour);
}

}  // namespace engine::ui
