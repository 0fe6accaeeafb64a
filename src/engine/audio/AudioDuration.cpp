#include "engine/audio/AudioDuration.h"

#include <cstring>

namespace engine {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

struct MpegFrame {
    int version;          // 1 = MPEG 1, 2 = MPEG 2, 3 = MPEG 2.5
    int layer;            // 1..3
    int sampleRate;
    int samples;          // per frame
    size_t length;        // bytes, header included
    bool mono;
};

// Parses the four header bytes at p; false when they are not a usable header
// (free-format bit rate is refused: its frame length cannot be known).
bool parseMpegHeader(const uint8_t* p, MpegFrame* f) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    f->version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 3;
    f->layer = 4 - layerBits;
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2/2.5 layers II, III
    };
    f->sampleRate = kRates[f->version - 1][rateIndex];
    const int row = f->version == 1 ? f->layer - 1 : (f->layer == 1 ? 3 : 4);
    const long bitrate = kBitrates[row][bitrateIndex] * 1000L;
    const int padding = (p[2] >> 1) & 1;
    if (f->layer == 1) {
        f->samples = 384;
        f->length = size_t((12 * bitrate / f->sampleRate + padding) * 4);
    } else if (f->layer == 2 || f->version == 1) {
        f->samples = 1152;
        f->length = size_t(144 * bitrate / f->sampleRate + padding);
    } else {
        f->samples = 576;
        f->length = size_t(72 * bitrate / f->sampleRate + padding);
    }
    f->mono = (p[3] >> 6) == 3;
    return f->length > 4;
}

// A header counts only when the frame it announces is followed by another
// header or by the end of the audio; a stray 0xFF byte in a tag is no frame.
bool frameAt(const std::vector<uint8_t>& file, size_t pos, size_t end, MpegFrame* f) {
    if (pos + 4 > end || !parseMpegHeader(&file[pos], f)) return false;
    const size_t next = pos + f->length;
    if (next > end) return false;
    MpegFrame g;
    return next == end || next + 4 > end || parseMpegHeader(&file[next], &g);
}

// The frame count and the gapless trim of a Xing/Info header in the first frame.
struct XingInfo {
    bool present = false;
    bool hasFrames = false;
    uint32_t frames = 0;
    uint32_t trim = 0;  // encoder delay + padding, in samples
};

XingInfo readXing(const std::vector<uint8_t>& file, size_t pos, const MpegFrame& f) {
    XingInfo x;
    if (f.layer != 3) return x;
    const size_t sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    size_t p = pos + 4 + sideInfo;
    const size_t end = pos + f.length;
    if (p + 8 > end || (std::memcmp(&file[p], "Xing", 4) != 0 && std::memcmp(&file[p], "Info", 4) != 0)) return x;
    x.present = true;
    const uint32_t flags = be32(&file[p + 4]);
    p += 8;
    if (flags & 1) {
        if (p + 4 > end) return x;
        x.hasFrames = true;
        x.frames = be32(&file[p]);
        p += 4;
    }
    if (flags & 2) p += 4;    // byte count
    if (flags & 4) p += 100;  // seek table
    if (flags & 8) p += 4;    // quality
    // The LAME extension (also written by libavcodec) carries delay and padding.
    if (p + 24 <= end && (std::memcmp(&file[p], "LAME", 4) == 0 || std::memcmp(&file[p], "Lavc", 4) == 0 ||
                          std::memcmp(&file[p], "Lavf", 4) == 0)) {
        const uint8_t* d = &file[p + 21];
        const uint32_t delay = uint32_t(d[0]) << 4 | d[1] >> 4;
        const uint32_t padding = uint32_t(d[1] & 0x0F) << 8 | d[2];
        x.trim = delay + padding;
    }
    return x;
}

}  // namespace

