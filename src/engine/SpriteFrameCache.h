#pragma once
// Sprite frames by name, loaded from property-list sheets (docs/formats.md).

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

// One frame as a sheet describes it, before any texture is attached.
struct SheetFrame {
    std::string name;
    RectF rect;          // in the texture, pixels, origin top-left (the stored footprint)
    Vec2f offset;        // trimmed centre minus original centre, y up
    bool rotated = false;
    SizeF sourceSize;    // untrimmed size
};

struct SheetData {
    std::string textureFileName;   // as written in the metadata, may be empty
    std::vector<SheetFrame> frames;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of a sheet; its texture is the metadata's
    // textureFileName, found beside the sheet. A sheet that is already loaded
    // answers true at once. Any fault answers false, adds nothing and logs one line.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given by the caller instead of the metadata.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Parses sheet text already in memory against a texture; `sheetName` names
    // the sheet in messages and for removeSpriteFramesFromFile.
    bool addSpriteFramesWithData(const std::string& xml, Texture2D* texture, const std::string& sheetName);

    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames this sheet added (a name since taken over by another
    // sheet or by addSpriteFrame stays).
    void removeSpriteFramesFromFile(const std::string& plist);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();

    // A frame covering the whole of a plain picture file; not added to the cache.
    static RefPtr<SpriteFrame> createSpriteFrameFromFile(const std::string& path);

    // Reads sheet text; on failure answers false and sets error to the reason.
    static bool parseSheet(const char* data, size_t size, SheetData& out, std::string* error);

private:
    bool addSheet(const std::string& sheetKey, const SheetData& sheet, Texture2D* texture);
    std::string keyFor(const std::string& plist) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Sheet key (full path) -> the frames it added.
    std::map<std::string, std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>> sheets_;
};

}  // namespace engine
