/*
 * Resolves picture names to sprite frames through the frame cache or the file system, with
 * warnings that name whoever asked.
 */
#include "engine/ui/WidgetPicture.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace engine::ui {

std::string WidgetPicture::context_;

// The old text moves into previous_ before the body overwrites context_, so contexts nest: opening
// "b" inside "a" keeps "a" for later.
WidgetPicture::Context::Context(std::string text) : previous_(std::move(context_)) { context_ = std::move(text); }

// Contexts must end in reverse order of creation, or an outer one's older text replaces the inner
// one's.
WidgetPicture::Context::~Context() { context_ = std::move(previous_); }

RefPtr<SpriteFrame> WidgetPicture::load(const std::string& name, TextureResType type, const std::string& owner) {
    if (name.empty()) return nullptr;
    // An empty context counts as none, so the owner is named.
    const std::string& who = context_.empty() ? owner : context_;
    if (type == TextureResType::Plist) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return frame;
        logMessage(LogLevel::Warning, "%s: no sprite frame named '%s'", who.c_str(), name.c_str());
        return nullptr;
    }
    if (!FileUtils::getInstance()->isFileExist(name)) {
        logMessage(LogLevel::Warning, "%s: picture file '%s' not found", who.c_str(), name.c_str());
        return nullptr;
    }
    // A file that exists but cannot be decoded is reported by the texture cache.
    return SpriteFrameCache::createSpriteFrameFromFile(name);
}

// The answer holds only for the cache's present content: a name guessed Local becomes Plist once
// such a frame is cached.
TextureResType WidgetPicture::guessType(const std::string& name) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) ? TextureResType::Plist
                                                                       : TextureResType::Local;
}

}  // namespace engine::ui
