// The BSDIFF40 patcher of the game's resource package.
//
// A patch is a 32-byte header ("BSDIFF40", control length, difference length, new size) and
// three bzip2 streams: control triples (x, y, z), difference bytes and extra bytes. Every
// position and length is held in 64 bits and checked before use, so a crafted patch fails
// instead of reading or writing outside its buffers.
//
// The new file is made in order, so it is written as it is made: memory stays at the old
// file (mapped) plus fixed buffers, whatever size the patch claims. Each stream is decoded on
// its own thread into a few fixed buffers, since bzip2 decoding is most of the work.
#include "Game/ResourcesManager.h"

#include <bzlib.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace zuvo {

namespace {

constexpr int64_t kHeaderSize = 32;
// Packages stay below 2 GiB: all lengths and offsets of the pipeline are 32-bit.
constexpr int64_t kMaxNewSize = INT_MAX;
// No real patch moves the old position this far; stopping here keeps the sums from overflowing.
constexpr int64_t kOldPositionLimit = std::numeric_limits<int64_t>::max() / 4;
constexpr std::size_t kSlotSize = 256 * 1024;
constexpr int kSlots = 4;
constexpr std::size_t kOutputSize = 1024 * 1024;
constexpr std::size_t kPatchReadBuffer = 64 * 1024;
constexpr int64_t kMapFrom = 1024 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// One bzip2 stream of the patch, read from its own copy of the file at its offset and decoded
// ahead on a thread of its own into a ring of fixed buffers.
class BlockStream {
public:
    ~BlockStream() {
        if (_thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _stopping = true;
            }
            _changed.notify_all();
            _thread.join();
        }
        if (_bz) {
            int err = BZ_OK;
            BZ2_bzReadClose(&err, _bz);
        }
    }

    bool open(const char* path, int64_t offset) {
        _file.reset(std::fopen(path, "rb"));
        if (!_file) return false;
        std::setvbuf(_file.get(), nullptr, _IOFBF, kPatchReadBuffer);
        if (fseeko(_file.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return false;
        int err = BZ_OK;
        _bz = BZ2_bzReadOpen(&err, _file.get(), 0, 0, nullptr, 0);
        if (err != BZ_OK) {
            // A failed open leaves nothing to close.
            _bz = nullptr;
            return false;
        }
        for (auto& slot : _slots) {
            slot.data.reset(new (std::nothrow) unsigned char[kSlotSize]);
            if (!slot.data) return false;
        }
        try {
            _thread = std::thread(&BlockStream::decode, this);
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // The decoded bytes not yet consumed, at least one; false once the stream has nothing
    // more to give (its end, or damage).
    bool peek(const unsigned char*& data, std::size_t& size) {
        if (_filled == 0) {
            std::unique_lock<std::mutex> lock(_mutex);
            _changed.wait(lock, [this] { return _ready > 0 || _finished; });
            if (_ready == 0) return false;
            _filled = _ready;
        }
        const Slot& slot = _slots[_head];
        data = slot.data.get() + _used;
        size = slot.size - _used;
        return true;
    }

    void consume(std::size_t n) {
        _used += n;
        if (_used < _slots[_head].size) return;
        _used = 0;
        _head = (_head + 1) % kSlots;
        --_filled;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            --_ready;
        }
        _changed.notify_all();
    }

    // Exactly `length` bytes or failure.
    bool read(unsigned char* dst, int64_t length) {
        while (length > 0) {
            const unsigned char* data;
            std::size_t size;
            if (!peek(data, size)) return false;
            const std::size_t n = static_cast<std::size_t>(std::min<int64_t>(length, static_cast<int64_t>(size)));
            std::memcpy(dst, data, n);
            consume(n);
            dst += n;
            length -= static_cast<int64_t>(n);
        }
        return true;
    }

private:
    struct Slot {
        std::unique_ptr<unsigned char[]> data;
        std::size_t size = 0;
    };

    void decode() {
        int tail = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _changed.wait(lock, [this] { return _ready < kSlots || _stopping; });
                if (_stopping) break;
            }
            Slot& slot = _slots[tail];
            int err = BZ_OK;
            const int n = BZ2_bzRead(&err, _bz, slot.data.get(), static_cast<int>(kSlotSize));
            // A read that reports damage delivers nothing: its bytes cannot be trusted.
            const bool good = err == BZ_OK || err == BZ_STREAM_END;
            slot.size = good && n > 0 ? static_cast<std::size_t>(n) : 0;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                if (slot.size > 0) {
                    ++_ready;
                    tail = (tail + 1) % kSlots;
                }
                if (err != BZ_OK) _finished = true;
            }
            _changed.notify_all();
            if (err != BZ_OK) return;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _finished = true;
    }

    FilePtr _file;
    BZFILE* _bz = nullptr;
    Slot _slots[kSlots];
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _changed;
    // Shared with the decoder: slots holding bytes, and whether it will add no more.
    int _ready = 0;
    bool _finished = false;
    bool _stopping = false;
    // The consumer's own: slots it knows are ready, the slot it reads and how far.
    int _filled = 0;
    int _head = 0;
    std::size_t _used = 0;
};

// The old file: mapped when large, else read whole into a buffer of its size.
class OldFile {
public:
    ~OldFile() {
        if (_mapped) ::munmap(_mapped, static_cast<std::size_t>(_size));
    }

    bool open(const char* path) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st;
        bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
        if (ok) _size = static_cast<int64_t>(st.st_size);
        // A small file is cheaper read than mapped.
        if (ok && _size >= kMapFrom && S_ISREG(st.st_mode)) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                _mapped = map;
                _data = static_cast<const unsigned char*>(map);
            }
        }
        if (ok && !_data && _size > 0) ok = readAll(fd);
        ::close(fd);
        return ok;
    }

    const unsigned char* data() const { return _data; }
    int64_t size() const { return _size; }

