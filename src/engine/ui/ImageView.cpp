/*
 * Shows a picture through a child sprite stretched to the widget's content size. loadTexture swaps
 * in a new sprite and sets the content size to the picture's own; setContentSize then has
 * layoutRenderer centre and scale the sprite.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

RefPtr<ImageView> ImageView::create() {
    RefPtr<ImageView> v(new ImageView());
    return v->init() ? v : nullptr;
}

RefPtr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
    RefPtr<ImageView> v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    sprite_ = Sprite::create();
    addChild(sprite_, -1);
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    loaded_ = false;
    // A fresh sprite carries nothing over from the old picture, so a failed load leaves the widget
    // blank.
    removeChild(sprite_);
    sprite_ = Sprite::create();
    addChild(sprite_, -1);
    if (RefPtr<SpriteFrame> frame = WidgetPicture::load(name, type, "ImageView")) {
        sprite_->setSpriteFrame(frame);
        loaded_ = true;
    }
    setContentSize(getTextureSize());
    // An empty name clears the picture and counts as success.
    return loaded_ || name.empty();
}

SizeF ImageView::getTextureSize() const { return loaded_ ? sprite_->getContentSize() : SizeF(); }

void ImageView::setContentSize(const SizeF& size) {
    Widget::setContentSize(size);
    layoutRenderer();
}

void ImageView::layoutRenderer() {
    if (!sprite_) return;
    const SizeF size = getContentSize();
    const SizeF picture = getTextureSize();
    sprite_->setPosition(size.width * 0.5f, size.height * 0.5f);
    // A picture 100 wide in a widget 250 wide gets scale 2.5. A picture without width or height
    // keeps 1, which avoids a division by zero.
    sprite_->setScale(picture.width > 0 ? size.width / picture.width : 1.0f,
                      picture.height > 0 ? size.height / picture.height : 1.0f);
}

RefPtr<Widget> ImageView::makeEmptyCopy() const { return ImageView::create(); }

void ImageView::copyOwnProperties(const Widget* model) {
    if (auto* m = dynamic_cast<const ImageView*>(model)) loadTexture(m->name_, m->type_);
}

}  // namespace engine::ui
