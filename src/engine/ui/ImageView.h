// A picture as a widget. Its content size is the picture's size; a different
// content size stretches the picture to fill it.
#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static RefPtr<ImageView> create();
    // An ImageView even when the picture is missing (it then shows nothing).
    static RefPtr<ImageView> create(const std::string& name, TextureResType type = TextureResType::Local);
    bool init() override;

    // False (one logged line, picture cleared) when the picture cannot be found.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureFileName() const { return name_; }
    TextureResType getTextureResType() const { return type_; }
    SizeF getTextureSize() const;
    Sprite* getVirtualRenderer() const { return sprite_.get(); }

    void setContentSize(const SizeF& size) override;

protected:
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;

private:
    void layoutRenderer();

    std::string name_;
    TextureResType type_ = TextureResType::Local;
    RefPtr<Sprite> sprite_;
    bool loaded_ = false;
};

}  // namespace engine::ui
