#pragma once
// A buffer of bytes read from a file or the network.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Data {
public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)), _null(false) {}
    Data(const uint8_t* bytes, std::size_t size) : _bytes(bytes, bytes + size), _null(false) {}
    const uint8_t* getBytes() const { return _bytes.data(); }
    uint8_t* getBytes() { return _bytes.data(); }
    std::size_t getSize() const { return _bytes.size(); }
    // A null Data is one that could not be read (a read empty file is not null).
    bool isNull() const { return _null; }
    const std::vector<uint8_t>& bytes() const { return _bytes; }
    std::vector<uint8_t>& bytes() { return _bytes; }
    std::string toString() const { return std::string(_bytes.begin(), _bytes.end()); }
    void clear() { _bytes.clear(); _null = true; }

private:
    std::vector<uint8_t> _bytes;
    bool _null = true;
};

} // namespace engine
