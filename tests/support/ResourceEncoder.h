#pragma once
// Makes encoded resource fixtures: the sign followed by the XXTEA encryption of the plain
// bytes with their length appended as a last little-endian word.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

std::vector<uint8_t> encodeResource(const std::string& plain, const std::string& key = ZUVO_RES_KEY,
                                    const std::string& sign = ZUVO_RES_SIGN);

// Writes encodeResource(plain, ...) to a file; false when it cannot be written.
bool writeEncodedFile(const std::string& path, const std::string& plain, const std::string& key = ZUVO_RES_KEY,
                      const std::string& sign = ZUVO_RES_SIGN);

} // namespace testsupport
