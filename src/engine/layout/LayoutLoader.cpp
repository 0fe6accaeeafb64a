/*
 * Turns layout JSON into a node tree or a timeline. Both routes check the text with parse before
 * reading their own member, "root" or "timeline". TreeBuilder walks the tree depth first: a node
 * is created by type, given its common fields, attached to its parent, passed to the hook and only
 * then given children. Field errors share one string in which the first wins, and an error
 * anywhere gives up the whole tree, while a font that is not found only costs a warning.
 */
#include "engine/layout/LayoutLoader.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include <rapidjson/document.h>

#include "engine/FileUtils.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutFields.h"
#include "engine/layout/TimelineReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

namespace {

using rapidjson::Value;
using ui::WidgetPicture;

// Ranges beyond any real layout: a broken file must not ask for absurd work
// (a font of a million points, a box wider than any screen).
constexpr float kMaxCoordinate = LayoutFields::kMaxCoordinate;
constexpr float kMaxScale = LayoutFields::kMaxScale;
constexpr float kMaxSize = 1e5f;
constexpr float kMaxAnchor = 1e3f;
constexpr float kMaxFontSize = 512.0f;
constexpr int kMaxOutline = 64;
constexpr float kMaxBoxWidth = 1e4f;
constexpr int kFormatVersion = 1;

void logFailure(const std::string& source, const std::string& reason) {
    logMessage(LogLevel::Warning, "LayoutLoader: %s: %s", source.c_str(), reason.c_str());
}

// Reads and checks the top level; on failure logs and answers false.
bool parse(const std::string& json, const std::string& source, rapidjson::Document& doc) {
    std::string reason;
    if (!JsonReader::parse(json, LayoutLoader::kMaxFileBytes, doc, reason)) {
        logFailure(source, reason);
        return false;
    }
    if (!doc.IsObject()) {
        logFailure(source, "expected an object at the top level");
        return false;
    }
    std::string error;
    LayoutFields top(doc, "layout", error);
    // Starts at the supported version because getInt leaves it alone when the key is absent, so a
    // file without "version" is accepted.
    int version = kFormatVersion;
    // The range reaches far beyond the supported version so that a file of version 2, say, is
    // refused with the version message below and not with a range error.
    top.getInt("version", version, 0, 1 << 30);
    if (!error.empty()) {
        logFailure(source, error);
        return false;
    }
    if (version != kFormatVersion) {
        logFailure(source, "unsupported version " + std::to_string(version) + " (this build reads version " +
                               std::to_string(kFormatVersion) + ")");
        return false;
    }
    return true;
}

// An empty result means the reason is already in the log, so callers answer null without a message
// of their own.
std::optional<std::string> readFile(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logFailure(file, "layout file not found");
        return std::nullopt;
    }
    std::string reason;
    auto text = JsonReader::readFile(path, LayoutLoader::kMaxFileBytes, reason);
    if (!text) logFailure(file, "the layout file is " + reason);
    return text;
}

// Builds one tree and holds its error. The source name and the hook are kept by reference, so both
// must outlive the builder; createNodeFromString uses it as a local for a single build.
class TreeBuilder {
public:
    TreeBuilder(const std::string& source, const LayoutLoader::NodeHook& hook) : source_(source), hook_(hook) {}

    RefPtr<Node> build(const Value& v, const std::string& path, Node* parent, int depth);
    const std::string& error() const { return error_; }

private:
    RefPtr<Node> createTyped(const std::string& type, LayoutFields& f, bool& sized);
    RefPtr<Node> createSprite(LayoutFields& f);
    RefPtr<Node> createButton(LayoutFields& f);
    RefPtr<Node> createText(LayoutFields& f);
    RefPtr<Node> createImageView(LayoutFields& f);
    RefPtr<Node> createLoadingBar(LayoutFields& f);
    RefPtr<Node> createPanel(LayoutFields& f);
    void applyCommon(Node* node, LayoutFields& f, bool sized, bool tint);
    // A font that is not there is logged here, so the label does not log it again.
    bool fontExists(LayoutFields& f, const std::string& font);

    const std::string& source_;
    const LayoutLoader::NodeHook& hook_;
    std::string error_;
};

