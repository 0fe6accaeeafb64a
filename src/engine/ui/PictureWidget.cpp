/*
 * Keeps one sprite child and scales it to the widget's content box. loadPicture replaces the
 * sprite and then sets the content size, which leads through setContentSize to layoutRenderer, so
 * loading and resizing share one fitting step.
 */
#include "engine/ui/PictureWidget.h"

#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

bool PictureWidget::init() {
    if (!Widget::init()) return false;
    sprite_ = Sprite::create();
    addChild(sprite_, -1);
    return true;
}

bool PictureWidget::loadPicture(const std::string& name, TextureResType type, const char* owner) {
    name_ = name;
    type_ = type;
    loaded_ = false;
    // Starting from a fresh sprite means a failed load leaves no earlier picture showing.
    removeChild(sprite_);
    sprite_ = Sprite::create();
    addChild(sprite_, -1);
    if (RefPtr<SpriteFrame> frame = WidgetPicture::load(name, type, owner)) {
        sprite_->setSpriteFrame(frame);
        loaded_ = true;
    }
    setContentSize(getTextureSize());
    return loaded_ || name.empty();
}

SizeF PictureWidget::getTextureSize() const { return loaded_ ? sprite_->getContentSize() : SizeF(); }

void PictureWidget::setContentSize(const SizeF& size) {
    Widget::setContentSize(size);
    layoutRenderer();
}

void PictureWidget::layoutRenderer() {
    // The size may be set before init has made the sprite.
    if (!sprite_) return;
    const SizeF size = getContentSize();
    const SizeF picture = getTextureSize();
    sprite_->setPosition(size.width * 0.5f, size.height * 0.5f);
    // A picture 100 wide in a box 250 wide gets scale 2.5; an empty picture keeps 1, avoiding a
    // division by zero.
    sprite_->setScale(picture.width > 0 ? size.width / picture.width : 1.0f,
                      picture.height > 0 ? size.height / picture.height : 1.0f);
}

}  // namespace engine::ui
