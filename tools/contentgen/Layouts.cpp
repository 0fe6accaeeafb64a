/*
 * Builds the game's screens as trees of nodes and writes them as JSON. Small helpers fill in one
 * kind of node each, one function per screen joins them into a Layout, allLayouts() returns the
 * whole set and toJson() turns one Layout into text. Positions are relative to the parent with y
 * upward, and siblings are listed from back to front. Optional fields that are left unset do not
 * appear in the JSON. Timelines are kept as tracks beside the tree and refer to nodes by name, so
 * renaming a node means renaming it in its tracks too.
 */
#include "Layouts.h"

#include <cmath>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace contentgen {

namespace {

const char* const kFont = "res/fonts/Walibi0615.ttf";
using Rgb = std::array<int, 3>;
// Channels are 0 to 255 here, not 0 to 1 as in Rgba. White is also the caption colour that
// writeNode gives to buttons.
const Rgb kWhiteText{255, 255, 255};
const Rgb kDarkText{74, 44, 30};
const Rgb kInkText{42, 28, 51};
const Rgb kGoldText{255, 214, 68};

// A node without a picture that only moves, scales or hides its children together. The children's
// positions count from (x, y).
LayoutNode group(const std::string& name, float x, float y, std::vector<LayoutNode> children = {}) {
    LayoutNode n;
    n.type = "Node";
    n.name = name;
    n.x = x;
    n.y = y;
    n.children = std::move(children);
    return n;
}

// Takes the bare picture name: "gem" becomes "css_pics/gem.png". The contact sheet looks pictures
// up by this full string, so it must match the key there exactly.
LayoutNode sprite(const std::string& name, float x, float y, const std::string& picture) {
    LayoutNode n;
    n.type = "Sprite";
    n.name = name;
    n.x = x;
    n.y = y;
    n.picture = "css_pics/" + picture + ".png";
    return n;
}

LayoutNode image(const std::string& name, float x, float y, const std::string& picture) {
    LayoutNode n = sprite(name, x, y, picture);
    n.type = "ImageView";
    return n;
}

// One base name gives the normal and pressed pictures, "btn_next" becoming btn_next.png and
// btn_next_pressed.png. The _disabled name is filled in only on request. Children are placed from
// the button's bottom-left corner, not from its centre.
LayoutNode button(const std::string& name, float x, float y, const std::string& base, bool withDisabled = false,
                  std::vector<LayoutNode> children = {}) {
    LayoutNode n;
    n.type = "Button";
    n.name = name;
    n.x = x;
    n.y = y;
    n.normal = "css_pics/" + base + ".png";
    n.pressed = "css_pics/" + base + "_pressed.png";
    n.disabled = withDisabled ? "css_pics/" + base + "_disabled.png" : "";
    n.font = kFont;
    n.fontSize = 40;
    n.children = std::move(children);
    return n;
}

LayoutNode text(const std::string& name, float x, float y, const std::string& words, int size, Rgb color = kWhiteText,
                int outline = 3, Rgb outlineColor = kInkText) {
    LayoutNode n;
    n.type = "Text";
    n.name = name;
    n.x = x;
    n.y = y;
    n.text = words;
    n.font = kFont;
    n.fontSize = size;
    n.color = color;
    // With an outline of 0 the colour stays unset too, and writeNode then leaves out both outline
    // keys.
    if (outline > 0) {
        n.outlineColor = outlineColor;
        n.outlineSize = outline;
    }
    n.align = "center";
    return n;
}

// Works on a copy and returns it, so it can wrap any of the helpers inside a children list.
LayoutNode hidden(LayoutNode n) {
    n.visible = false;
    return n;
}

// Grows the node to 1.12 at start + 10 and lets it settle at 1 five frames later. The last key is
// 1 whatever scale the node itself has, so it suits nodes at natural size. The layout's duration
// must reach start + 15.
void popIn(Layout& l, const std::string& node, int start, float from = 0.1f) {
    l.tracks.push_back({node, "scale", {{start, {from, from}}, {start + 10, {1.12f, 1.12f}}, {start + 15, {1, 1}}}});
}

Layout begin() {
    Layout l{"node/BeginNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    c.push_back(sprite("titleSp", 0, 150, "title"));
    c.push_back(text("taglineTxt", 0, 40, "Run, jump, bump and shoot!", 32, kWhiteText, 3));
    c.push_back(button("startBtn", 0, -90, "btn_start"));
    // The crossed-out marks come after the buttons so that they lie over them, and start hidden.
    // They have the buttons' x and must move with them.
    c.push_back(group("audioNode", 360, -236,
                      {button("soundBtn", -56, 0, "btn_sound"), button("musicBtn", 56, 0, "btn_music"),
                       hidden(sprite("soundDisableSp", -56, 2, "off")), hidden(sprite("musicDisableSp", 56, 2, "off"))}));
    return l;
}

Layout levelItem() {
    Layout l{"node/LevelItemNode.csb", group("root", 0, 0)};
    // The button is 140 x 146; its children sit in its own space (origin bottom-left).
    std::vector<LayoutNode> inside = {text("levelTxt", 70, 88, "1", 58, kWhiteText, 4)};
    const float gx[3] = {36, 70, 104}, gy[3] = {36, 30, 36};
    for (int i = 0; i < 3; ++i) inside.push_back(sprite("gemBlank" + std::to_string(i + 1) + "Sp", gx[i], gy[i], "gem_blank"));
    // Lit gems have the same positions as the blanks and follow them in the list, so showing one
    // covers its blank. They start hidden.
    for (int i = 0; i < 3; ++i) inside.push_back(hidden(sprite("gem" + std::to_string(i + 1) + "Sp", gx[i], gy[i], "gem")));
    LayoutNode b = button("levelBtn", 0, 0, "level", false, inside);
    // The locked picture does not follow the _disabled naming, so it is set by hand after the
    // helper has run.
    b.disabled = "css_pics/level_locked.png";
    l.root.children.push_back(b);
    return l;
}

Layout stage() {
    Layout l{"node/StageNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    c.push_back(sprite("ribbonSp", 0, 190, "ribbon"));
    c.push_back(text("captionTxt", 0, 180, "Level complete", 44, kWhiteText, 4));
    // Lit stars over blank ones; the screen shows as many as the outcome earns.
    std::vector<LayoutNode> stars;
    const float sx[3] = {-86, 0, 86}, sy[3] = {-10, 6, -10};
    for (int i = 0; i < 3; ++i)
        for (const char* kind : {"starBlank", "star"}) {
            // Blank and lit star are added in turn, blank first, so each lit star lies over its
            // own blank. The names come out as starBlank1Sp, star1Sp and so on.
            LayoutNode star = sprite(std::string(kind) + std::to_string(i + 1) + "Sp", sx[i], sy[i],
                                     std::string(kind) == "star" ? "result_star" : "result_star_blank");
            // The outer two stars are smaller. The scale sits on the stars and the pop-in on their
            // group, so the two do not get in each other's way.
            if (i != 1) star.scale = std::array<float, 2>{0.78f, 0.78f};
            stars.push_back(star);
        }
    c.push_back(group("starNode", 0, 256, stars));
    std::vector<LayoutNode> gems;
    const float gx[3] = {-96, 0, 96}, gy[3] = {0, 16, 0};
    for (int i = 0; i < 3; ++i) gems.push_back(sprite("gemBlank" + std::to_string(i + 1) + "Sp", gx[i], gy[i], "gem_big_blank"));
    // These gems are not hidden, unlike those of the level button, so all three show until some
    // are switched off.
    for (int i = 0; i < 3; ++i) gems.push_back(sprite("gem" + std::to_string(i + 1) + "Sp", gx[i], gy[i], "gem_big"));
    c.push_back(group("gemNode", 0, 60, gems));
    c.push_back(button("retryBtn", -170, -196, "btn_retry"));
    c.push_back(button("levelsBtn", 0, -196, "btn_levels"));
    c.push_back(button("nextBtn", 170, -196, "btn_next", true));
    l.hasTimeline = true;
    // Long enough for the last pop-in, which starts at 26 and settles at 41.
    l.duration = 45;
    popIn(l, "ribbonSp", 0, 0.2f);
    popIn(l, "captionTxt", 0, 0.2f);
    popIn(l, "starNode", 6, 0.3f);
    popIn(l, "gemNode", 8, 0.4f);
    // The buttons follow each other at 6 frames, from left to right, and start from scale 0, so
    // they cannot be seen before their turn.
    popIn(l, "retryBtn", 14, 0.0f);
    popIn(l, "levelsBtn", 20, 0.0f);
    popIn(l, "nextBtn", 26, 0.0f);
    // The ribbon starts 68 above its place, drops 6 below it and settles. The caption makes the
    // same move 10 lower, so the two stay together. The last keys must equal the resting positions
    // given above, 190 and 180, or the title would end up somewhere else.
    l.tracks.push_back({"ribbonSp", "position", {{0, {0, 258}}, {12, {0, 184}}, {16, {0, 190}}}});
    l.tracks.push_back({"captionTxt", "position", {{0, {0, 248}}, {12, {0, 174}}, {16, {0, 180}}}});
    return l;
}

Layout pre() {
    Layout l{"node/PreNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    c.push_back(text("captionTxt", 0, 92, "LEVEL", 66, kGoldText, 4));
    c.push_back(text("levelTxt", 0, -8, "1", 128, kWhiteText, 5));
    c.push_back(text("lifeTxt", 0, -128, "Get ready!", 40, kWhiteText, 3));
    return l;
}

Layout con() {
    Layout l{"node/ConNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    c.push_back(sprite("panelSp", 0, 0, "panel"));
    LayoutNode trophy = sprite("trophySp", 0, 48, "trophy");
    trophy.scale = std::array<float, 2>{0.62f, 0.62f};
    c.push_back(trophy);
    c.push_back(text("titleTxt", 0, 160, "Congratulations!", 56, kGoldText, 4));
    // Dark text on the panel goes without an outline, hence the 0.
    c.push_back(text("contentTxt", 0, -62, "You have beaten all 70 levels!", 34, kDarkText, 0));
    c.push_back(button("levelsBtn", 0, -152, "btn_levels"));
    return l;
}

Layout addBlood() {
    Layout l{"node/AddBloodNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    // Shown at the screen's middle over the result screen: drawn at 0.7 it
    // pops and rises in the band between the gem marks and the buttons,
    // covering neither.
    constexpr float kFrom = -78, kTo = -26, kSize = 0.7f;
    // Names and x positions are shared by the nodes and their tracks, because each position key
    // sets x as well as y. Taking both from here keeps a node from jumping sideways when its track
    // begins.
    const std::pair<const char*, float> xs[] = {{"heartSp", -42}, {"plusTxt", 25}, {"numTxt", 70}};
    c.push_back(sprite("heartSp", xs[0].second, kFrom - 4, "heart_big"));
    c.push_back(text("plusTxt", xs[1].second, kFrom, "+", 96, kWhiteText, 5));
    c.push_back(text("numTxt", xs[2].second, kFrom, "3", 110, kWhiteText, 5));
    l.hasTimeline = true;
    l.duration = 90;
    for (auto [name, x] : xs) {
        // The heart rests 4 lower than the texts, and the same offset must go into its track.
        const float y = std::string(name) == "heartSp" ? kFrom - 4 : kFrom;
        // The sizes are multiples of kSize: 0.14 at the start, 0.84 at frame 12 and 0.7 from frame
        // 18 on.
        l.tracks.push_back({name, "scale", {{0, {0.2f * kSize, 0.2f * kSize}}, {12, {1.2f * kSize, 1.2f * kSize}}, {18, {kSize, kSize}}}});
        // The rise is kTo - kFrom = 52 for all three, starting when the pop has settled: the heart
        // goes from -82 to -30, the texts from -78 to -26.
        l.tracks.push_back({name, "position", {{18, {x, y}}, {90, {x, y - kFrom + kTo}}}});
        // Full opacity is held to frame 50 and gone by 88, two frames before `visible` switches
        // the node off at the end.
        l.tracks.push_back({name, "opacity", {{0, {255}}, {50, {255}}, {88, {0}}}});
        l.tracks.push_back({name, "visible", {{0, {1}}, {90, {0}}}});
    }
    return l;
}

// The origin is the screen's top-left corner, so x is positive and y negative.
Layout topLeftHud() {
    Layout l{"node/TopLeftHudNode.csb", group("root", 0, 0)};
    l.placement = 1;
    auto& c = l.root.children;
    c.push_back(sprite("pauseSp", 50, -48, "pause"));
    // Hearts at x = 118, 158 and 198; the plate for the coins follows to their right.
    for (int i = 0; i < 3; ++i) c.push_back(sprite("heart" + std::to_string(i + 1) + "Sp", 118.0f + 40.0f * float(i), -47, "hud_heart"));
    c.push_back(sprite("coinPlateSp", 338, -47, "hud_plate"));
    c.push_back(sprite("coinIconSp", 284, -47, "hud_coin"));
    c.push_back(text("coinTxt", 352, -47, "000", 36, kWhiteText, 3));
    return l;
}

// The mirror case of the left HUD: the origin is the top-right corner, so both x and y are
// negative.
Layout topRightHud() {
    Layout l{"node/TopRightHudNode.csb", group("root", 0, 0)};
    l.placement = 2;
    auto& c = l.root.children;
    c.push_back(sprite("timePlateSp", -104, -47, "hud_plate"));
    c.push_back(sprite("clockIconSp", -158, -47, "hud_clock"));
    c.push_back(text("timeTxt", -90, -47, "170", 36, kWhiteText, 3));
    c.push_back(sprite("bulletPlateSp", -280, -47, "hud_plate"));
    c.push_back(sprite("bulletIconSp", -336, -47, "hud_bullet"));
    c.push_back(text("bulletTxt", -266, -47, "003", 36, kWhiteText, 3));
    for (int i = 0; i < 3; ++i)
        c.push_back(sprite("gemBlank" + std::to_string(i + 1) + "Sp", -146.0f + 38.0f * float(i), -104, "gem_blank"));
    // Same places as the blanks, x = -146, -108 and -70, and later in the list, so a gem that is
    // switched on covers its blank.
    for (int i = 0; i < 3; ++i)
        c.push_back(hidden(sprite("gem" + std::to_string(i + 1) + "Sp", -146.0f + 38.0f * float(i), -104, "gem")));
    return l;
}

Layout pause() {
    Layout l{"node/PauseNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    c.push_back(sprite("panelSp", 0, 0, "panel"));
    c.push_back(text("titleTxt", 0, 140, "Paused", 64, kGoldText, 4));
    c.push_back(button("resumeBtn", -150, 14, "btn_resume"));
    c.push_back(button("retryBtn", 0, 14, "btn_retry"));
    c.push_back(button("levelsBtn", 150, 14, "btn_levels"));
    c.push_back(group("audioNode", 0, -118,
                      {button("soundBtn", -62, 0, "btn_sound"), button("musicBtn", 62, 0, "btn_music"),
                       hidden(sprite("soundDisableSp", -62, 2, "off")), hidden(sprite("musicDisableSp", 62, 2, "off"))}));
    return l;
}

Layout revive() {
    Layout l{"node/ReviveNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    c.push_back(sprite("panelSp", 0, 0, "panel"));
    c.push_back(text("titleTxt", 0, 150, "Continue?", 60, kGoldText, 4));
    c.push_back(image("bgHeadImage", -170, 40, "hero_head"));
    c.push_back(text("timeTxt", 0, 46, "9", 120, Rgb{255, 90, 90}, 5));
    c.push_back(group("gemBarNode", 0, -44, {sprite("gemBarSp", 0, 0, "gem_bar")}));
    // Both gem buttons need a number of their own, and both are called gemNumText. A search by
    // name over the whole tree finds only the first, so look inside the button meant.
    auto gemNumber = [] { return text("gemNumText", 150, 47, "2", 44, kWhiteText, 3); };
    c.push_back(button("videoBtn", -120, -128, "btn_video"));
    c.push_back(button("gemBtn", 145, -128, "btn_gem", false, {gemNumber()}));
    // The same two offers once more, centred and hidden, for when only one of them is made. Show
    // either the side pair or one middle button, since they share the row at y = -128.
    c.push_back(hidden(button("videoMiddleBtn", 0, -128, "btn_video")));
    c.push_back(hidden(button("gemMiddleBtn", 0, -128, "btn_gem", false, {gemNumber()})));
    c.push_back(button("closeBtn", 252, 176, "btn_close"));
    return l;
}

Layout rate() {
    Layout l{"node/RateNode.csb", group("root", 0, 0)};
    auto& c = l.root.children;
    c.push_back(sprite("panelSp", 0, 0, "panel"));
    c.push_back(sprite("starSp", 0, 168, "star_big"));
    LayoutNode content = text("contentTxt", 0, 24, "", 36, kDarkText, 0);
    // Gives the text a box 460 wide, which goes into the JSON only because it is above 0.
    content.boxWidth = 460;
    c.push_back(content);
    c.push_back(group("textHeartNode", 0, 20,
                      {text("noteTxt", 0, 40, "Rate us and get 3 lives!", 38, kDarkText, 0),
                       sprite("noteHeart1Sp", -64, -24, "heart"), sprite("noteHeart2Sp", 0, -24, "heart"),
                       sprite("noteHeart3Sp", 64, -24, "heart")}));
    // The confirm button lies between yes and no in the same row. The contact sheet hides those
    // two when it shows this one alone.
    c.push_back(button("confirmBtn", 0, -134, "btn_wide"));
    c.push_back(button("yesBtn", -112, -134, "btn_yes"));
    c.push_back(button("noBtn", 112, -134, "btn_no"));
    c.push_back(button("closeBtn", 252, 176, "btn_round_red"));
    c.push_back(sprite("closexSp", 252, 178, "closex"));
    return l;
}

Layout bossHp() {
    Layout l{"node/BossHpNode.csb", group("root", 0, 0)};
    l.placement = 3;
    // The background comes first, so the bar is drawn over it.
    l.root.children.push_back(sprite("hpBgSp", 0, 0, "hp_bg"));
    LayoutNode bar;
    bar.type = "LoadingBar";
    bar.name = "hpBar";
    bar.picture = "css_pics/hp_bar.png";
    bar.percent = 100;
    l.root.children.push_back(bar);
    return l;
}

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Whole numbers are written without a decimal point and the rest to three decimals. Going through
// double keeps float noise out of the file: 0.78f, really 0.77999997, is written as 0.78.
void number(Writer& w, float v) {
    if (std::fabs(v - std::round(v)) < 1e-6f) w.Int(int(std::lround(v)));
    else w.Double(std::round(double(v) * 1000.0) / 1000.0);
}

void pair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    number(w, a);
    number(w, b);
    w.EndArray();
}

void colour(Writer& w, const char* key, const Rgb& c) {
    w.Key(key);
    w.StartArray();
    for (int v : c) w.Int(v);
    w.EndArray();
}

void str(Writer& w, const char* key, const std::string& v) {
    w.Key(key);
    w.String(v.c_str(), rapidjson::SizeType(v.size()));
}

// Writes a node and, by recursion, its children. Each StartObject or StartArray needs its matching
// end before the next key, or the JSON is broken.
void writeNode(Writer& w, const LayoutNode& n) {
    w.StartObject();
    str(w, "type", n.type);
    str(w, "name", n.name);
    pair(w, "position", n.x, n.y);
    // These keys appear only if the field was set, so a reader can tell "not given" from a given
    // value such as scale 1.
    if (n.anchor) pair(w, "anchor", (*n.anchor)[0], (*n.anchor)[1]);
    if (n.size) pair(w, "size", (*n.size)[0], (*n.size)[1]);
    if (n.scale) pair(w, "scale", (*n.scale)[0], (*n.scale)[1]);
    if (n.visible) {
        w.Key("visible");
        w.Bool(*n.visible);
    }
    if (n.opacity) {
        w.Key("opacity");
        w.Int(*n.opacity);
    }
    if (n.zOrder) {
        w.Key("zOrder");
        w.Int(*n.zOrder);
    }
    if (n.type == "Sprite" || n.type == "ImageView" || n.type == "LoadingBar") str(w, "picture", n.picture);
    if (n.type == "LoadingBar") {
        w.Key("percent");
        number(w, n.percent);
    }
    if (n.type == "Button") {
        str(w, "normal", n.normal);
        str(w, "pressed", n.pressed);
        str(w, "disabled", n.disabled);
        str(w, "text", n.text);
        str(w, "font", n.font);
        w.Key("fontSize");
        w.Int(n.fontSize);
        // Buttons have no text colour of their own in the tree; it is always written as white.
        colour(w, "textColor", kWhiteText);
    }
    if (n.type == "Text") {
        str(w, "text", n.text);
        str(w, "font", n.font);
        w.Key("fontSize");
        w.Int(n.fontSize);
        colour(w, "color", n.color);
        if (n.outlineColor) {
            colour(w, "outlineColor", *n.outlineColor);
            w.Key("outlineSize");
            w.Int(n.outlineSize);
        }
        if (!n.align.empty()) str(w, "align", n.align);
        if (n.boxWidth > 0) {
            w.Key("boxWidth");
            number(w, n.boxWidth);
        }
    }
    // Children keep their order, which decides what covers what.
    if (!n.children.empty()) {
        w.Key("children");
        w.StartArray();
        for (const auto& c : n.children) writeNode(w, c);
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

// The file name and the placement stay out of the text; whoever calls this has to take them from
// the Layout.
std::string toJson(const Layout& l) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("version");
    w.Int(1);
    w.Key("root");
    writeNode(w, l.root);
    // Tracks are written only when hasTimeline is set. Adding tracks to a layout without setting
    // it leaves them out of the file.
    if (l.hasTimeline) {
        w.Key("timeline");
        w.StartObject();
        w.Key("duration");
        w.Int(l.duration);
        w.Key("loop");
        w.Bool(l.loop);
        w.Key("tracks");
        w.StartArray();
        for (const auto& t : l.tracks) {
            w.StartObject();
            str(w, "node", t.node);
            str(w, "property", t.property);
            w.Key("keys");
            w.StartArray();
            for (const auto& k : t.keys) {
                w.StartObject();
                w.Key("frame");
                w.Int(k.frame);
                w.Key("value");
                // The form depends on the property and the number of values: "visible" becomes
                // true or false, a single value such as opacity a plain number, and several an
                // array, so a pop-in key gives [1.12, 1.12].
                if (t.property == "visible") w.Bool(!k.value.empty() && k.value[0] != 0);
                else if (k.value.size() == 1) number(w, k.value[0]);
                else {
                    w.StartArray();
                    for (float v : k.value) number(w, v);
                    w.EndArray();
                }
                w.EndObject();
            }
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

// Builds the layouts anew on each call, so a caller can change its copies freely. The contact
// sheet shows the screens in this order.
std::vector<Layout> allLayouts() {
    return {begin(), levelItem(), stage(), pre(), con(), addBlood(), topLeftHud(), topRightHud(),
            pause(), revive(), rate(), bossHp()};
}

}  // namespace contentgen
