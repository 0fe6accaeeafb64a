/*
 * Loads property-list sheets and keeps their frames by name. A file goes through parseSheet, which
 * turns the XML into plain SheetFrame data; then the texture is fetched, and addSheet checks every
 * rectangle against it before it registers anything. Two maps share the frames: frames_ answers
 * lookups by name, while sheets_ remembers what each sheet added, so that it can be taken out
 * again. A key in sheets_ also makes addSpriteFramesWithFile answer true without reading the file
 * again.
 */
#include "engine/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Anything beyond this in a sheet is not a picture we could have made.
constexpr double kMaxCoordinate = 65536.0;

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Reads the numbers of "{a,b}" or "{{a,b},{c,d}}"; exactly `count` of them.
bool parseNumbers(const char* text, double* out, int count) {
    // Braces, commas and white space all count as separators, so the nesting itself is not
    // checked: "{{2,4},{30,40}}" gives 2, 4, 30, 40.
    int n = 0;
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        const char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
            continue;
        }
        // from_chars takes a leading minus but not a plus.
        if (c == '+') ++p;
        double v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || next == p) return false;
        // from_chars also reads "inf" and "nan"; a comparison with nan is false, so the limit
        // alone would let it through.
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
        // Checked before the write, so a surplus number cannot run past the end of out.
        if (n == count) return false;
        out[n++] = v;
        p = next;
    }
    return n == count;
}

// The value element after <key>name</key> in a dict, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // Keys and values are siblings in a property list, so the value is the next element after the
    // key, past any text or comment between them. With a repeated key the first one wins.
    for (pugi::xml_node k = dict.first_child(); k; k = k.next_sibling()) {
        if (k.type() != pugi::node_element || std::strcmp(k.name(), "key") != 0) continue;
        if (std::strcmp(k.child_value(), name) != 0) continue;
        pugi::xml_node v = k.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        return v;
    }
    return {};
}

bool parseFrame(const std::string& name, pugi::xml_node dict, SheetFrame& f, std::string* error) {
    const std::string where = "frame \"" + name + "\": ";
    if (std::strcmp(dict.name(), "dict") != 0) return fail(error, where + "not a dict");
    f.name = name;

    pugi::xml_node frame = dictValue(dict, "frame");
    double r[4];
    if (!frame || std::strcmp(frame.name(), "string") != 0 || !parseNumbers(frame.child_value(), r, 4))
        return fail(error, where + "missing or bad \"frame\" {{x,y},{w,h}}");
    if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0) return fail(error, where + "negative rectangle");
    f.rect = RectF(float(r[0]), float(r[1]), float(r[2]), float(r[3]));

    f.offset = {};
    if (pugi::xml_node off = dictValue(dict, "offset")) {
        double o[2];
        if (std::strcmp(off.name(), "string") != 0 || !parseNumbers(off.child_value(), o, 2))
            return fail(error, where + "bad \"offset\" {x,y}");
        f.offset = Vec2f(float(o[0]), float(o[1]));
    }

    f.rotated = false;
    if (pugi::xml_node rot = dictValue(dict, "rotated")) {
        if (std::strcmp(rot.name(), "true") == 0) f.rotated = true;
        else if (std::strcmp(rot.name(), "false") != 0) return fail(error, where + "\"rotated\" is not <true/> or <false/>");
    }

    // rect is the stored footprint, so a turned frame swaps its sides: 30x40 in the texture is
    // 40x30 upright. That size stands when sourceSize is absent or has a zero side.
    const SizeF upright = f.rotated ? SizeF(f.rect.size.height, f.rect.size.width) : f.rect.size;
    f.sourceSize = upright;
    if (pugi::xml_node src = dictValue(dict, "sourceSize")) {
        double s[2];
        if (std::strcmp(src.name(), "string") != 0 || !parseNumbers(src.child_value(), s, 2) || s[0] < 0 || s[1] < 0)
            return fail(error, where + "bad \"sourceSize\" {w,h}");
        if (s[0] > 0 && s[1] > 0) f.sourceSize = SizeF(float(s[0]), float(s[1]));
    }
    return true;
}

// Checks the name segment by segment: "a/../b.png" is refused for its middle part, while
// "a..b.png" passes because the dots are not a whole segment. Backslashes are refused outright, as
// only '/' splits segments here.
bool safeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
        start = slash + 1;
    }
    return true;
}

