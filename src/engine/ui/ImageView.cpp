/*
 * Picture widgets are built, loaded and copied here through the base class, which does the sizing
 * and fitting.
 */
#include "engine/ui/ImageView.h"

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

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    return loadPicture(name, type, "ImageView");
}

RefPtr<Widget> ImageView::makeEmptyCopy() const { return ImageView::create(); }

void ImageView::copyOwnProperties(const Widget* model) {
    // Loading sets the content size to the picture's own, so this step does not carry over a
    // stretched size from the model.
    if (auto* m = dynamic_cast<const ImageView*>(model)) loadTexture(m->getTextureFileName(), m->getTextureResType());
}

}  // namespace engine::ui
