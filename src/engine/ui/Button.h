// A push button: normal, pressed and disabled pictures and an optional title.
// Its content size is the normal picture's size; a different content size
// stretches all three pictures by the same factor. The pressed picture shows
// while a touch is held inside, the disabled one while it is not bright
// (setEnabled(false) also turns it dim). A missing picture falls back to the
// normal one.
#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/media/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    static RefPtr<Button> create();
    // An empty name means no picture of that kind.
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "", TextureResType type = TextureResType::Local);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    // Each answers false (one logged line, picture cleared) when the picture cannot be found.
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);

    const std::string& getNormalFileName() const { return pictures_[kNormal].name; }
    const std::string& getPressedFileName() const { return pictures_[kPressed].name; }
    const std::string& getDisabledFileName() const { return pictures_[kDisabled].name; }
    TextureResType getNormalResType() const { return pictures_[kNormal].type; }
    // The untrimmed size of the normal picture; zero without one.
    SizeF getNormalTextureSize() const;
    Sprite* getRendererNormal() const { return pictures_[kNormal].sprite.get(); }
    Sprite* getRendererClicked() const { return pictures_[kPressed].sprite.get(); }
    Sprite* getRendererDisabled() const { return pictures_[kDisabled].sprite.get(); }
    // The picture on show now.
    Sprite* getShownRenderer() const;

    // The title is drawn centred once it has a text and a font. It always
    // fits: a title wider than the room between the button's rounded ends
    // (titleRoom) is drawn smaller, whatever the text, on two lines when one
    // would be drawn much smaller.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    Label* getTitleRenderer() const { return title_.get(); }
    // The width a title may take: the content width less the rounded ends
    // (0.3 of the height a side); 0 for a button without a size.
    float titleRoom() const;

    void setContentSize(const SizeF& size) override;

protected:
    void onPressStateChanged() override;
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;

private:
    enum Kind { kNormal, kPressed, kDisabled };
    struct Picture {
        std::string name;
        TextureResType type = TextureResType::Local;
        RefPtr<Sprite> sprite;
        bool loaded = false;
    };
    bool loadPicture(Kind kind, const std::string& name, TextureResType type);
    void layoutRenderers();
    void updateTitle();
    void fitTitle();

    Picture pictures_[3];
    std::string titleText_;
    std::string titleFont_;
    float titleSize_ = 24.0f;
    Color3B titleColor_;
    RefPtr<Label> title_;
};

}  // namespace engine::ui
