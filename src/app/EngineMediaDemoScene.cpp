/*
 * Builds one screen from independent parts: a sky, a tile map whose XML is put together in memory,
 * a running hero, a title, a button and a clipped picture. The map, hero, title and button steps
 * return early when their content does not load, and the rest still comes up. Parts are tied
 * together by child name, so the button looks the hero up at each tap. The map constants also give
 * the hero's height, and middleBand gives the strip shared by the button and the clipped picture.
 * A timer set in init ends the page.
 */
#include "app/EngineMediaDemoScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/EngineDemoScene.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/SpriteFrameCache.h"
#include "engine/VisibleRect.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Label.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"

using engine::Color4B;
using engine::RefPtr;
using engine::Vec2f;

namespace {

constexpr const char* kFont = "res/fonts/Walibi0615.ttf";
constexpr int kJumpTag = 7001;

// The map: 22 x 6 cells of 52 over the game's tileset (GIDs as the Tiled
// editor counts them, 0 = empty), row 0 at the top.
constexpr int kColumns = 22, kRows = 6, kTile = 52;
// GID 37 is tile 36 counted from 0; with 12 tiles in a picture row that is column 0 of row 3.
constexpr int kGround[kRows][kColumns] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 33, 33, 32, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 73, 74, 0, 49},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 75, 76, 49, 49},
    {37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37},
    {13, 13, 2, 13, 13, 2, 13, 13, 2, 13, 13, 2, 13, 13, 2, 13, 13, 2, 13, 13, 2, 13},
};
// Decorations standing on the ground: signpost, flowers, bush, grass, fence.
constexpr int kDecor[kRows][kColumns] = {
    {}, {}, {},
    {0, 12, 0, 8, 10, 0, 6, 0, 0, 9, 79, 0, 0, 0, 11, 11, 80, 0, 0, 0, 0, 0},
    {}, {},
};
// Counted from the top like the tables, so the hero's feet stand (6 - 4) * 52 = 104 above the
// bottom of the map. Moving the ground in kGround means changing this too.
constexpr int kGroundRow = 4;   // the row of ground tops the hero runs on

std::string csvOf(const int (&cells)[kRows][kColumns]) {
    std::string csv = "\n";
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            csv += std::to_string(cells[r][c]);
            // A comma follows each cell but the very last, also at the end of a row, so the text
            // holds exactly 22 * 6 = 132 values with no empty one at the end.
            csv += (r == kRows - 1 && c == kColumns - 1) ? "\n" : c == kColumns - 1 ? ",\n" : ",";
        }
    return csv;
}

std::string layerXml(const char* name, const int (&cells)[kRows][kColumns]) {
    return std::string("  <layer name=\"") + name + "\" width=\"" + std::to_string(kColumns) + "\" height=\"" +
           std::to_string(kRows) + "\">\n    <data encoding=\"csv\">" + csvOf(cells) + "    </data>\n  </layer>\n";
}

// The tileset's picture layout: 12 x 12 tiles of 52, margin 4, spacing 8.
std::string mapXml() {
    // The picture size in the XML follows from the layout: 12 * 52 + 11 * 8 + 2 * 4 = 720. The
    // first GID of 1 leaves 0 free for empty cells.
    const std::string cols = std::to_string(kColumns), rows = std::to_string(kRows), tile = std::to_string(kTile);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" + cols +
           "\" height=\"" + rows + "\" tilewidth=\"" + tile + "\" tileheight=\"" + tile + "\">\n"
           "  <tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"" + tile + "\" tileheight=\"" + tile +
           "\" margin=\"4\" spacing=\"8\">\n"
           "    <image source=\"map_1_changed.pvr.ccz\" width=\"720\" height=\"720\"/>\n"
           "  </tileset>\n" +
           layerXml("Ground", kGround) + layerXml("Decor", kDecor) + "</map>\n";
}

// Where the button and the clipped rectangle stand: between the bricks of the
// map and the title, across the visible width. Very wide screens leave little
// height there, so the two shrink to fit.
struct Band {
    float left, width, middle, scale;
    // The x is given for a screen 1136 wide and stretched to the visible width; dy is a distance
    // from the middle that shrinks with the scale. At a width of 1136 and scale 1, at(900, 45) is
    // 900 from the left edge and 45 above the middle.
    Vec2f at(float xOf1136, float dy) const { return {left + width * xOf1136 / 1136.0f, middle + dy * scale}; }
};

Band middleBand() {
    const engine::RectF v = engine::VisibleRect::getVisibleRect();
    // With a visible height of 640 from 0, low is 250, high is 540, the middle is 395 and the
    // scale is 290 / 290 = 1. A height of 500 leaves 150, which gives about 0.52. The lower clamp
    // keeps the scale positive even when high falls below low.
    const float low = v.getMinY() + 250.0f, high = v.getMaxY() - 100.0f;
    return {v.getMinX(), v.size.width, (low + high) / 2, std::clamp((high - low) / 290.0f, 0.4f, 1.0f)};
}

