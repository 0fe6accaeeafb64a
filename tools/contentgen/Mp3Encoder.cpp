/*
 * Turns a mono float buffer into the bytes of an MP3: LAME is set up once, fed in blocks, flushed,
 * and its tag frame written last over the front of the output. Every early return after a
 * successful lame_init closes the encoder first.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace contentgen::audio {

std::vector<uint8_t> encodeMp3(const Buffer& pcm, int kbps) {
    lame_t gf = lame_init();
    if (!gf) {
        std::fprintf(stderr, "contentgen: the MP3 encoder does not start\n");
        return {};
    }
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_num_samples(gf, static_cast<unsigned long>(pcm.size()));
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "contentgen: the MP3 encoder refuses its settings\n");
        lame_close(gf);
        return {};
    }
    std::vector<uint8_t> out;
    // LAME's stated worst case for a block is 1.25 bytes per sample plus 7200, here 17440 bytes; a
    // larger `step` needs a larger chunk.
    std::vector<unsigned char> chunk(size_t(1.25 * 8192 + 7200));
    const size_t step = 8192;
    for (size_t i = 0; i < pcm.size(); i += step) {
        int n = int(std::min(step, pcm.size() - i));
        // There is one channel, so the same pointer stands in for left and right.
        int got = lame_encode_buffer_ieee_float(gf, pcm.data() + i, pcm.data() + i, n, chunk.data(), int(chunk.size()));
        if (got < 0) {
            std::fprintf(stderr, "contentgen: MP3 encoding failed (%d)\n", got);
            lame_close(gf);
            return {};
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    int got = lame_encode_flush(gf, chunk.data(), int(chunk.size()));
    if (got > 0) out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    // The stream began with a placeholder frame; the finished tag replaces it.
    unsigned char tag[4096];
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    // The size check keeps the copy inside `out`.
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
    lame_close(gf);
    return out;
}

}  // namespace contentgen::audio
