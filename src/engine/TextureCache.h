#pragma once
// Loaded pictures by full path, so every sprite of one file shares one texture.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a ".png" or ".pvr.ccz" file, loaded on first use. A
    // missing, damaged or wrongly keyed file answers nullptr (one logged line).
    Texture2D* addImage(const std::string& path);
    // Unpacks the packed pictures (".pvr.ccz") among `paths` that are not
    // loaded yet side by side on a few threads, and keeps them as addImage
    // would. One that does not unpack is left out without a word: addImage
    // reads it again and says why.
    void preloadPackedImages(const std::vector<std::string>& paths);
    // Registers a texture made in memory under a key of the caller's choosing.
    Texture2D* addTexture(Texture2D* texture, const std::string& key);
    // Looks up without loading; accepts the name given to addImage or the full path.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Textures still held elsewhere stay alive; the cache only lets go.
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    std::string keyFor(const std::string& path) const;
    Texture2D* keep(const std::string& key, int width, int height, std::vector<uint8_t> pixels);
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
