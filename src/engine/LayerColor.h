// A layer filled with one colour. Its colour and opacity are its fill; they do
// not tint its children.
#pragma once

#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // A negative width or height means the design width or height.
    static RefPtr<LayerColor> create(const Color4B& color = {0, 0, 0, 0}, float width = -1.0f,
                                     float height = -1.0f);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const DrawState& state) override;
    // A layer made at the design size keeps covering it when it changes.
    void onVisibleAreaChanged() override;

private:
    bool followsWidth_ = false, followsHeight_ = false;
};

}  // namespace engine