RefPtr<Node> TreeBuilder::build(const Value& v, const std::string& path, Node* parent, int depth) {
    // The root has depth 0, so depths up to and including kMaxDepth pass. The limit bounds the
    // recursion, which a deeply nested file could otherwise drive until the stack runs out.
    if (depth > LayoutLoader::kMaxDepth) {
        error_ = path + ": children nested deeper than " + std::to_string(LayoutLoader::kMaxDepth) + " levels";
        return nullptr;
    }
    if (!v.IsObject()) {
        error_ = path + ": expected an object";
        return nullptr;
    }
    // The reader records straight into error_, which all levels share. It is still empty here,
    // because the first failure ends the walk.
    LayoutFields f(v, path, error_);
    std::string type;
    if (!f.getString("type", type)) {
        // getString also answers false for a value of the wrong type, but has then recorded an
        // error; only the absent key needs one here.
        if (!f.failed()) f.fail(nullptr, "missing \"type\"");
        return nullptr;
    }
    bool sized = true;
    RefPtr<Node> node;
    {
        // The context exists only while the node is created; the inner block ends it before the
        // fields are applied and the children are built.
        WidgetPicture::Context context("LayoutLoader: " + source_ + ": " + path);
        node = createTyped(type, f, sized);
    }
    // A null node may come without a recorded error, when a widget's own create fails;
    // createNodeFromString then logs a general reason.
    if (!node || f.failed()) return nullptr;
    applyCommon(node, f, sized, type != "Text");
    int z = 0;
    f.getInt("zOrder", z, -(1 << 20), 1 << 20);
    const Value* children = f.getArray("children");
    // One check covers applyCommon, "zOrder" and "children", whose getters record errors and carry
    // on. It stands before the attaching, so a node with a bad field reaches neither its parent
    // nor the hook.
    if (f.failed()) return nullptr;

    if (parent) parent->addChild(node, z);
    else node->setLocalZOrder(z);
    // The hook sees a node with its fields set and its parent attached but no children from the
    // file yet; parents come before children, and siblings in file order. A later node can still
    // fail, so a hook must not take its call as a sign that the tree will be returned.
    if (hook_) hook_(node);

    if (children) {
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // The path grows with the depth, for example "root.children[2].children[0]", and tells
            // in an error message which node is meant.
            std::string childPath = path + ".children[" + std::to_string(i) + "]";
            if (!build((*children)[i], childPath, node, depth + 1)) return nullptr;
        }
    }
    return node;
}

// An unknown type is an error and not a skipped node, so one misspelt type fails the whole layout.
// `sized` arrives true and is cleared for the types that take their size from their content;
// applyCommon then checks "size" without applying it.
RefPtr<Node> TreeBuilder::createTyped(const std::string& type, LayoutFields& f, bool& sized) {
    if (type == "Node") {
        RefPtr<Node> n = Node::create();
        // Set before applyCommon runs, so an "anchor" in the file still replaces it.
        if (n) n->setAnchorPoint(Vec2f(0, 0));
        return n;
    }
    if (type == "Sprite") {
        sized = false;   // a sprite is the size of its picture
        return createSprite(f);
    }
    if (type == "Button") return createButton(f);
    if (type == "Text") {
        sized = false;   // a text is the size of its text
        return createText(f);
    }
    if (type == "ImageView") return createImageView(f);
    if (type == "LoadingBar") return createLoadingBar(f);
    if (type == "Panel") return createPanel(f);
    f.fail("type", "unknown node type \"" + type + "\"");
    return nullptr;
}

RefPtr<Node> TreeBuilder::createSprite(LayoutFields& f) {
    std::string picture;
    f.getString("picture", picture);
    if (f.failed()) return nullptr;
    RefPtr<SpriteFrame> frame = WidgetPicture::load(picture, WidgetPicture::guessType(picture), "Sprite");
    // Without a frame an empty sprite takes its place, so a picture that does not load leaves the
    // node, its name and its children in the tree.
    return frame ? RefPtr<Node>(Sprite::createWithSpriteFrame(frame)) : RefPtr<Node>(Sprite::create());
}