// Corners in counter-clockwise order around the origin, so a rotation turns the square about its
// centre; the side is twice half.
std::vector<Vec2f> square(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }

}  // namespace

RefPtr<EngineMediaDemoScene> EngineMediaDemoScene::create() {
    RefPtr<EngineMediaDemoScene> s = engine::makeRef<EngineMediaDemoScene>();
    return s->init() ? s : nullptr;
}

// The order of the add calls does not decide what covers what, since each part passes its own z
// order: sky -10, map 0, clipped picture 4, hero 5, texts and button 10.
bool EngineMediaDemoScene::init() {
    if (!Scene::init()) return false;
    addSky();
    addTileMap();
    addHero();
    addTitle();
    addButton();
    addClippedRectangle();
    // The callback captures nothing from this scene, and if the next scene cannot be made this one
    // simply stays.
    scheduleOnce([](float) {
        if (auto first = EngineDemoScene::create(0)) engine::Director::getInstance()->replaceScene(first);
    }, kShowSeconds, "demo_fade");
    return true;
}

void EngineMediaDemoScene::addSky() {
    const engine::SizeF size = getContentSize();
    addChild(engine::LayerColor::create({104, 182, 236, 255}, size.width, size.height), -10);
}

// The map is 22 * 52 = 1144 wide and starts at the visible left edge, so it spans a visible width
// of up to 1144.
void EngineMediaDemoScene::addTileMap() {
    auto map = engine::TMXTiledMap::createWithXML(mapXml(), "tileset");
    if (!map) return;
    map->setName(kTileMapName);
    map->setPosition(engine::VisibleRect::leftBottom());
    addChild(map, 0);
}

void EngineMediaDemoScene::addHero() {
    if (!engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("armatures/hero.pvr.ccz",
                                                                         "armatures/hero.plist", "armatures/hero.xml"))
        return;
    RefPtr<engine::Armature> hero = engine::Armature::create("hero");
    if (!hero) return;
    using namespace engine;
    // The hero runs from 150 to 710 right of the visible left edge, at about 156 points a second.
    constexpr float kScale = 1.3f, kLeft = 150.0f, kRun = 560.0f, kRunSeconds = 3.6f;
    hero->setName(kHeroName);
    hero->setPosition(VisibleRect::leftBottom() + Vec2f(kLeft, float((kRows - kGroundRow) * kTile)));
    // Pictures face left; a negative x scale turns the hero to the right.
    hero->setScale(-kScale, kScale);
    hero->getAnimation()->setSpeedScale(0.4f);
    hero->getAnimation()->play("run", -1, 1);
    // A raw pointer, because a counted one inside the hero's own action would make the hero hold a
    // reference to itself.
    Armature* h = hero.get();
    // The two moves cancel out, so repeating them does not make the hero drift. Each turn happens
    // between moves and changes the sign of the x scale alone. A round takes 7.2 s, so within the
    // 6 s of the page the hero turns once, at 3.6 s.
    hero->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(kRunSeconds, {kRun, 0}), CallFunc::create([h] { h->setScaleX(kScale); }),
        MoveBy::create(kRunSeconds, {-kRun, 0}), CallFunc::create([h] { h->setScaleX(-kScale); }))));
    addChild(hero, 5);
}

void EngineMediaDemoScene::addTitle() {
    auto title = engine::Label::createWithTTF("Brolt engine media", kFont, 56);
    if (!title) return;
    title->setName(kTitleName);
    title->setTextColor({255, 214, 64, 255});
    title->enableOutline({72, 28, 88, 255}, 5);
    title->setPosition(engine::VisibleRect::top() + Vec2f(0, -56));
    addChild(title, 10);
}

void EngineMediaDemoScene::addCaption(const char* text, Vec2f position, float scale) {
    auto caption = engine::Label::createWithTTF(text, kFont, 22);
    if (!caption) return;
    caption->enableOutline({40, 40, 70, 255}, 2);
    caption->setScale(scale);
    // Kept inside the visible width on narrow screens.
    const engine::RectF v = engine::VisibleRect::getVisibleRect();
    // Half the width as drawn, scale included, plus a margin of 8 to the screen edge.
    const float half = caption->getContentSize().width * scale / 2 + 8;
    // std::clamp needs its lower bound not above its upper one, which the inner max ensures when
    // the caption is wider than the screen; its left end then stays visible. Example: on 0 to 1136
    // a caption 500 wide at scale 1 has half = 258, so x = 900 becomes 878.
    position.x = std::clamp(position.x, v.getMinX() + half, std::max(v.getMinX() + half, v.getMaxX() - half));
    caption->setPosition(position);
    addChild(caption, 10);
}

