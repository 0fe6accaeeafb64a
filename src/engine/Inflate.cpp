#include "engine/Inflate.h"

#include <zlib.h>

#include <climits>

namespace engine {

InflateOutcome inflateKnownLength(const uint8_t* in, size_t inSize, size_t expected, StreamHeader header,
                                  std::vector<uint8_t>& out) {
    InflateOutcome result;
    if (inSize > UINT_MAX || expected >= UINT_MAX) return result;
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

}  // namespace engine
