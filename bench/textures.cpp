// Decode time and memory of 100 cached 1024 x 1024 pictures. Each file is decoded once by the
// texture cache; later loads and every sprite of the same file share that texture. Ends with
// `decode_ms_per_picture VALUE`, `texture_mb VALUE` (memory held by the 100 textures) and
// `ratio decode VALUE`: one picture loaded through the texture cache (file read, decode,
// texture) over plain libpng on the same file (one read, then decoded into RGBA rows), alternating, medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <png.h>
#include <unistd.h>

#include "base/Ref.h"
#include "visual/Sprite.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

using namespace engine;

namespace {

// Besides sizing the set, this is the divisor of the per-picture time and the texture count that
// the warm benchmark insists on.
constexpr int kPictures = 100;
constexpr int kSide = 1024;

// Filled once by makePictures and read by the benchmarks and closing measurements alike. The paths
// double as cache keys, as in decodeRatio.
std::string g_folder;
std::vector<std::string> g_files;
double g_decodeMs = 0;
// Set by the cold benchmark and again by measureOnce. As measureOnce runs later, its value is the
// one main prints.
std::size_t g_bytes = 0;

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png)));
}
// Has nothing to do, because the fclose at the end of writePicture flushes the stream.
void pngFlush(png_structp) {}

// A picture with smooth and noisy parts so that it compresses like artwork, not like a blank.
bool writePicture(const std::string& path, int seed) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_set_write_fn(png, f, pngWrite, pngFlush);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(kSide * 4);
    // Each seed starts its own noise sequence, so the files differ while every run produces the
    // same pictures. The unsigned arithmetic wraps by definition.
    unsigned noise = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 1103515245u + 12345u;
            png_byte* p = &row[static_cast<std::size_t>(x) * 4];
            // The cast keeps the low byte, so the ramp shifts with the seed and wraps: x = 1023
            // with seed 99 gives 255 + 99 = 354, stored as 98.
            p[0] = static_cast<png_byte>(x / 4 + seed);
            p[1] = static_cast<png_byte>(y / 4);
            // Takes the top byte of the generator because its low bits repeat after short periods.
            // The right half stays at a constant 128.
            p[2] = static_cast<png_byte>((x < kSide / 2) ? (noise >> 24) : 128);
            // The remainder runs from 0 to 254, so alpha varies along the diagonals and no pixel
            // is fully opaque.
            p[3] = static_cast<png_byte>((x + y) % 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// A second call returns at once, so each user can call this first whatever benchmarks were
// selected. The process id in the folder name keeps simultaneous runs apart.
void makePictures() {
    if (!g_files.empty()) return;
    g_folder = (std::filesystem::temp_directory_path() / ("zuvo-bench-textures-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_folder);
    for (int i = 0; i < kPictures; ++i) {
        std::string path = g_folder + "/picture_" + std::to_string(i) + ".png";
        if (!writePicture(path, i)) std::abort();
        g_files.push_back(path);
    }
}

// A cold cache decodes every picture once.
void BM_DecodeHundredPictures(benchmark::State& state) {
    makePictures();
    for (auto _ : state) {
        state.PauseTiming();
        // Dropping the cache is untimed, but creating the new one and filling it falls inside the
        // measurement. Without this step, iterations after the first would find the pictures
        // already cached.
        TextureCache::destroyInstance();
        state.ResumeTiming();
        TextureCache* cache = TextureCache::getInstance();
        for (const auto& f : g_files) benchmark::DoNotOptimize(cache->addImage(f));
    }
    TextureCache* cache = TextureCache::getInstance();
    // The totals have to be read before destroyInstance below discards the cache.
    g_bytes = cache->getTotalBytes();
    state.counters["textures"] = static_cast<double>(cache->getTextureCount());
    state.counters["texture_MB"] = static_cast<double>(g_bytes) / (1024.0 * 1024.0);
    // The flags multiply by the iteration count, divide by the measured time and invert the
    // result. Three iterations in 6 s give 100 * 3 / 6 = 50 pictures per second, reported as 0.02
    // s per picture.
    state.counters["s_per_picture"] =
        benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    TextureCache::destroyInstance();
}

// A warm cache: loading the same 100 files again and making 10 sprites of each decodes nothing
// and adds no pixel memory.
void BM_LoadCachedAndShare(benchmark::State& state) {
    makePictures();
    TextureCache* cache = TextureCache::getInstance();
    // Warms the cache before the timed loop, so the byte total taken next is the baseline for the
    // check after it.
    for (const auto& f : g_files) cache->addImage(f);
    const std::size_t before = cache->getTotalBytes();
    for (auto _ : state) {
        for (const auto& f : g_files) {
            for (int k = 0; k < 10; ++k) benchmark::DoNotOptimize(Sprite::create(f));
        }
        state.PauseTiming();
        // Clearing the pool is kept out of the timing and done every iteration, so the pool does
        // not carry one round's 1,000 sprites into the next.
        AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
    // The count must be exactly 100, so this also fails if the cache holds a texture from
    // elsewhere.
    if (cache->getTotalBytes() != before || cache->getTextureCount() != static_cast<std::size_t>(kPictures))
        state.SkipWithError("a cached picture was decoded again");
    state.counters["added_MB"] = static_cast<double>(cache->getTotalBytes() - before) / (1024.0 * 1024.0);
    TextureCache::destroyInstance();
}

// Wall time of one cold load of all pictures, for the closing line.
void measureOnce() {
    // Starts from an empty cache whatever ran before, and the drop at the end leaves decodeRatio a
    // cold one too. g_files must already be filled.
    TextureCache::destroyInstance();
    auto start = std::chrono::steady_clock::now();
    TextureCache* cache = TextureCache::getInstance();
    for (const auto& f : g_files) cache->addImage(f);
    auto end = std::chrono::steady_clock::now();
    g_decodeMs = std::chrono::duration<double, std::milli>(end - start).count() / kPictures;
    g_bytes = cache->getTotalBytes();
    TextureCache::destroyInstance();
}

// The peer: the file read in one go, then decoded by libpng into RGBA8 rows, as a program
// without an engine would.
struct MemorySource {
    const png_byte* data;
    std::size_t length, offset;
};

void memoryRead(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp point in plainLibpng, so the copy below
    // never runs past the buffer.
    if (src->offset + count > src->length) png_error(png, "truncated");
    std::memcpy(out, src->data + src->offset, count);
    src->offset += count;
}

bool plainLibpng(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<png_byte> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    // An empty file or a failed ftell leaves size at 0 or below, which skips fread and makes the
    // function return false.
    const bool read = size > 0 && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!read) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_bytep pixels = nullptr;
    std::vector<png_bytep> rows;
    MemorySource src{bytes.data(), bytes.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(pixels);
        return false;
    }
    png_set_read_fn(png, &src, memoryRead);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Together these four settings bring palette, grey, 16-bit and alpha-less input to four 8-bit
    // channels, which the w * 4 row stride relies on. The pictures written here already have that
    // layout.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // Widening to size_t first keeps the product out of 32-bit arithmetic. A 1024 x 1024 picture
    // takes 4,194,304 bytes, and row 2 starts at byte 8,192.
    pixels = static_cast<png_bytep>(std::malloc(static_cast<std::size_t>(w) * h * 4));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels[0]);
    std::free(pixels);
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // With an even count this picks the upper of the two middle values: for the 100 samples of
    // decodeRatio, the 51st smallest.
    return v.empty() ? -1 : v[v.size() / 2];
}

// Our load over libpng's, picture by picture, alternating; -1 when a load fails.
double decodeRatio() {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 5, kSample = 20;
    std::vector<double> ours, peer;
    TextureCache* cache = TextureCache::getInstance();
    for (int r = 0; r < kRounds; ++r) {
        for (int i = 0; i < kSample; ++i) {
            const std::string& f = g_files[static_cast<std::size_t>(i)];
            auto start = Clock::now();
            if (!cache->addImage(f)) return -1;
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // Removing the texture makes the next round decode this file again instead of timing a
            // lookup. It sits between the two timed spans, so neither side pays for it.
            cache->removeTextureForKey(f);
            start = Clock::now();
            if (!plainLibpng(f)) return -1;
            peer.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    TextureCache::destroyInstance();
    std::printf("decode_ours_ms %.3f\ndecode_libpng_ms %.3f\n", median(ours), median(peer));
    // Below 1 means the cache's load was faster than plain libpng.
    return median(ours) / median(peer);
}

} // namespace

BENCHMARK(BM_DecodeHundredPictures)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadCachedAndShare)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter may have skipped both benchmarks, and the closing figures need the files
    // regardless.
    makePictures();
    measureOnce();
    std::printf("decode_ms_per_picture %.3f\n", g_decodeMs);
    std::printf("texture_mb %.1f\n", static_cast<double>(g_bytes) / (1024.0 * 1024.0));
    const double ratio = decodeRatio();
    if (ratio > 0) std::printf("ratio decode %.4f\n", ratio);
    std::error_code ec;
    // Comes after decodeRatio, which still reads the files. The error_code overload reports
    // failure without throwing, so a failed removal does not change the exit status.
    std::filesystem::remove_all(g_folder, ec); // some 90 MB of pictures
    return ratio > 0 ? 0 : 1;
}