void EngineMediaDemoScene::addButton() {
    // The frames must be in the cache before the button asks for its pictures by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images.plist");
    auto button = engine::ui::Button::create("button/jump.png", "button/jump_pressed.png", "",
                                             engine::ui::TextureResType::Plist);
    // A button without a normal picture is dropped together with its caption, which is added last.
    if (!button || button->getNormalTextureSize().width <= 0) return;
    const Band band = middleBand();
    button->setName(kButtonName);
    button->setScale(1.4f * band.scale);
    button->setPosition(band.at(900, 45));
    button->addClickEventListener([this](engine::Ref*) {
        auto* hero = getChildByName<engine::Armature>(kHeroName);
        // Taps do nothing without a hero, or while the tagged jump is still running, so jumps
        // cannot pile up.
        if (!hero || hero->getActionByTag(kJumpTag)) return;
        using namespace engine;
        hero->getAnimation()->play("jumpup", -1, 0);
        // The jump lasts 0.7 s and switches to the falling pose at 0.35 s, its highest point. Its
        // own displacement is zero, and the back and forth run is not stopped. The last step
        // brings the run animation back.
        auto jump = Sequence::create(
            Spawn::create(JumpBy::create(0.7f, {0, 0}, 80, 1),
                          Sequence::create(DelayTime::create(0.35f),
                                           CallFunc::create([hero] { hero->getAnimation()->play("jumpdown", -1, 0); }))),
            CallFunc::create([hero] { hero->getAnimation()->play("run", -1, 1); }));
        jump->setTag(kJumpTag);
        hero->runAction(jump);
    });
    addChild(button, 10);
    addCaption("ui::Button: tap it to jump", band.at(900, -65), band.scale);
}

void EngineMediaDemoScene::addClippedRectangle() {
    using namespace engine;
    // The square reaches 95 from its centre at its sides and about 134 at its corners. The
    // rectangle's ends lie at 150, so they are cut at every angle.
    constexpr float kW = 300, kH = 160, kCell = 30, kHalf = 95;
    // The whole, slightly turned: a rotated clipping node must clip as exactly as an upright one.
    auto holder = Node::create();
    // Position, scale and tilt sit on the holder, so the clipped checks and both outlines stay
    // aligned.
    const Band band = middleBand();
    holder->setName(kClipName);
    holder->setPosition(band.at(250, 5));
    holder->setScale(band.scale);
    holder->setRotation(-8);
    addChild(holder, 4);

    // A checked rectangle, seen only through a turning square.
    auto checks = DrawNode::create();
    for (int y = 0; float(y) * kCell < kH; ++y)
        for (int x = 0; float(x) * kCell < kW; ++x) {
            const Color4B c = (x + y) % 2 ? Color4B{236, 96, 64, 255} : Color4B{252, 206, 72, 255};
            const Vec2f from(-kW / 2 + float(x) * kCell, -kH / 2 + float(y) * kCell);
            // The cells do not fit the height evenly: 160 / 30 needs six rows, and the last one,
            // from 70 to 100, is cut at 80. The width takes exactly ten columns.
            const Vec2f to(std::min(from.x + kCell, kW / 2), std::min(from.y + kCell, kH / 2));
            checks->drawSolidRect(from, to, c);
        }
    auto stencil = DrawNode::create();
    // The stencil is filled, since its filled area is what lets the checks show.
    stencil->drawPolygon(square(kHalf), {255, 255, 255, 255}, 0, {0, 0, 0, 0});
    stencil->setRotation(20);
    stencil->runAction(RepeatForever::create(RotateBy::create(8.0f, 360)));
    auto clip = ClippingNode::create(stencil);
    clip->addChild(checks);
    holder->addChild(clip);

    // Thin outlines of the rectangle and of the square show what was cut away.
    const Color4B line{255, 255, 255, 170};
    auto frame = DrawNode::create();
    frame->drawPolygon({{-kW / 2, -kH / 2}, {kW / 2, -kH / 2}, {kW / 2, kH / 2}, {-kW / 2, kH / 2}}, {0, 0, 0, 0}, 2,
                       line);
    holder->addChild(frame, 1);
    auto outline = DrawNode::create();
    outline->drawPolygon(square(kHalf), {0, 0, 0, 0}, 2, line);
    // Start angle and speed must equal those of the stencil, or the outline would drift away from
    // the edge of the cut.
    outline->setRotation(20);
    outline->runAction(RepeatForever::create(RotateBy::create(8.0f, 360)));
    holder->addChild(outline, 1);

    // Added to the scene and not to the holder, so the text stays level.
    addCaption("ClippingNode: a turning square cuts it", band.at(250, -145), band.scale);
}
