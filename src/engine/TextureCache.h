#pragma once
// Loaded pictures by full path, so every sprite of one file shares one texture.

#include <string>
#include <unordered_map>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a ".png" or ".pvr.ccz" file, loaded on first use. A
    // missing, damaged or wrongly keyed file answers nullptr (one logged line).
    Texture2D* addImage(const std::string& path);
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
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
