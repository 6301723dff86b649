/*
 * Decrypts resource data that begins with a configured sign and passes everything else through
 * untouched. decodeData strips the sign, packs the remaining bytes into words, runs XXTEA over
 * them and uses the last decrypted word as the plain length. The key, sign and enabled flag live
 * in a lazily created singleton that starts with the build's defaults.
 */
#include "base/ResourcesDecode.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#ifndef ENGINE_RES_KEY
#error "ENGINE_RES_KEY must be passed by the build"
#endif
#ifndef ENGINE_RES_SIGN
#error "ENGINE_RES_SIGN must be passed by the build"
#endif

namespace engine {

namespace {

ResourcesDecode* g_instance = nullptr;

constexpr uint32_t kDelta = 0x9e3779b9;

inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Corrected Block TEA decryption in place; blocks of fewer than two words are left as they are.
void xxteaDecrypt(uint32_t* v, uint32_t n, const uint32_t* k) {
    if (n < 2) return;
    // Short blocks get more rounds: 2 words take 32, 52 words take 7.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    uint32_t z;
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p;
        // Runs from the last word down, undoing encryption in reverse, so v[p - 1] is still
        // encrypted when it is used.
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, 0, e, k);
        sum -= kDelta;
    }
}

// Little-endian words; a last partial word is padded with zeros.
std::vector<uint32_t> toWords(const unsigned char* bytes, std::size_t size) {
    // Rounds up, so 5 bytes need 2 words.
    std::vector<uint32_t> words((size + 3) / 4, 0);
    for (std::size_t i = 0; i < size; ++i) {
        words[i >> 2] |= static_cast<uint32_t>(bytes[i]) << ((i & 3) * 8);
    }
    return words;
}

} // namespace

ResourcesDecode::ResourcesDecode() : _enabled(true), _key(defaultKey()), _sign(defaultSign()) {}

ResourcesDecode* ResourcesDecode::getInstance() {
    if (!g_instance) {
        g_instance = new ResourcesDecode();
        g_instance->init();
    }
    return g_instance;
}

void ResourcesDecode::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool ResourcesDecode::init() { return true; }

void ResourcesDecode::setDecodeConfig(const char* key, const char* sign, bool enabled) {
    // Only the pointers are kept, so both strings must outlive their use here.
    _key = key;
    _sign = sign;
    _enabled = enabled;
}

const char* ResourcesDecode::defaultKey() { return ENGINE_RES_KEY; }

const char* ResourcesDecode::defaultSign() { return ENGINE_RES_SIGN; }

unsigned char* ResourcesDecode::decodeData(unsigned char* data, int length, int* outLength) {
    // A missing sign or key counts as empty rather than being dereferenced.
    const std::size_t signLength = _sign ? std::strlen(_sign) : 0;
    const std::size_t keyLength = _key ? std::strlen(_key) : 0;
    const bool decode = _enabled && data && signLength > 0 && length > 0 &&
                        static_cast<std::size_t>(length) > signLength &&
                        std::memcmp(data, _sign, signLength) == 0;
    if (!decode) {
        if (outLength) *outLength = length;
        // Returns the caller's own pointer. A decoded result is a separate new[] buffer and the
        // input is not freed, so callers must compare pointers to know what they own.
        return data;
    }

    unsigned char keyBytes[16] = {0};
    // Only the first 16 key bytes count; a shorter key is padded with zeros.
    std::memcpy(keyBytes, _key ? _key : "", keyLength < 16 ? keyLength : 16);
    const std::vector<uint32_t> key = toWords(keyBytes, sizeof keyBytes);

    std::vector<uint32_t> words = toWords(data + signLength, static_cast<std::size_t>(length) - signLength);
    const uint32_t n = static_cast<uint32_t>(words.size());
    xxteaDecrypt(words.data(), n, key.data());

    const int64_t m = words[n - 1];
    const int64_t bytes = 4 * static_cast<int64_t>(n);
    // The length word takes 4 bytes and padding at most 3. With 3 words, 12 bytes, only lengths 5
    // to 8 are accepted; a wrong key or damaged data usually falls outside.
    if (m < bytes - 7 || m > bytes - 4) {
        if (outLength) *outLength = 0;
        return nullptr;
    }

    auto* out = new (std::nothrow) unsigned char[static_cast<std::size_t>(m) + 1];
    if (!out) {
        if (outLength) *outLength = 0;
        return nullptr;
    }
    for (int64_t i = 0; i < m; ++i) {
        out[i] = static_cast<unsigned char>(words[static_cast<std::size_t>(i >> 2)] >> ((i & 3) * 8));
    }
    // The extra zero byte ends the text for C string use and is not counted in outLength.
    out[m] = 0;
    if (outLength) *outLength = static_cast<int>(m);
    return out;
}

} // namespace engine
