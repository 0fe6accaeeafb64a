#include "engine/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#ifdef BROLT_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace engine {

namespace {

#ifdef BROLT_HAVE_LIBDEFLATE
// The whole stream in one call, about three times zlib's speed: the packed
// pictures are most of the start-up's work. Answers true only for a stream
// that inflates to exactly `expected` bytes and ends with the input; anything
// else is left to zlib, whose outcome and words say what is wrong.
bool inflateWhole(const uint8_t* in, size_t inSize, size_t expected, StreamHeader header, std::vector<uint8_t>& out) {
    struct Decompressor {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        ~Decompressor() { libdeflate_free_decompressor(d); }
    };
    thread_local Decompressor decompressor;
    if (!decompressor.d) return false;
    const bool gzip = header == StreamHeader::ZlibOrGzip && inSize >= 2 && in[0] == 0x1f && in[1] == 0x8b;
    out.resize(expected);
    size_t read = 0, written = 0;
    const libdeflate_result rc =
        gzip ? libdeflate_gzip_decompress_ex(decompressor.d, in, inSize, out.data(), expected, &read, &written)
             : libdeflate_zlib_decompress_ex(decompressor.d, in, inSize, out.data(), expected, &read, &written);
    return rc == LIBDEFLATE_SUCCESS && read == inSize && written == expected;
}
#endif

}  // namespace

InflateOutcome inflateKnownLength(const uint8_t* in, size_t inSize, size_t expected, StreamHeader header,
                                  std::vector<uint8_t>& out) {
    InflateOutcome result;
    if (inSize > UINT_MAX || expected >= UINT_MAX) return result;
#ifdef BROLT_HAVE_LIBDEFLATE
    if (inflateWhole(in, inSize, expected, header, out)) {
        result.started = result.ended = true;
        result.produced = expected;
        return result;
    }
#endif
    z_stream zs{};
    // 15 + 32: a zlib or a gzip header, told apart by zlib itself.
    const int rcInit = header == StreamHeader::Zlib ? inflateInit(&zs) : inflateInit2(&zs, 15 + 32);
    if (rcInit != Z_OK) return result;
    result.started = true;
    // One spare byte shows a stream that holds more than declared.
    out.assign(expected + 1, 0);
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = uInt(inSize);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = Z_OK;
    while (rc == Z_OK && zs.avail_out > 0) rc = inflate(&zs, Z_NO_FLUSH);
    result.ended = rc == Z_STREAM_END;
    result.damaged = rc == Z_DATA_ERROR || rc == Z_NEED_DICT;
    result.produced = out.size() - zs.avail_out;
    result.unreadInput = zs.avail_in;
    if (zs.msg) result.zlibMessage = zs.msg;
    inflateEnd(&zs);
    if (result.exact(expected)) out.resize(expected);
    return result;
}

uint32_t crc32Of(const uint8_t* data, size_t size) {
#ifdef BROLT_HAVE_LIBDEFLATE
    return libdeflate_crc32(0, data, size);
#else
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < size;) {
        const uInt n = uInt(std::min<size_t>(size - at, UINT_MAX));
        crc = crc32(crc, data + at, n);
        at += n;
    }
    return uint32_t(crc);
#endif
}

}  // namespace engine