private:
    bool readAll(int fd) {
        _copy.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(_size)]);
        if (!_copy) return false;
        int64_t done = 0;
        while (done < _size) {
            const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(_size - done, int64_t(1) << 30));
            const ssize_t n = ::read(fd, _copy.get() + done, want);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += n;
        }
        _data = _copy.get();
        return true;
    }

    void* _mapped = nullptr;
    std::unique_ptr<unsigned char[]> _copy;
    const unsigned char* _data = nullptr;
    int64_t _size = 0;
};

// The new file, written through one fixed buffer; removed unless it was finished.
class NewFile {
public:
    ~NewFile() {
        if (_fd >= 0) ::close(_fd);
        if (!_done && !_path.empty()) ::unlink(_path.c_str());
    }

    bool open(const char* path) {
        _buffer.reset(new (std::nothrow) unsigned char[kOutputSize]);
        if (!_buffer) return false;
        _fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (_fd < 0) return false;
        _path = path;
        return true;
    }

    // Room for at least one byte at the end of the buffer.
    unsigned char* space(std::size_t& room) {
        if (_used == kOutputSize && !flush()) return nullptr;
        room = kOutputSize - _used;
        return _buffer.get() + _used;
    }
    void commit(std::size_t n) { _used += n; }

    bool finish() {
        if (!flush()) return false;
        const int fd = _fd;
        _fd = -1;
        if (::close(fd) != 0) return false;
        _done = true;
        return true;
    }

private:
    bool flush() {
        std::size_t done = 0;
        while (done < _used) {
            const ssize_t n = ::write(_fd, _buffer.get() + done, _used - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        _used = 0;
        return true;
    }

    std::unique_ptr<unsigned char[]> _buffer;
    std::size_t _used = 0;
    int _fd = -1;
    std::string _path;
    bool _done = false;
};

// dst = diff bytes plus the old bytes at oldPos where they lie inside the old file.
void addOld(unsigned char* __restrict dst, const unsigned char* __restrict diff, std::size_t n,
            const OldFile& old, int64_t oldPos) {
    const int64_t from = std::clamp<int64_t>(-oldPos, 0, static_cast<int64_t>(n));
    const int64_t to = std::clamp<int64_t>(old.size() - oldPos, from, static_cast<int64_t>(n));
    std::memcpy(dst, diff, static_cast<std::size_t>(from));
    if (to > from) {
        const unsigned char* __restrict src = old.data() + (oldPos + from);
        for (int64_t i = from; i < to; ++i) dst[i] = static_cast<unsigned char>(diff[i] + src[i - from]);
    }
    std::memcpy(dst + to, diff + to, n - static_cast<std::size_t>(to));
}

// Moves `count` bytes from the stream into the new file in pieces that fit both buffers;
// put(dst, src, n, done) writes one piece, done being the bytes of this run before it.
template <typename Put>
bool pump(BlockStream& from, NewFile& out, int64_t count, Put&& put) {
    for (int64_t done = 0; done < count;) {
        const unsigned char* bytes;
        std::size_t have, room;
        if (!from.peek(bytes, have)) return false;
        unsigned char* dst = out.space(room);
        if (!dst) return false;
        const std::size_t n = static_cast<std::size_t>(std::min<int64_t>(count - done, static_cast<int64_t>(std::min(have, room))));
        put(dst, bytes, n, done);
        from.consume(n);
        out.commit(n);
        done += static_cast<int64_t>(n);
    }
    return true;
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
    // A set sign bit is refused even with a zero magnitude ("-0"): no real patch writes one.
    for (int field = 1; field <= 3; ++field)
        if (header[field * 8 + 7] & 0x80) return -1;
    const int64_t controlLength = offtin(header + 8);
    const int64_t diffLength = offtin(header + 16);
    const int64_t newSize = offtin(header + 24);
    if (newSize > kMaxNewSize) return -1;

    BlockStream control, diff, extra;
    if (!control.open(patchPath, kHeaderSize) || !diff.open(patchPath, kHeaderSize + controlLength) ||
        !extra.open(patchPath, kHeaderSize + controlLength + diffLength))
        return -1;
    OldFile old;
    if (!old.open(oldPath)) return -1;
    NewFile out;
    if (!out.open(newPath)) return -1;

    int64_t newPos = 0;
    int64_t oldPos = 0;
    while (newPos < newSize) {
        unsigned char triple[24];
        if (!control.read(triple, sizeof triple)) return -1;
        const int64_t x = offtin(triple);
        const int64_t y = offtin(triple + 8);
        const int64_t z = offtin(triple + 16);
        if (x < 0 || y < 0 || x > newSize - newPos) return -1;

        const bool added = pump(diff, out, x, [&](unsigned char* dst, const unsigned char* bytes, std::size_t n, int64_t done) {
            addOld(dst, bytes, n, old, oldPos + done);
        });
        if (!added) return -1;
        newPos += x;

        if (y > newSize - newPos) return -1;
        const bool copied = pump(extra, out, y, [](unsigned char* dst, const unsigned char* bytes, std::size_t n, int64_t) {
            std::memcpy(dst, bytes, n);
        });
        if (!copied) return -1;
        newPos += y;

        oldPos += x + z;
        if (oldPos > kOldPositionLimit || oldPos < -kOldPositionLimit) return -1;
    }

    return out.finish() ? 0 : -1;
}

} // namespace zuvo
