// A container widget: an optional solid background colour and optional
// clipping of its children (drawing and touches) to its box. Anchor (0, 0).
#pragma once

#include <cstdint>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Panel : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static RefPtr<Panel> create();
    Panel();

    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
    // Also turns the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const override { return clipping_; }

    void visit(Renderer& renderer, const DrawState& parent) override;
    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    // Drawn after the children and outside the clip (a page view's indicator).
    virtual void drawOverlay(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
        (void)renderer; (void)world; (void)opacity;
    }
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;

private:
    BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_;
    uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
};

// The name the screens use for a plain container.
using Layout = Panel;

}  // namespace engine::ui
