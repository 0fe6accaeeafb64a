// Sound files made on the fly for the audio tests: PCM WAV with chosen
// chunks, and MPEG audio made of silent frames with optional tags.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace services_test {

inline void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void putTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(tag[i]));
}

struct WavSpec {
    uint32_t sampleRate = 44100;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 22050;
    uint16_t format = 1;            // 1 PCM, 3 float
    bool listChunkFirst = false;    // an odd-sized chunk before "fmt "
    int64_t claimedDataSize = -1;   // -1: the true size
};

inline std::vector<uint8_t> makeWav(const WavSpec& s) {
    const uint16_t blockAlign = uint16_t(s.channels * s.bits / 8);
    const uint32_t dataSize = s.frames * blockAlign;
    std::vector<uint8_t> v;
    v.reserve(64 + size_t(dataSize));
    putTag(v, "RIFF");
    put32(v, 0);  // patched below
    putTag(v, "WAVE");
    if (s.listChunkFirst) {
        putTag(v, "LIST");
        put32(v, 5);
        v.insert(v.end(), {'I', 'N', 'F', 'O', 'x', 0});  // five bytes and the pad byte
    }
    putTag(v, "fmt ");
    put32(v, 16);
    put16(v, s.format);
    put16(v, s.channels);
    put32(v, s.sampleRate);
    put32(v, s.sampleRate * blockAlign);
    put16(v, blockAlign);
    put16(v, s.bits);
    putTag(v, "data");
    put32(v, s.claimedDataSize >= 0 ? uint32_t(s.claimedDataSize) : dataSize);
    v.resize(v.size() + dataSize, 0);
    const uint32_t riff = uint32_t(v.size() - 8);
    std::memcpy(&v[4], &riff, 4);
    return v;
}

// Header bytes of one MPEG frame and its length.
struct MpegSpec {
    uint8_t b1, b2, b3;
    size_t length;
    int samples;
    int rate;
};
// MPEG 1 layer III, 128 kbit/s, 44100 Hz, stereo: 417 bytes, 1152 samples.
inline MpegSpec mpeg1L3() { return {0xFB, 0x90, 0x00, 417, 1152, 44100}; }
// MPEG 2 layer III, 64 kbit/s, 22050 Hz, mono: 208 bytes, 576 samples.
inline MpegSpec mpeg2L3Mono() { return {0xF3, 0x80, 0xC0, 208, 576, 22050}; }

inline void appendFrames(std::vector<uint8_t>& v, const MpegSpec& m, int count) {
    for (int i = 0; i < count; ++i) {
        const size_t at = v.size();
        v.resize(at + m.length, 0);
        v[at] = 0xFF;
        v[at + 1] = m.b1;
        v[at + 2] = m.b2;
        v[at + 3] = m.b3;
    }
}

// An ID3v2 tag of `size` body bytes: text, or frame-sync look-alikes that only
// its size tells apart from audio.
inline void appendId3v2(std::vector<uint8_t>& v, uint32_t size, bool syncLookAlikes = true) {
    v.insert(v.end(), {'I', 'D', '3', 4, 0, 0});
    v.push_back(uint8_t((size >> 21) & 0x7F));
    v.push_back(uint8_t((size >> 14) & 0x7F));
    v.push_back(uint8_t((size >> 7) & 0x7F));
    v.push_back(uint8_t(size & 0x7F));
    for (uint32_t i = 0; i < size; ++i) v.push_back(syncLookAlikes ? (i % 3 == 0 ? 0xFF : 0xFB) : uint8_t('a' + i % 26));
}

// A first frame that carries a Xing/Info header with the frame count and a
// LAME extension with the encoder delay and padding.
inline void appendInfoFrame(std::vector<uint8_t>& v, const MpegSpec& m, uint32_t frames, int delay, int padding,
                            bool stereo = true) {
    const size_t at = v.size();
    appendFrames(v, m, 1);
    size_t p = at + 4 + (m.rate == 44100 ? (stereo ? 32 : 17) : (stereo ? 17 : 9));
    std::memcpy(&v[p], "Info", 4);
    v[p + 7] = 1;  // flags: frame count present
    v[p + 8] = uint8_t(frames >> 24);
    v[p + 9] = uint8_t(frames >> 16);
    v[p + 10] = uint8_t(frames >> 8);
    v[p + 11] = uint8_t(frames);
    p += 12;
    std::memcpy(&v[p], "LAME3.100", 9);
    v[p + 21] = uint8_t(delay >> 4);
    v[p + 22] = uint8_t((delay & 0xF) << 4 | (padding >> 8));
    v[p + 23] = uint8_t(padding);
}

inline void appendId3v1(std::vector<uint8_t>& v, bool syncLookAlikes = true) {
    v.insert(v.end(), {'T', 'A', 'G'});
    v.resize(v.size() + 125, syncLookAlikes ? 0xFF : ' ');
}

}  // namespace services_test
