#include "engine/MediaCodecs.h"

namespace engine {

namespace {

constexpr const char* kNotInstalled = "no picture or font codecs installed (the platform installs them at start-up)";

class MissingCodecs : public MediaCodecs {
public:
    bool decodePicture(const uint8_t*, size_t, RgbaPicture&, std::string* error) override { return fail(error); }
    bool writePng(const std::string&, int, int, const std::vector<uint8_t>&, std::string* error) override {
        return fail(error);
    }
    const FontFace* openFont(const std::string&, int, int, std::string* error) override {
        fail(error);
        return nullptr;
    }

private:
    static bool fail(std::string* error) {
        if (error) *error = kNotInstalled;
        return false;
    }
};

// Built on first use, so it is ready however early install or get is called.
std::unique_ptr<MediaCodecs>& installed() {
    static std::unique_ptr<MediaCodecs> codecs;
    return codecs;
}

}  // namespace

MediaCodecs& MediaCodecs::get() {
    static MissingCodecs missing;
    auto& codecs = installed();
    return codecs ? *codecs : static_cast<MediaCodecs&>(missing);
}

void MediaCodecs::install(std::unique_ptr<MediaCodecs> codecs) { installed() = std::move(codecs); }

}  // namespace engine
