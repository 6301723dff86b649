/*
 * Provides MD5 digests through OpenSSL, Base64 decoding, the wall clock and a random source. The
 * text and file digests both go through getDataMD5Hash. The random calls all step one state shared
 * by the whole process under one mutex, so drawing in one place moves the sequence for every other
 * user.
 */
#include "base/Utils.h"

#include <openssl/evp.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace utils {

std::string getDataMD5Hash(const uint8_t* data, std::size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return "";
    // Empty input skips the update and still yields the digest of zero bytes; "" is returned only
    // on failure.
    if (size > 0 && EVP_DigestUpdate(ctx.get(), data, size) != 1) return "";
    if (EVP_DigestFinal_ex(ctx.get(), digest, &digestLength) != 1) return "";
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

std::string getStringMD5Hash(const std::string& text) {
    return getDataMD5Hash(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string getFileMD5Hash(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return "";
    // Reads the whole file into memory, so its size bounds the memory needed.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return "";
    return getDataMD5Hash(bytes.data(), bytes.size());
}

double gettime() {
    using namespace std::chrono;
    // The system clock may be set back or forward, so differences between two calls can be
    // negative.
    auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(us) / 1e6;
}

std::string base64Decode(const std::string& text) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // bits is the count of unread bits minus 8, so a byte is ready once it reaches 0. For "TQ==",
    // T (19) and Q (16) make 1232 with bits at 4, and 1232 >> 4 = 77 gives "M"; the four bits left
    // over are dropped.
    int value = 0, bits = -8;
    for (char c : text) {
        auto pos = chars.find(c);
        if (pos == std::string::npos) {
            if (c == '=') break;
            continue;
        }
        // Keeping 24 bits is enough for the pending byte and stops the int from overflowing on
        // long texts.
        value = ((value << 6) + static_cast<int>(pos)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

} // namespace utils

namespace {

// X(n+1) = (a * X(n) + c) mod 2^48, the constants of drand48.
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;

// Function-local statics are built on first use, so the generator also works from the initialisers
// of other globals.
std::mutex& randomMutex() {
    static std::mutex m;
    return m;
}

// Unseeded state equals drand48's default.
uint64_t& randomState() {
    static uint64_t state = 0x1234ABCD330EULL;
    return state;
}

uint64_t nextState() {
    std::lock_guard<std::mutex> lock(randomMutex());
    uint64_t& s = randomState();
    // The product may wrap at 2^64, which does no harm: 2^48 divides 2^64, so the low 48 bits stay
    // exact.
    s = (kMultiplier * s + kIncrement) & kMask;
    return s;
}

} // namespace

void Random48::seed(long seedValue) {
    std::lock_guard<std::mutex> lock(randomMutex());
    // srand48: the high 32 bits come from the seed, the low 16 bits are 0x330E.
    randomState() = ((static_cast<uint64_t>(static_cast<uint32_t>(seedValue)) << 16) | 0x330EULL) & kMask;
}

double Random48::nextDouble() {
    // A 48-bit state fits a double exactly, so the quotient stays below 1.
    return static_cast<double>(nextState()) / static_cast<double>(1ULL << 48);
}

long Random48::nextLong() {
    // Keeps the top 31 of the 48 bits; the low bits of such a generator have short periods.
    return static_cast<long>(nextState() >> 17);
}

int Random48::nextInt(int low, int high) {
    if (high < low) std::swap(low, high);
    // The span is computed in double because high - low + 1 can exceed an int. For 1 to 6 the span
    // is 6, and a draw of 0.5 gives 1 + 3 = 4.
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    long long value = static_cast<long long>(low) + static_cast<long long>(nextDouble() * span);
    if (value > high) value = high;
    return static_cast<int>(value);
}

} // namespace engine
