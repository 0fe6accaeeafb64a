// texpack: packs a PNG (or any file) into our ".pvr.ccz" container with the
// texture key, or unpacks one again to check it.
//
//   texpack [--key0 N] [--key1 N] [--key2 N] [--key3 N] [--key A,B,C,D]
//           [--nonce N] [--bytes] [--unpack] INPUT OUTPUT
//
// Key parts default to the engine's built-in key; numbers are decimal or 0x hex.
// The nonce defaults to a hash of OUTPUT's file name, so a rebuild is byte for byte the same.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Options.h"
#include "engine/PackedTexture.h"
#include "engine/TextureKey.h"
#include "platform/SdlMediaCodecs.h"

namespace {

// The stream is a parameter because --help prints to stdout and exits with 0, while a bad command
// line prints to stderr and exits with 2.
void usage(FILE* out) {
    std::fprintf(out,
                 "usage: texpack [--key0 N] [--key1 N] [--key2 N] [--key3 N] [--key A,B,C,D]\n"
                 "               [--nonce N] [--bytes] [--unpack] INPUT OUTPUT\n"
                 "  packs INPUT (a PNG picture, or with --bytes any file) into the packed texture OUTPUT;\n"
                 "  with --unpack reads the packed INPUT and writes OUTPUT as PNG (or its raw bytes).\n");
}

// The whole string must be one number no larger than max, else nullopt. Base 0 lets the prefix
// choose the notation: 16 and 0x10 both give 16, and a leading 0 means octal, so 010 gives 8.
std::optional<uint64_t> parseNumber(const std::string& s, uint64_t max) {
    // strtoull would turn -1 into 2^64-1, which passes when max is UINT64_MAX, and would read an
    // empty string as 0.
    if (s.empty() || s[0] == '-' || s[0] == '+') return std::nullopt;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v > max) return std::nullopt;
    return uint64_t(v);
}

// Folders do not count: a/x.ccz and b/x.ccz get the same nonce, so output bytes do not depend on
// where the build writes.
uint64_t nonceFor(const std::string& outputPath) {
    const std::string name = std::filesystem::path(outputPath).filename().string();
    uint64_t h = 0xcbf29ce484222325ull;   // FNV-1a
    for (char c : name) {
        // Where char is signed, a byte such as 0xE9 would otherwise be sign-extended and flip the
        // upper 56 bits, giving another hash than on other platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// An empty file gives an empty vector; nullopt means only that the file could not be opened.
std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

// Returns the exit code so that main can report and leave in one statement.
int bad(const std::string& what) {
    std::fprintf(stderr, "texpack: %s\n", what.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::installMediaCodecs();
    engine::TextureKeyParts key = engine::TextureKey::defaults();
    // Stays empty without --nonce, so an explicit 0 is still distinct from the default.
    std::optional<uint64_t> nonce;
    bool bytes = false, unpack = false;
    std::vector<std::string> files;

    bool help = false;
    engine::Options table;
    table.flag("--help", "", help);
    table.flag("-h", "", help);
    for (size_t k = 0; k < 4; ++k) {
        const std::string name = "--key" + std::to_string(k);
        // name and k are captured by value because the handler runs in parse, after this loop has
        // ended; key must be a reference to reach main's copy.
        table.value(name, "N", "", [&key, name, k](const std::string& v) -> std::string {
            // The limit makes the cast below lossless: 0xFFFFFFFF passes, 0x100000000 is refused.
            auto n = parseNumber(v, 0xFFFFFFFFull);
            if (!n) return name + " needs a 32-bit number, got \"" + v + "\"";
            key.part[k] = uint32_t(*n);
            // An empty string accepts the value; other text is the refusal that main prints.
            return "";
        }, name + " needs a 32-bit number, got \"\"");
    }
    table.value("--key", "A,B,C,D", "", [&key](const std::string& v) -> std::string {
        std::vector<std::string> parts;
        size_t start = 0;
        while (true) {
            size_t comma = v.find(',', start);
            // For "7,8" the first pass takes "7" and moves start to 2; the second finds no comma
            // and takes the rest. "1,,3,4" still makes four parts, and parseNumber then refuses
            // the empty one.
            parts.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (parts.size() != 4) return "--key needs four parts A,B,C,D, got \"" + v + "\"";
        for (size_t k = 0; k < 4; ++k) {
            auto n = parseNumber(parts[k], 0xFFFFFFFFull);
            if (!n) return "--key part " + std::to_string(k) + " \"" + parts[k] + "\" is not a 32-bit number";
            key.part[k] = uint32_t(*n);
        }
        return "";
    }, "--key needs A,B,C,D");
    table.value("--nonce", "N", "", [&nonce](const std::string& v) -> std::string {
        nonce = parseNumber(v, UINT64_MAX);
        return nonce ? "" : "--nonce needs a 64-bit number, got \"" + v + "\"";
    }, "--nonce needs a 64-bit number, got \"\"");
    table.flag("--bytes", "", bytes);
    table.flag("--unpack", "", unpack);
    const std::string refused =
        table.parse(std::vector<std::string>(argv + 1, argv + argc), [&files](const std::string& word) {
            files.push_back(word);
            return std::string();
        });
    // Tested before refused, so once the flag is set, help wins over a mistake elsewhere on the
    // line.
    if (help) {
        usage(stdout);
        return 0;
    }
    if (!refused.empty()) {
        usage(stderr);
        return bad(refused);
    }
    if (files.size() != 2) {
        usage(stderr);
        return 2;
    }
    const std::string input = std::filesystem::absolute(files[0]).string();
    const std::string output = files[1];

    auto in = readFile(input);
    if (!in) return bad(input + ": cannot read");

    // Neither --nonce nor --bytes has a say here: unpackData is given only the data and the key,
    // and the kind it returns decides between PNG and raw output.
    if (unpack) {
        std::string error;
        auto u = engine::unpackData(*in, key, &error);
        if (!u) return bad(input + ": " + error);
        if (u->kind == engine::PackedKind::Picture) {
            if (!engine::Image::savePNG(output, u->width, u->height, u->data)) return 1;
            std::printf("%s: %dx%d picture -> %s\n", input.c_str(), u->width, u->height, output.c_str());
        } else {
            if (!writeFile(output, u->data)) return bad(output + ": cannot write");
            std::printf("%s: %zu bytes -> %s\n", input.c_str(), u->data.size(), output.c_str());
        }
        return 0;
    }

    const uint64_t n = nonce ? *nonce : nonceFor(output);
    std::vector<uint8_t> packed;
    if (bytes) {
        // Raw bytes have no dimensions, hence 0 by 0.
        packed = engine::packData(engine::PackedKind::Bytes, 0, 0, *in, key, n);
    } else {
        engine::Image image;
        // Decoded first, so the container holds the image's data with its width and height, not
        // the PNG file itself.
        if (!image.initWithImageData(in->data(), in->size(), input)) return 1;
        packed = engine::packData(engine::PackedKind::Picture, image.getWidth(), image.getHeight(), image.getData(),
                                  key, n);
    }
    // An empty result is how packing failure shows. Checking it before writeFile keeps an existing
    // output from being truncated.
    if (packed.empty()) return bad(input + ": cannot pack (too large?)");
    if (!writeFile(output, packed)) return bad(output + ": cannot write");
    std::printf("%s -> %s (%zu bytes)\n", input.c_str(), output.c_str(), packed.size());
    return 0;
}
