/*
 * Keeps a single list of listeners and, for every new touch, key or custom event, builds a sorted
 * copy of the ones whose type matches. Delivery checks isActive just before it calls a listener,
 * so one that an earlier callback removed, disabled or paused is skipped. A touch is sorted only
 * when it begins: the listeners that accept it are stored under its id in claims_, and its moves
 * and its end go to those alone. Because callbacks may add or remove listeners, the loops that
 * call them run over copies, never over the member containers.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <cstdio>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// --- registration ----------------------------------------------------------

void EventDispatcher::addListener(EventListener* listener) {
    // Both flags are reset here, so a listener that was removed while paused hears events again
    // once it is added back.
    listener->registered = true;
    listener->paused = false;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered) {
        logMessage(LogLevel::Warning, "EventDispatcher: listener added twice; ignored");
        return;
    }
    // The node is kept as a plain pointer and isActive dereferences it, so its listeners have to
    // be removed before the node is destroyed.
    listener->sceneGraphNode = node;
    listener->fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered) {
        logMessage(LogLevel::Warning, "EventDispatcher: listener added twice; ignored");
        return;
    }
    listener->sceneGraphNode = nullptr;
    listener->fixedPriority = priority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    RefPtr<EventListenerCustom> l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(l.get(), 1);
    return l.get();   // the dispatcher holds it
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered) return;
    // Cleared before anything is erased: a dispatch in progress still holds this listener in its
    // copy, and isActive reads this flag to skip it.
    listener->registered = false;
    // Dispatch works on copies of the list, so erasing here is safe mid-event.
    RefPtr<EventListener> keep(listener);
    // The list may hold the last reference. The extra one in keep lets the lines below still use
    // the raw pointer.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), keep), listeners_.end());
    // A touch whose claimers are all removed stays in touches_ with an empty claim list until it
    // ends.
    for (auto& [id, claimers] : claims_)
        claimers.erase(std::remove_if(claimers.begin(), claimers.end(),
                                      [listener](const auto& c) { return c.get() == listener; }),
                       claimers.end());
    listener->sceneGraphNode = nullptr;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Collected first, because removeEventListener erases from listeners_ and would invalidate an
    // iterator walking it.
    std::vector<RefPtr<EventListener>> doomed;
    for (auto& l : listeners_)
        if (l->sceneGraphNode == node) doomed.push_back(l);
    for (auto& l : doomed) removeEventListener(l.get());
    if (recursive)
        for (auto& child : node->getChildren()) removeEventListenersForTarget(child.get(), true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> doomed;
    for (auto& l : listeners_)
        if (auto* c = dynamic_cast<EventListenerCustom*>(l.get()); c && c->getEventName() == eventName)
            doomed.push_back(l);
    for (auto& l : doomed) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    // The copy is needed for the same reason as above. With the claimers gone, the touches still
    // down are dropped without an ended or cancelled call, and later moves for their ids find no
    // entry.
    std::vector<RefPtr<EventListener>> all(listeners_);
    for (auto& l : all) removeEventListener(l.get());
    claims_.clear();
    touches_.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Marks only the listeners registered at this moment; one added to the node afterwards starts
    // unpaused.
    for (auto& l : listeners_)
        if (l->sceneGraphNode == node) l->paused = true;
    if (recursive)
        for (auto& child : node->getChildren()) pauseEventListenersForTarget(child.get(), true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto& l : listeners_)
        if (l->sceneGraphNode == node) l->paused = false;
    if (recursive)
        for (auto& child : node->getChildren()) resumeEventListenersForTarget(child.get(), true);
}

// --- order -----------------------------------------------------------------

bool EventDispatcher::isActive(const EventListener* l) const {
    // Fixed-priority listeners have no node, so only their own flags decide. The others also need
    // their node to be running.
    if (!l->registered || !l->isEnabled() || l->paused) return false;
    return !l->sceneGraphNode || l->sceneGraphNode->isRunning();
}

void EventDispatcher::assignDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) const {
    if (!node) return;
    const auto& children = node->getChildren();   // sorted: drawing order
    size_t i = 0;
    // Relies on the children being sorted by z, since the loop stops at the first one that is not
    // negative. With leaf children at z -1, 0 and 2, the first gets number 0, the node itself 1,
    // and the other two get 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) assignDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) assignDrawOrder(children[i], order, next);
}

// Splits the listeners of type T into three groups, sorts each and joins them. The stable sorts
// keep the order of registration between equal priorities and between listeners on the same node.
template <class T>
std::vector<RefPtr<T>> EventDispatcher::ordered() const {
    std::vector<RefPtr<T>> before, graph, after;
    for (auto& l : listeners_) {
        T* t = dynamic_cast<T*>(l.get());
        if (!t) continue;
        if (l->sceneGraphNode)
            graph.emplace_back(t);
        else if (l->fixedPriority < 0)
            before.emplace_back(t);
        else
            after.emplace_back(t);
    }
    auto byPriority = [](const RefPtr<T>& a, const RefPtr<T>& b) { return a->fixedPriority < b->fixedPriority; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (!graph.empty()) {
        // Drawing order of everything on screen; the front-most node hears first.
        std::unordered_map<const Node*, int> order;
        // One counter runs through all three trees, so a later tree is in front of an earlier one.
        // If the outgoing scene has five nodes, numbered 0 to 4, the incoming scene starts at 5.
        int next = 0;
        Director* d = Director::getInstance();
        // While a fade runs both scenes are running; the outgoing one counts as behind.
        assignDrawOrder(d->getOutgoingScene(), order, next);
        assignDrawOrder(d->getRunningScene(), order, next);
        assignDrawOrder(d->getNotificationNode(), order, next);
        // Drops listeners whose node is in none of the three trees. If they stayed, order[] in the
        // sort below would insert them with number 0, as if they were drawn first.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const RefPtr<T>& l) { return !order.count(l->sceneGraphNode); }),
                    graph.end());
        std::stable_sort(graph.begin(), graph.end(), [&](const RefPtr<T>& a, const RefPtr<T>& b) {
            return order[a->sceneGraphNode] > order[b->sceneGraphNode];
        });
    }

    std::vector<RefPtr<T>> all;
    all.reserve(before.size() + graph.size() + after.size());
    for (auto* part : {&before, &graph, &after}) all.insert(all.end(), part->begin(), part->end());
    return all;
}

// --- custom events -----------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack for this call only, so a listener must not keep the pointer.
    EventCustom event(eventName, userData);
    for (auto& l : ordered<EventListenerCustom>())
        if (l->getEventName() == eventName && isActive(l.get()) && l->callback) l->callback(&event);
}

// --- touches -----------------------------------------------------------------

void EventDispatcher::handleTouchBegan(int id, Vec2f world) {
    if (!inputEnabled_) return;
    lastInput_ = InputKind::Touch;
    if (touches_.count(id)) endTouch(id, world, true);   // a lost "up": end the old touch first

    RefPtr<Touch> touch = makeRef<Touch>();
    touch->setTouchInfo(id, world, true);
    touches_[id] = touch;

    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    for (auto& l : ordered<EventListenerTouchOneByOne>()) {
        if (!isActive(l.get()) || !l->onTouchBegan) continue;
        // A listener that accepts the touch but is removed during its own callback is not recorded
        // as a claimer.
        if (!l->onTouchBegan(touch.get(), nullptr) || !l->registered) continue;
        claimers.push_back(l);
        if (l->isSwallowTouches()) break;
    }
    // An unclaimed touch is forgotten at once, so its later moves and its end return early.
    if (claimers.empty())
        touches_.erase(id);
    else
        claims_[id] = std::move(claimers);
}

void EventDispatcher::handleTouchMoved(int id, Vec2f world) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    touch->setTouchInfo(id, world, false);
    auto claimers = claims_[id];   // copy: callbacks may remove listeners
    for (auto& l : claimers)
        if (isActive(l.get()) && l->onTouchMoved) l->onTouchMoved(touch.get(), nullptr);
}

void EventDispatcher::handleTouchEnded(int id, Vec2f world) { endTouch(id, world, false); }

void EventDispatcher::handleTouchCancelled(int id, Vec2f world) { endTouch(id, world, true); }

void EventDispatcher::endTouch(int id, Vec2f world, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    touch->setTouchInfo(id, world, false);
    // Both entries go before any callback runs. A callback that cancels all touches therefore
    // cannot end this one twice, and one that begins a touch with the same id starts from a clean
    // entry.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = std::move(claims_[id]);
    claims_.erase(id);
    touches_.erase(id);
    for (auto& l : claimers) {
        if (!isActive(l.get())) continue;
        auto& fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (fn) fn(touch.get(), nullptr);
    }
}

void EventDispatcher::cancelAllTouches() {
    // Ids are copied out because endTouch erases from touches_. Each touch ends at its last known
    // location, so its delta is zero.
    std::vector<std::pair<int, Vec2f>> down;
    for (auto& [id, t] : touches_) down.emplace_back(id, t->getLocation());
    for (auto& [id, at] : down) endTouch(id, at, true);
}

// --- keys --------------------------------------------------------------------

void EventDispatcher::handleKeyPressed(KeyCode code) {
    if (!inputEnabled_) return;
    lastInput_ = InputKind::Keys;
    for (auto& l : ordered<EventListenerKeyboard>()) {
        if (!isActive(l.get())) continue;
        if (l->onKeyPressed) l->onKeyPressed(code, nullptr);
        // Swallowing does not depend on having an onKeyPressed callback; an inactive listener was
        // skipped above and swallows nothing.
        if (l->isSwallowKeys()) break;
    }
}

void EventDispatcher::handleKeyReleased(KeyCode code) {
    // Always delivered, so a key held through a fade does not stay down.
    for (auto& l : ordered<EventListenerKeyboard>())
        if (isActive(l.get()) && l->onKeyReleased) l->onKeyReleased(code, nullptr);
}

}  // namespace engine
