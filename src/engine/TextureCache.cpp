/*
 * Maps full file paths to shared textures, decoding a picture on the first request and answering
 * later ones from the map. Both ways of loading end in keep(), which builds the texture, tells it
 * how to read its pixels again and stores it. The map holds the reference that keeps a texture
 * alive, so the raw pointers handed out need a RefPtr of their own to outlast a removal.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PackedTexture.h"
#include "engine/SideBySide.h"
#include "engine/TextureKey.h"

namespace engine {

namespace {

// Four hands unpack the start-up's pictures in about a quarter of the time;
// more gain little on a machine that has other work.
constexpr size_t kPreloadThreads = 4;

}  // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    // The lookup uses the resolved path, so two spellings that resolve to one file share an entry.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();

    // Image logs the one line that names the file and the reason.
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    const int w = image.getWidth(), h = image.getHeight();
    return keep(key, w, h, image.takeData());
}

void TextureCache::preloadPackedImages(const std::vector<std::string>& paths) {
    std::vector<std::string> keys;
    for (const std::string& path : paths) {
        const std::string key = keyFor(path);
        // Keys are made unique here, so no file is unpacked twice by two threads.
        if (!textures_.count(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    const TextureKeyParts textureKey = TextureKey::current();
    // One slot per key, sized before the threads start: each job writes only its own index, so no
    // lock is needed.
    std::vector<std::optional<Unpacked>> unpacked(keys.size());
    runSideBySide(keys.size(), kPreloadThreads, [&](size_t i) {
        // Quietly: the loader that reads a bad file again says what is wrong with it.
        if (auto bytes = FileUtils::readBytes(keys[i], nullptr)) unpacked[i] = unpackData(*bytes, textureKey, nullptr);
    });
    // The map is filled here, after the side-by-side part, and in the order of the keys.
    for (size_t i = 0; i < keys.size(); ++i)
        if (unpacked[i] && unpacked[i]->kind == PackedKind::Picture)
            keep(keys[i], unpacked[i]->width, unpacked[i]->height, std::move(unpacked[i]->data));
}

Texture2D* TextureCache::keep(const std::string& key, int width, int height, std::vector<uint8_t> pixels) {
    RefPtr<Texture2D> texture = Texture2D::createWithPixels(width, height, std::move(pixels));
    if (!texture) return nullptr;
    texture->setPath(key);
    // Once drawn, the render device's copy is the one kept.
    texture->setPixelSource([key] {
        Image again;
        return again.initWithImageFile(key) ? again.takeData() : std::vector<uint8_t>();
    });
    // Taken before the move below, which leaves the local pointer empty.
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
    // The exact key goes first, so names chosen in addTexture are found without being resolved as
    // files.
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second.get();
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    // One texture may be stored under several keys, so the search goes on after the first match.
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
