// How widgets find their pictures: a frame of the sprite-frame cache or a
// plain file through the texture cache.
#pragma once

#include <string>

#include "engine/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class WidgetPicture {
public:
    // The frame for `name`, or nullptr (one logged line naming the picture and
    // `owner`, or the context while one is set). An empty name is no picture, quietly.
    static RefPtr<SpriteFrame> load(const std::string& name, TextureResType type, const std::string& owner);
    // Plist when the sprite-frame cache has a frame of that name, else Local.
    static TextureResType guessType(const std::string& name);

    // While alive, messages name this context (e.g. a layout file and node) instead of the widget.
    class Context {
    public:
        explicit Context(std::string text);
        ~Context();
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;

    private:
        std::string previous_;
    };

private:
    static std::string context_;
};

}  // namespace engine::ui
