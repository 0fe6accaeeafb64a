// A picture as a widget. Its content size is the picture's size; a different
// content size stretches the picture to fill it.
#pragma once

#include <string>

#include "engine/ui/PictureWidget.h"

namespace engine::ui {

class ImageView : public PictureWidget {
public:
    static RefPtr<ImageView> create();
    // An ImageView even when the picture is missing (it then shows nothing).
    static RefPtr<ImageView> create(const std::string& name, TextureResType type = TextureResType::Local);

    // False (one logged line, picture cleared) when the picture cannot be found.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);

protected:
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;
};

}  // namespace engine::ui
