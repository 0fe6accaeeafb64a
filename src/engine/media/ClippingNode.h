#pragma once
// Shows its children only inside (or, inverted, only outside) the shape of a
// stencil node. The stencil is not drawn; it is placed as if it were a child.
// Its shape: a DrawNode's filled polygons, any other node's content
// rectangle, and the same for the stencil's visible children. The shape is
// taken through the full transform, so a rotated or scaled clipping node
// clips exactly.

#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Stencil DrawNode shapes whose fill alpha is at most this (0..1) do not
    // count. 1 (the default) counts every filled shape.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    // The stencil's convex pieces in world space, for a clipping node whose
    // own node-to-world transform is `world`.
    std::vector<std::vector<Vec2f>> computeClipPolygons(const AffineTransform& world) const;

    void visit(Renderer& renderer, const DrawState& parent) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

private:
    void collect(const Node* node, const AffineTransform& world, std::vector<std::vector<Vec2f>>& out) const;

    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

}  // namespace engine
