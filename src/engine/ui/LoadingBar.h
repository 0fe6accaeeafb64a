// A bar that shows a part of its picture: percent 0..100 of its width, from
// the left (or from the right). The picture is cut, not squeezed.
#pragma once

#include <string>

#include "engine/ui/PictureWidget.h"

namespace engine::ui {

class LoadingBar : public PictureWidget {
public:
    enum class Direction { LEFT, RIGHT };   // the side the bar grows from

    static RefPtr<LoadingBar> create();
    static RefPtr<LoadingBar> create(const std::string& name, TextureResType type = TextureResType::Local,
                                     float percent = 100.0f);

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // Clamped to 0..100; NaN reads as 0.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // The shown part in node space.
    RectF getShownRect() const;

    void visit(Renderer& renderer, const DrawState& parent) override;

protected:
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;

private:
    float percent_ = 100.0f;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