RefPtr<Node> TreeBuilder::createButton(LayoutFields& f) {
    std::string normal, pressed, disabled, text, font;
    float fontSize = 0;
    Color3B textColor;
    f.getString("normal", normal);
    f.getString("pressed", pressed);
    f.getString("disabled", disabled);
    f.getString("text", text);
    f.getString("font", font);
    // The two flags tell a given value from an absent one, so a button without these keys keeps
    // the size and colour it was created with. All fields are read before the button is created,
    // and a single check then covers them.
    bool hasSize = f.getNumber("fontSize", fontSize, 1.0f, kMaxFontSize);
    bool hasColor = f.getColor("textColor", textColor);
    if (f.failed()) return nullptr;
    RefPtr<ui::Button> b = ui::Button::create();
    if (!b) return nullptr;
    b->loadTextureNormal(normal, WidgetPicture::guessType(normal));
    b->loadTexturePressed(pressed, WidgetPicture::guessType(pressed));
    b->loadTextureDisabled(disabled, WidgetPicture::guessType(disabled));
    if (hasSize) b->setTitleFontSize(fontSize);
    if (hasColor) b->setTitleColor(textColor);
    b->setTitleText(text);
    if (!font.empty() && fontExists(f, font)) b->setTitleFontName(font);
    return b;
}

RefPtr<Node> TreeBuilder::createText(LayoutFields& f) {
    std::string text, font, align;
    float fontSize = 0, boxWidth = 0;
    int outlineSize = 0;
    Color3B color, outline{0, 0, 0};
    f.getString("text", text);
    f.getString("font", font);
    bool hasSize = f.getNumber("fontSize", fontSize, 1.0f, kMaxFontSize);
    bool hasColor = f.getColor("color", color);
    f.getColor("outlineColor", outline);
    f.getInt("outlineSize", outlineSize, 0, kMaxOutline);
    f.getString("align", align);
    f.getNumber("boxWidth", boxWidth, 0.0f, kMaxBoxWidth);
    if (f.failed()) return nullptr;
    // An absent or empty "align" means left; any other unknown word is an error and does not fall
    // back to left.
    TextHAlignment alignment = TextHAlignment::LEFT;
    if (align == "center") alignment = TextHAlignment::CENTER;
    else if (align == "right") alignment = TextHAlignment::RIGHT;
    else if (!align.empty() && align != "left") {
        f.fail("align", "expected \"left\", \"center\" or \"right\", not \"" + align + "\"");
        return nullptr;
    }
    RefPtr<ui::Text> t = ui::Text::create();
    if (!t) return nullptr;
    t->setString(text);
    if (hasSize) t->setFontSize(fontSize);
    if (hasColor) t->setTextColor(Color4B{color.r, color.g, color.b, 255});
    // Size 0, which is also the value when the key is absent, means no outline, so "outlineColor"
    // alone has no effect. A size without a colour gives a black outline.
    if (outlineSize > 0) t->enableOutline(Color4B{outline.r, outline.g, outline.b, 255}, outlineSize);
    t->setTextHorizontalAlignment(alignment);
    if (boxWidth > 0) t->setTextAreaSize(SizeF(boxWidth, 0));
    if (!font.empty() && fontExists(f, font)) t->setFontName(font);
    return t;
}

RefPtr<Node> TreeBuilder::createImageView(LayoutFields& f) {
    std::string picture;
    f.getString("picture", picture);
    if (f.failed()) return nullptr;
    return ui::ImageView::create(picture, WidgetPicture::guessType(picture));
}

RefPtr<Node> TreeBuilder::createLoadingBar(LayoutFields& f) {
    std::string picture;
    // A bar without "percent" is full. A value such as 120 is refused by getNumber as an error,
    // not cut down to 100.
    float percent = 100.0f;
    f.getString("picture", picture);
    f.getNumber("percent", percent, 0.0f, 100.0f);
    if (f.failed()) return nullptr;
    return ui::LoadingBar::create(picture, WidgetPicture::guessType(picture), percent);
}

RefPtr<Node> TreeBuilder::createPanel(LayoutFields& f) {
    Color3B color;
    uint8_t opacity = 255;
    bool hasColor = f.getColor("backgroundColor", color);
    f.getByte("backgroundOpacity", opacity);
    if (f.failed()) return nullptr;
    RefPtr<ui::Panel> p = ui::Panel::create();
    if (!p) return nullptr;
    // The colour is set only when the file gives one, while the opacity is set either way, 255 by
    // default.
    if (hasColor) p->setBackGroundColor(color);
    p->setBackGroundColorOpacity(opacity);
    return p;
}

