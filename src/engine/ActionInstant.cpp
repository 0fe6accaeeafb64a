/*
 * Instant actions do their whole work in update() and ignore the progress value. Sequence and
 * Spawn call it once with 1 and then stop the action. The target may already be gone by then, so
 * the actions that change the node test target_ first.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> a = makeRef<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
// Copies the function with its captures: a counter captured by value counts separately in each
// clone, one captured by reference is shared.
RefPtr<Action> CallFunc::cloneAction() const { return CallFunc::create(fn_); }
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an action without a function does nothing.
    if (fn_) fn_();
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    RefPtr<CallFuncN> a = makeRef<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}
RefPtr<Action> CallFuncN::cloneAction() const { return CallFuncN::create(fn_); }
void CallFuncN::update(float) {
    if (fn_) fn_(target_);
}

RefPtr<Show> Show::create() { return makeRef<Show>(); }
RefPtr<Action> Show::cloneAction() const { return Show::create(); }
RefPtr<Action> Show::reverseAction() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

RefPtr<Hide> Hide::create() { return makeRef<Hide>(); }
RefPtr<Action> Hide::cloneAction() const { return Hide::create(); }
RefPtr<Action> Hide::reverseAction() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    RefPtr<RemoveSelf> a = makeRef<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}
RefPtr<Action> RemoveSelf::cloneAction() const { return RemoveSelf::create(cleanup_); }
void RemoveSelf::update(float) {
    // Removal can stop the actions on the node, so target_ is not used after this call.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