void logSheet(const std::string& sheet, const std::string& why) {
    logMessage(LogLevel::Warning, "SpriteFrameCache: %s: %s", sheet.c_str(), why.c_str());
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::parseSheet(const char* data, size_t size, SheetData& out, std::string* error) {
    // Cleared first, so nothing from an earlier call remains; after a failure out may still hold
    // the frames read before the fault.
    out = SheetData{};
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, size);
    if (!parsed) return fail(error, std::string("malformed XML (") + parsed.description() + " at byte " +
                                        std::to_string(parsed.offset) + ")");
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) return fail(error, "no <plist><dict> at the top");

    pugi::xml_node frames = dictValue(root, "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0) return fail(error, "no \"frames\" dict");

    for (pugi::xml_node k = frames.first_child(); k; k = k.next_sibling()) {
        if (k.type() != pugi::node_element) continue;
        if (std::strcmp(k.name(), "key") != 0) return fail(error, std::string("unexpected <") + k.name() + "> in frames");
        const std::string name = k.child_value();
        if (name.empty()) return fail(error, "frame with an empty name");
        pugi::xml_node v = k.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        if (!v) return fail(error, "frame \"" + name + "\" has no value");
        SheetFrame f;
        if (!parseFrame(name, v, f, error)) return false;
        out.frames.push_back(std::move(f));
        // Moves on to the value just read, so the loop's step reaches the next key; otherwise the
        // value would be reported as an unexpected element.
        k = v;
    }

    if (pugi::xml_node meta = dictValue(root, "metadata")) {
        if (pugi::xml_node tex = dictValue(meta, "textureFileName")) out.textureFileName = tex.child_value();
    }
    return true;
}

std::string SpriteFrameCache::keyFor(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSheet(const std::string& sheetKey, const SheetData& sheet, Texture2D* texture) {
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // Frames are gathered here first, so one bad frame leaves both maps untouched.
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> made;
    made.reserve(sheet.frames.size());
    for (const SheetFrame& f : sheet.frames) {
        // parseFrame refused negative values, so only the far edges need a check. rect is the
        // stored footprint, so rotation plays no part.
        if (f.rect.getMaxX() > tw || f.rect.getMaxY() > th) {
            logSheet(sheetKey, "frame \"" + f.name + "\" lies outside its " + std::to_string(int(tw)) + "x" +
                                   std::to_string(int(th)) + " texture");
            return false;
        }
        RefPtr<SpriteFrame> frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.sourceSize);
        if (!frame) {
            logSheet(sheetKey, "cannot make frame \"" + f.name + "\"");
            return false;
        }
        made.emplace_back(f.name, std::move(frame));
    }
    // Drops what an earlier sheet under the same key added, including names the new one lacks. It
    // has to run before sheets_[sheetKey] is overwritten, because it finds those frames through
    // the old entry.
    removeSpriteFramesFromFile(sheetKey);
    for (auto& [name, frame] : made) frames_[name] = frame;
    sheets_[sheetKey] = std::move(made);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(plist);
    if (full.empty()) {
        logSheet(plist, "file not found");
        return false;
    }
    // The key is the resolved path alone, so a loaded sheet keeps its frames even when textureFile
    // now differs.
    if (sheets_.count(full)) return true;
    auto text = fu->getDataFromFile(full);
    if (!text) {
        logSheet(full, "cannot read file");
        return false;
    }
    SheetData sheet;
    std::string error;
    if (!parseSheet(reinterpret_cast<const char*>(text->data()), text->size(), sheet, &error)) {
        logSheet(full, error);
        return false;
    }

    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        if (sheet.textureFileName.empty()) {
            logSheet(full, "no textureFileName in its metadata");
            return false;
        }
        if (!safeRelativeName(sheet.textureFileName)) {
            logSheet(full, "textureFileName \"" + sheet.textureFileName + "\" must be a name beside the sheet");
            return false;
        }
        // The slash is kept: "ui/menu.plist" naming "menu.png" gives "ui/menu.png".
        const size_t slash = full.find_last_of('/');
        texturePath = (slash == std::string::npos ? std::string() : full.substr(0, slash + 1)) + sheet.textureFileName;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        logSheet(full, "cannot load its texture " + texturePath);
        return false;
    }
    return addSheet(full, sheet, texture);
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& xml, Texture2D* texture,
                                               const std::string& sheetName) {
    if (!texture) {
        logSheet(sheetName, "no texture");
        return false;
    }
    SheetData sheet;
    std::string error;
    if (!parseSheet(xml.data(), xml.size(), sheet, &error)) {
        logSheet(sheetName, error);
        return false;
    }
    return addSheet(sheetName, sheet, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Sheets from a file are keyed by full path and those from memory by their given name, so both
    // are tried.
    return sheets_.count(plist) != 0 || sheets_.count(keyFor(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) it = sheets_.find(keyFor(plist));
    if (it == sheets_.end()) return;
    for (auto& [name, frame] : it->second) {
        auto f = frames_.find(name);
        // The pointers differ once the name has been taken over, and also for the earlier of two
        // equal names in one sheet.
        if (f != frames_.end() && f->second.get() == frame.get()) frames_.erase(f);
    }
    sheets_.erase(it);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !name.empty()) frames_[name] = frame;
}

// The sheet's own record keeps the frame, so the sheet still counts as loaded and adding it again
// does not bring the name back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Clearing sheets_ as well lets a later add read the files again.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    sheets_.clear();
}

RefPtr<SpriteFrame> SpriteFrameCache::createSpriteFrameFromFile(const std::string& path) {
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) return nullptr;
    // With no offset and an original size equal to the rectangle, the picture fills its whole box.
    const SizeF size = texture->getContentSize();
    return SpriteFrame::create(texture, RectF(Vec2f(), size), false, Vec2f(), size);
}

}  // namespace engine
