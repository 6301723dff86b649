/*
 * Turns plain bytes into an encoded fixture: they are packed into 32-bit words, encrypted in place
 * and written out as bytes behind the unencrypted sign. writeEncodedFile puts the same bytes on
 * disk.
 */
#include "support/ResourceEncoder.h"

#include <fstream>

namespace testsupport {

namespace {

constexpr uint32_t kDelta = 0x9e3779b9;

// Fewer than two words are left as they are, so empty input comes out as the sign plus four zero
// bytes.
void xxteaEncrypt(std::vector<uint32_t>& v, const uint32_t k[4]) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    // Short inputs get more rounds: 2 words give 6 + 26 = 32, more than 52 words give 6.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y;
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        for (uint32_t p = 0; p < n; ++p) {
            y = v[(p + 1) % n];
            const uint32_t mx = (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
            // z carries the new word into the next step, so the words must be handled in order.
            z = v[p] += mx;
        }
    }
}

} // namespace

std::vector<uint8_t> encodeResource(const std::string& plain, const std::string& key, const std::string& sign) {
    uint32_t k[4] = {0, 0, 0, 0};
    // Key bytes after the 16th are ignored, and a shorter key is padded with zeros.
    for (std::size_t i = 0; i < key.size() && i < 16; ++i) {
        k[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(key[i])) << ((i % 4) * 8);
    }
    // Rounds up to whole words and adds one for the length: 5 bytes need 2 + 1 = 3 words. The zero
    // fill matters because bytes are ORed in.
    std::vector<uint32_t> words((plain.size() + 3) / 4 + 1, 0);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        words[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(plain[i])) << ((i % 4) * 8);
    }
    words.back() = static_cast<uint32_t>(plain.size());
    xxteaEncrypt(words, k);

    std::vector<uint8_t> out(sign.begin(), sign.end());
    for (uint32_t w : words) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(w >> (b * 8)));
    }
    return out;
}

bool writeEncodedFile(const std::string& path, const std::string& plain, const std::string& key,
                      const std::string& sign) {
    const std::vector<uint8_t> bytes = encodeResource(plain, key, sign);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace testsupport
