#pragma once
// Small engine utilities: MD5 digests, Base64, the 48-bit random source.
#include <cstdint>
#include <string>

namespace engine {
namespace utils {

// Lower-case hex MD5 of bytes.
std::string getDataMD5Hash(const uint8_t* data, std::size_t size);
std::string getStringMD5Hash(const std::string& text);
// MD5 of a file's bytes as stored (not decoded); "" when it cannot be read.
std::string getFileMD5Hash(const std::string& fullPath);

// Decodes standard Base64; stops at "=" and skips characters outside the alphabet.
std::string base64Decode(const std::string& text);

// Wall-clock seconds since 1970 with microseconds.
double gettime();

} // namespace utils

// The 48-bit linear congruential generator of drand48, seedable.
class Random48 {
public:
    static void seed(long seedValue);
    // Uniform in [0, 1).
    static double nextDouble();
    // Uniform in [0, 2^31).
    static long nextLong();
    // Uniform integer in [low, high].
    static int nextInt(int low, int high);
};

} // namespace engine
