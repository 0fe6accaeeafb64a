/*
 * Clips a subtree to a stencil by turning the stencil into convex world-space polygons and pushing
 * them on the renderer's clip stack around Node::visit. The polygons are computed afresh on each
 * visit, so a moving stencil needs no notification. The stencil is not in the child list, so this
 * class forwards the enter and exit callbacks to it.
 */
#include "engine/media/ClippingNode.h"

#include "engine/Renderer.h"
#include "engine/media/DrawNode.h"

namespace engine {

RefPtr<ClippingNode> ClippingNode::create() { return create(nullptr); }

RefPtr<ClippingNode> ClippingNode::create(Node* stencil) {
    RefPtr<ClippingNode> node = makeRef<ClippingNode>();
    if (!node->init()) return nullptr;
    node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Keeps the old stencil alive through its exit callbacks, since the next line drops the
    // member's reference.
    RefPtr<Node> old = stencil_;
    stencil_ = stencil;
    // A running node has already had its own enter callbacks, so a stencil swapped in now must be
    // given both here, and the old one both exits.
    if (running_) {
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        if (stencil_) {
            stencil_->onEnter();
            stencil_->onEnterTransitionDidFinish();
        }
    }
}

void ClippingNode::collect(const Node* node, const AffineTransform& parentWorld,
                           std::vector<std::vector<Vec2f>>& out) const {
    if (!node->isVisible()) return;
    const AffineTransform world = parentWorld * node->getNodeToParentTransform();
    if (auto* draw = dynamic_cast<const DrawNode*>(node)) {
        // getConvexPieces drops alphas at or below this: 0.5 gives 127, so alpha 127 is dropped
        // and 128 kept. A threshold of 1 gives -1, which keeps even fully transparent fills.
        const int minAlpha = alphaThreshold_ >= 1.0f ? -1 : int(std::max(0.0f, alphaThreshold_) * 255.0f);
        for (auto& piece : draw->getConvexPieces(minAlpha)) {
            std::vector<Vec2f> w;
            w.reserve(piece.size());
            for (const Vec2f& p : piece) w.push_back(world.apply(p));
            out.push_back(std::move(w));
        }
    } else {
        const SizeF s = node->getContentSize();
        if (s.width > 0 && s.height > 0)
            out.push_back({world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                           world.apply({0, s.height})});
    }
    for (const auto& child : node->getChildren()) collect(child.get(), world, out);
}

// Empty when there is no stencil, or when it is hidden or has no area. In visit() that means a
// normal clip draws nothing and an inverted one draws everything.
std::vector<std::vector<Vec2f>> ClippingNode::computeClipPolygons(const AffineTransform& world) const {
    std::vector<std::vector<Vec2f>> out;
    if (stencil_) collect(stencil_.get(), world, out);
    return out;
}

void ClippingNode::visit(Renderer& renderer, const DrawState& parent) {
    if (!visible_) return;
    if (!stencil_) {
        Node::visit(renderer, parent);
        return;
    }
    const auto pieces = computeClipPolygons(childState(parent).world);
    if (inverted_) {
        // Nested clips intersect; the outsides of every piece together are
        // exactly the outside of their union.
        for (const auto& piece : pieces) renderer.pushClip(piece, true);
        Node::visit(renderer, parent);
        // Pops must match the pushes one for one, or the clip would leak into nodes drawn later.
        for (size_t i = 0; i < pieces.size(); ++i) renderer.popClip();
        return;
    }
    // The inside of a union: draw once per piece. Pieces of one shape never
    // overlap; separate stencil shapes that overlap draw their common part twice.
    for (const auto& piece : pieces) {
        renderer.pushClip(piece, false);
        Node::visit(renderer, parent);
        renderer.popClip();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

// Exit callbacks reach the stencil before the node itself, the reverse of the enter order.
void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

}  // namespace engine
