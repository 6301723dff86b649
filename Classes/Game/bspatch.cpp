// The BSDIFF40 patcher of the game's resource package.
//
// A patch is a 32-byte header ("BSDIFF40", control length, difference length, new size) and
// three bzip2 streams: control triples (x, y, z), difference bytes and extra bytes. Every
// position and length is held in 64 bits and checked against the buffers before use, so a
// crafted patch fails instead of reading or writing outside them.
#include "Game/ResourcesManager.h"

#include <bzlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace zuvo {

namespace {

constexpr int64_t kHeaderSize = 32;
// No real patch moves the old position this far; stopping here keeps the sums from overflowing.
constexpr int64_t kOldPositionLimit = std::numeric_limits<int64_t>::max() / 4;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// One bzip2 stream of the patch, read from its own copy of the file at its offset.
class BlockStream {
public:
    ~BlockStream() {
        if (_bz) {
            int err = BZ_OK;
            BZ2_bzReadClose(&err, _bz);
        }
    }

    bool open(const char* path, int64_t offset) {
        _file.reset(std::fopen(path, "rb"));
        if (!_file || fseeko(_file.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return false;
        int err = BZ_OK;
        _bz = BZ2_bzReadOpen(&err, _file.get(), 0, 0, nullptr, 0);
        if (err != BZ_OK) {
            // A failed open leaves nothing to close.
            _bz = nullptr;
            return false;
        }
        return true;
    }

    // Exactly `length` bytes or failure. The end of the stream is a good read as long as it
    // delivered everything asked for; asking for more after it is not.
    bool read(unsigned char* dst, int64_t length) {
        while (length > 0) {
            if (_ended) return false;
            const int chunk = static_cast<int>(std::min<int64_t>(length, int64_t(1) << 30));
            int err = BZ_OK;
            const int n = BZ2_bzRead(&err, _bz, dst, chunk);
            if (err != BZ_OK && err != BZ_STREAM_END) return false;
            if (err == BZ_STREAM_END) _ended = true;
            if (n != chunk) return false;
            dst += n;
            length -= n;
        }
        return true;
    }

private:
    FilePtr _file;
    BZFILE* _bz = nullptr;
    bool _ended = false;
};

// The whole old file; an empty file gives an empty buffer (plus the spare byte).
bool readWholeFile(const char* path, std::unique_ptr<unsigned char[]>& data, int64_t& size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
    if (ok) {
        size = static_cast<int64_t>(st.st_size);
        data.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(size) + 1]);
        ok = data != nullptr;
    }
    int64_t done = 0;
    while (ok && done < size) {
        const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(size - done, int64_t(1) << 30));
        const ssize_t n = ::read(fd, data.get() + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += n;
    }
    ::close(fd);
    return ok;
}

// All or nothing: a short write removes what was written.
bool writeWholeFile(const char* path, const unsigned char* data, int64_t size) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    int64_t done = 0;
    while (done < size) {
        const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(size - done, int64_t(1) << 30));
        const ssize_t n = ::write(fd, data + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += n;
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path);
    return ok;
}

} // namespace

int64_t ResourcesManager::offtin(const unsigned char* buf) {
    const int64_t magnitude = static_cast<int64_t>(static_cast<uint32_t>(buf[0]) | static_cast<uint32_t>(buf[1]) << 8 |
                                                   static_cast<uint32_t>(buf[2]) << 16 |
                                                   static_cast<uint32_t>(buf[3]) << 24);
    return (buf[7] & 0x80) ? -magnitude : magnitude;
}

int ResourcesManager::bspatch_main(int argc, const char* const argv[]) {
    if (argc != 4 || !argv || !argv[1] || !argv[2] || !argv[3]) return -1;
    const char* oldPath = argv[1];
    const char* newPath = argv[2];
    const char* patchPath = argv[3];

    unsigned char header[kHeaderSize];
    {
        FilePtr patch(std::fopen(patchPath, "rb"));
        if (!patch) return -1;
        if (std::fread(header, 1, sizeof header, patch.get()) != sizeof header) return -1;
    }
    if (std::memcmp(header, "BSDIFF40", 8) != 0) return -1;
    const int64_t controlLength = offtin(header + 8);
    const int64_t diffLength = offtin(header + 16);
    const int64_t newSize = offtin(header + 24);
    if (controlLength < 0 || diffLength < 0 || newSize < 0) return -1;

    BlockStream control, diff, extra;
    if (!control.open(patchPath, kHeaderSize) || !diff.open(patchPath, kHeaderSize + controlLength) ||
        !extra.open(patchPath, kHeaderSize + controlLength + diffLength))
        return -1;

    std::unique_ptr<unsigned char[]> oldData;
    int64_t oldSize = 0;
    if (!readWholeFile(oldPath, oldData, oldSize)) return -1;
    std::unique_ptr<unsigned char[]> newData(new (std::nothrow) unsigned char[static_cast<std::size_t>(newSize) + 1]);
    if (!newData) return -1;

    int64_t newPos = 0;
    int64_t oldPos = 0;
    while (newPos < newSize) {
        unsigned char triple[24];
        if (!control.read(triple, sizeof triple)) return -1;
        const int64_t x = offtin(triple);
        const int64_t y = offtin(triple + 8);
        const int64_t z = offtin(triple + 16);
        if (x < 0 || y < 0 || x > newSize - newPos) return -1;

        unsigned char* target = newData.get() + newPos;
        if (!diff.read(target, x)) return -1;
        // Only the part of [oldPos, oldPos + x) that lies inside the old file is added.
        const int64_t from = std::max<int64_t>(0, -oldPos);
        const int64_t to = std::min<int64_t>(x, oldSize - oldPos);
        const unsigned char* old = oldData.get();
        for (int64_t i = from; i < to; ++i) target[i] = static_cast<unsigned char>(target[i] + old[oldPos + i]);
        newPos += x;

        if (y > newSize - newPos) return -1;
        if (!extra.read(newData.get() + newPos, y)) return -1;
        newPos += y;

        oldPos += x + z;
        if (oldPos > kOldPositionLimit || oldPos < -kOldPositionLimit) return -1;
    }

    return writeWholeFile(newPath, newData.get(), newSize) ? 0 : -1;
}

} // namespace zuvo