std::optional<double> wavDuration(const std::vector<uint8_t>& file, std::string* error) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(&file[8], "WAVE", 4) != 0) {
        fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    bool haveFormat = false, haveData = false, haveFact = false;
    uint16_t format = 0, channels = 0, blockAlign = 0;
    uint32_t sampleRate = 0, byteRate = 0, factFrames = 0;
    uint64_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= file.size()) {
        const uint8_t* chunk = &file[pos];
        const uint64_t size = le32(chunk + 4);
        const size_t body = pos + 8;
        const uint64_t available = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) break;
            format = le16(&file[body]);
            channels = le16(&file[body + 2]);
            sampleRate = le32(&file[body + 4]);
            byteRate = le32(&file[body + 8]);
            blockAlign = le16(&file[body + 12]);
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4 && available >= 4) {
            factFrames = le32(&file[body]);
            haveFact = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A streamed or cut-short file claims more than it holds.
            dataSize = size < available ? size : available;
            haveData = true;
        }
        if (size >= available) break;
        pos = body + size_t(size) + (size & 1);  // chunks are padded to an even length
    }
    if (!haveFormat || !haveData) {
        fail(error, haveFormat ? "no \"data\" chunk" : "no valid \"fmt \" chunk");
        return std::nullopt;
    }
    if (channels == 0 || sampleRate == 0) {
        fail(error, "zero channels or sample rate");
        return std::nullopt;
    }
    const bool linear = format == 1 || format == 3 || format == 0xFFFE;
    if (linear && blockAlign > 0) return double(dataSize / blockAlign) / sampleRate;
    if (haveFact) return double(factFrames) / sampleRate;
    if (byteRate > 0) return double(dataSize) / byteRate;
    fail(error, "no block size or byte rate");
    return std::nullopt;
}

std::optional<double> mp3Duration(const std::vector<uint8_t>& file, std::string* error) {
    size_t pos = 0;
    size_t end = file.size();
    if (end >= 10 && std::memcmp(file.data(), "ID3", 3) == 0) {
        const uint8_t* s = &file[6];
        if ((s[0] | s[1] | s[2] | s[3]) & 0x80) {
            fail(error, "damaged ID3v2 tag");
            return std::nullopt;
        }
        const size_t tagSize = size_t(s[0]) << 21 | size_t(s[1]) << 14 | size_t(s[2]) << 7 | s[3];
        pos = 10 + tagSize + ((file[5] & 0x10) ? 10 : 0);
    }
    if (end >= 128 && std::memcmp(&file[end - 128], "TAG", 3) == 0) end -= 128;
    if (pos >= end) {
        fail(error, "no MPEG audio frames");
        return std::nullopt;
    }

    MpegFrame f;
    while (pos + 4 <= end && !frameAt(file, pos, end, &f)) ++pos;
    if (pos + 4 > end) {
        fail(error, "no MPEG audio frames");
        return std::nullopt;
    }
    const XingInfo xing = readXing(file, pos, f);
    if (xing.hasFrames && xing.frames > 0) {
        const double samples = double(xing.frames) * f.samples;
        const double trimmed = samples > xing.trim ? samples - xing.trim : samples;
        return trimmed / f.sampleRate;
    }
    if (xing.present) pos += f.length;  // an Info frame holds no audio

    // Once in step, frames follow each other; a resync after junk asks for
    // two headers in a row again.
    double seconds = 0;
    bool inStep = true;
    while (pos + 4 <= end) {
        const bool ok = inStep ? parseMpegHeader(&file[pos], &f) && pos + f.length <= end : frameAt(file, pos, end, &f);
        if (ok) {
            seconds += double(f.samples) / f.sampleRate;
            pos += f.length;
            inStep = true;
        } else {
            ++pos;
            inStep = false;
        }
    }
    return seconds;
}

std::optional<double> audioDuration(const std::vector<uint8_t>& file, std::string* error) {
    if (file.size() >= 4 && std::memcmp(file.data(), "RIFF", 4) == 0) return wavDuration(file, error);
    return mp3Duration(file, error);
}

}  // namespace engine