// Records no error when the file is not there: the callers then skip setting the font name, and
// the layout still loads.
bool TreeBuilder::fontExists(LayoutFields& f, const std::string& font) {
    if (FileUtils::getInstance()->isFileExist(font)) return true;
    logMessage(LogLevel::Warning, "LayoutLoader: %s: %s.font: font file '%s' not found", source_.c_str(),
               f.path().c_str(), font.c_str());
    return false;
}

// A field is applied only when its getter answers true, so an absent one keeps what the creating
// method set. Reading goes on after an error, since build checks once afterwards and drops the
// node.
void TreeBuilder::applyCommon(Node* node, LayoutFields& f, bool sized, bool tint) {
    std::string name;
    Vec2f v;
    float number = 0;
    bool flag = true;
    uint8_t byte = 255;
    Color3B color;
    int tag = 0;
    if (f.getString("name", name)) node->setName(name);
    if (f.getVec2("anchor", v, -kMaxAnchor, kMaxAnchor)) node->setAnchorPoint(v);
    // The getter stands before the test of `sized` so that a malformed "size" is an error on a
    // Sprite or Text too, where a good one is ignored.
    if (f.getVec2("size", v, 0.0f, kMaxSize) && sized) node->setContentSize(SizeF(v.x, v.y));
    if (f.getVec2("position", v, -kMaxCoordinate, kMaxCoordinate)) node->setPosition(v);
    if (f.getVec2("scale", v, -kMaxScale, kMaxScale, true)) node->setScale(v.x, v.y);
    if (f.getNumber("rotation", number, -kMaxCoordinate, kMaxCoordinate)) node->setRotation(number);
    if (f.getBool("visible", flag)) node->setVisible(flag);
    if (f.getByte("opacity", byte)) node->setOpacity(byte);
    // A text's colour is its text colour (read with the text); others are tinted.
    if (f.getColor("color", color) && tint) node->setColor(color);
    if (f.getInt("tag", tag, INT32_MIN, INT32_MAX)) node->setTag(tag);
}

}  // namespace

RefPtr<Node> LayoutLoader::createNode(const std::string& file, const NodeHook& hook) {
    auto text = readFile(file);
    return text ? createNodeFromString(*text, file, hook) : nullptr;
}

RefPtr<Node> LayoutLoader::createNodeFromString(const std::string& json, const std::string& sourceName,
                                            const NodeHook& hook) {
    rapidjson::Document doc;
    if (!parse(json, sourceName, doc)) return nullptr;
    const Value* root = LayoutFields::member(doc, "root");
    if (!root) {
        logFailure(sourceName, "missing \"root\"");
        return nullptr;
    }
    TreeBuilder builder(sourceName, hook);
    RefPtr<Node> node = builder.build(*root, "root", nullptr, 0);
    if (!node) {
        // The builder itself logs no build error; it is reported here once, together with the
        // source name.
        logFailure(sourceName, builder.error().empty() ? "cannot build the node tree" : builder.error());
        return nullptr;
    }
    return node;
}

RefPtr<ActionTimeline> LayoutLoader::createTimeline(const std::string& file) {
    auto text = readFile(file);
    return text ? createTimelineFromString(*text, file) : nullptr;
}

RefPtr<ActionTimeline> LayoutLoader::createTimelineFromString(const std::string& json, const std::string& sourceName) {
    rapidjson::Document doc;
    if (!parse(json, sourceName, doc)) return nullptr;
    TimelineData data;
    // A layout without "timeline" is no failure: the default data is used and the caller still
    // gets a timeline, so null means that something was wrong and has been logged.
    if (const Value* timeline = LayoutFields::member(doc, "timeline")) {
        std::string error;
        if (!timeline->IsObject()) error = "timeline: expected an object";
        else TimelineReader::read(*timeline, data, error);
        // The error text alone decides, for a value that is no object as well as for whatever
        // TimelineReader::read records.
        if (!error.empty()) {
            logFailure(sourceName, error);
            return nullptr;
        }
    }
    return ActionTimeline::create(std::move(data));
}

}  // namespace engine
