// SHA-256 with a copyable running state, for the packed textures' key check
// and keystream. The desktop build hashes with OpenSSL's libcrypto; the
// browser build, which has no libcrypto, with a portable implementation of
// the same function.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Sha256 {
public:
    static constexpr size_t kDigestSize = 32;

    Sha256();
    ~Sha256();
    Sha256(const Sha256& other);
    Sha256& operator=(const Sha256& other);

    void update(const void* data, size_t size);
    // Writes the digest; the state is spent afterwards (copy it first to go on).
    void final(uint8_t digest[kDigestSize]);

private:
    struct State;
    State* state_;
};

}  // namespace engine
