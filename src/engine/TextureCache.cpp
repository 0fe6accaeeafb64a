/*
 * Loads each picture once and shares it by key. addImage() keys by full path, while addTexture()
 * uses the caller's key as it stands, so lookups and removals by key try the plain key before the
 * resolved one. The returned pointers are not owning: the cache's reference keeps them valid until
 * the entry is removed or replaced.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

// An unresolved name stays as it is, so a failed load still has a name to work with.
std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();

    // Image logs the one line that names the file and the reason.
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    const int w = image.getWidth(), h = image.getHeight();
    RefPtr<Texture2D> texture = Texture2D::createWithPixels(w, h, image.takeData());
    if (!texture) return nullptr;
    texture->setPath(key);
    // Once drawn, the render device's copy is the one kept.
    texture->setPixelSource([key] {
        Image again;
        return again.initWithImageFile(key) ? again.takeData() : std::vector<uint8_t>();
    });
    Texture2D* raw = texture.get();
    textures_[key] = std::move(texture);
    return raw;
}

Texture2D* TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return nullptr;
    if (texture->getPath().empty()) texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second.get();
    return nullptr;
}

// Walks the whole map, since one texture may be registered under several keys.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
