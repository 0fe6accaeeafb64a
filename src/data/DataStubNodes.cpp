// Layout nodes with the game's picture fix-ups, button wiring and the small
// scale effects the screens share.
#include "data/DataStub.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Buttons load their three pictures again as plain files, so they are looked
// up through the search paths rather than taken from a sheet.
void reloadButtonPictures(ui::Button* button) {
    // The names are copied out before loadTextures changes the button's pictures.
    const std::string normal = button->getNormalFileName();
    const std::string pressed = button->getPressedFileName();
    const std::string disabled = button->getDisabledFileName();
    button->loadTextures(normal, pressed, disabled, ui::TextureResType::Local);
    // The size follows the freshly loaded normal picture, whatever size the layout gave.
    button->setContentSize(button->getNormalTextureSize());
}

// Sprites keep only the part of their picture's path from "css_pics/" on.
void reloadSpritePicture(Sprite* sprite) {
    // A sprite without a frame or texture, with a path lacking "css_pics/", or whose file gives no
    // frame keeps the picture it has.
    SpriteFrame* frame = sprite->getSpriteFrame();
    if (!frame || !frame->getTexture()) return;
    const std::string& path = frame->getTexture()->getPath();
    size_t at = path.find("css_pics/");
    if (at == std::string::npos) return;
    if (auto fresh = SpriteFrameCache::getInstance()->createSpriteFrameFromFile(path.substr(at)))
        sprite->setSpriteFrame(fresh.get());
}

}  // namespace

// The callback goes by name ending and type together: a node called "playBtn" that is no Button is
// left alone. Renaming a node in a layout can therefore switch its fix-up off.
RefPtr<Node> DataStub::cssCreateNode(const std::string& file) {
    return LayoutLoader::createNode(file, [](Node* node) {
        const std::string& name = node->getName();
        if (endWith(name, "Btn")) {
            if (auto* button = dynamic_cast<ui::Button*>(node)) reloadButtonPictures(button);
        } else if (endWith(name, "Sp")) {
            if (auto* sprite = dynamic_cast<Sprite*>(node)) reloadSpritePicture(sprite);
        }
    });
}

void DataStub::addBtnEvent(Node* button, std::function<void()> action) {
    // The cast gives null for a null pointer as well as for a plain node, so a child that
    // getChildByName did not find ends here quietly and gets no action.
    auto* widget = dynamic_cast<ui::Widget*>(button);
    if (!widget) return;
    // The lambda holds its own copy of the action, which lives as long as the listener. Reacting
    // to ENDED means a press that is cancelled does nothing.
    widget->addTouchEventListener([action](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED) return;
        DataStub::getInstance()->playBtn();
        if (action) action();
    });
}

void DataStub::addBtnEvent(Node* root, const std::string& childName, std::function<void()> action) {
    if (!root) return;
    addBtnEvent(root->getChildByName(childName), std::move(action));
}

// Each squash and stretch is followed by its reverse, so the scale is back at its start after
// every round of 4 x 0.25 = 1 second. Without the reverses the factors would multiply up from
// round to round. The node must not be null.
void DataStub::noticeActionForNode(Node* node) {
    auto squash = ScaleBy::create(0.25f, 0.95f, 1.05f);
    auto stretch = ScaleBy::create(0.25f, 1.05f, 0.95f);
    node->runAction(RepeatForever::create(
        Sequence::create({squash, squash->reverse(), stretch, stretch->reverse()})));
}

// The period covers the growing half; a full round of growing and shrinking lasts twice as long.
void DataStub::expandActionForNode(Node* node, float period) {
    auto grow = ScaleBy::create(period, 1.05f, 1.05f);
    node->runAction(RepeatForever::create(Sequence::create({grow, grow->reverse()})));
}

void DataStub::blinkActionForNodeOnce(Node* node) {
    auto up = ScaleBy::create(0.2f, 1.4f, 1.4f);
    auto down = ScaleBy::create(0.2f, 0.8f, 0.8f);
    // Relative to the start the scale goes 1.4, 1.12, 1.4, 1.12, 1.4, 1: two dips at the enlarged
    // size, then back, in 6 x 0.2 = 1.2 seconds. The clone gives the second dip an action object
    // of its own.
    node->runAction(Sequence::create({up, down, down->reverse(), down->clone(), down->reverse(),
                                      up->reverse()}));
}
