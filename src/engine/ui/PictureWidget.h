// A widget that shows one picture stretched over its content box: the shared
// part of ImageView and LoadingBar (the picture's loading, its size, its fit).
#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class PictureWidget : public Widget {
public:
    bool init() override;

    const std::string& getTextureFileName() const { return name_; }
    TextureResType getTextureResType() const { return type_; }
    // The picture's own size; empty when none is loaded.
    SizeF getTextureSize() const;
    Sprite* getVirtualRenderer() const { return sprite_.get(); }

    void setContentSize(const SizeF& size) override;

protected:
    // Shows the picture (`owner` names the widget kind in the message when it
    // cannot be found) and takes its size; false when it is missing, true for
    // an empty name (no picture).
    bool loadPicture(const std::string& name, TextureResType type, const char* owner);

private:
    void layoutRenderer();

    std::string name_;
    TextureResType type_ = TextureResType::Local;
    RefPtr<Sprite> sprite_;
    bool loaded_ = false;
};

}  // namespace engine::ui
