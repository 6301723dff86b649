// Download throughput on loopback: a 100 MiB file fetched from the same local server by the
// engine's downloader and by the `curl` command, each into a file that does not exist yet,
// after the writes of earlier runs are settled. Runs alternate which side goes first; figures
// are medians of seven runs each.
// curl's own start (process, libraries, one request for an empty file) is timed apart and
// reported as `curl_start_ms`; it is taken off curl's time before the comparison.
// Ends with `ratio curl_download VALUE`: our time over curl's transfer time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "network/Downloader.h"
#include "scene/Director.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;
using engine::Director;
using engine::network::Downloader;
using engine::network::DownloadTask;

namespace {

constexpr std::size_t kFileSize = 100u * 1024 * 1024;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

std::uintmax_t sizeOf(const fs::path& p) {
    std::error_code ec;
    auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

void makeSource(const fs::path& path) {
    std::vector<char> block(1024 * 1024);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = char((i * 131 + 7) % 251);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < kFileSize; written += block.size())
        out.write(block.data(), std::streamsize(block.size()));
}

// Milliseconds, or -1 on failure.
// Deletes the previous output and writes back what earlier runs left dirty, so neither side
// pays for the other's writes.
void settle(const fs::path& target) {
    fs::remove(target);
    ::sync();
}

double downloadOurs(const std::string& url, const fs::path& target) {
    settle(target);
    const auto start = Clock::now();
    bool done = false, failed = false;
    {
        Downloader downloader;
        downloader.onFileTaskSuccess = [&](const DownloadTask&) { done = true; };
        downloader.onTaskError = [&](const DownloadTask&, int, int, const std::string&) { done = failed = true; };
        downloader.createDownloadFileTask(url, target.string(), "bench");
        // The GL thread's frame loop delivers the completion.
        const auto limit = Clock::now() + std::chrono::seconds(60);
        while (!done && Clock::now() < limit) {
            Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    const double ms = msSince(start);
    if (failed || !done || sizeOf(target) != kFileSize) return -1;
    return ms;
}

double downloadCurl(const std::string& url, const fs::path& target, std::uintmax_t expected) {
    settle(target);
    const std::string command = "curl -s -f -o '" + target.string() + "' '" + url + "'";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    const double ms = msSince(start);
    if (sizeOf(target) != expected) return -1;
    return ms;
}

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("zuvo-bench-download-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    makeSource(dir / "source.bin");
    { std::ofstream(dir / "empty.bin", std::ios::binary); }
    int status = 0;
    {
        zuvo_test::TestHttpServer server;
        server.on("GET", "/big.bin", zuvo_test::TestHttpServer::Reply::file((dir / "source.bin").string()));
        server.on("GET", "/empty.bin", zuvo_test::TestHttpServer::Reply::text(""));
        const std::string url = server.url("/big.bin");
        Director::getInstance();
        std::vector<double> ours, curl, start;
        // One untimed run each warms the page cache and the server.
        downloadOurs(url, dir / "ours.bin");
        downloadCurl(url, dir / "curl.bin", kFileSize);
        for (int i = 0; i < kRuns && status == 0; ++i) {
            // Alternate which side goes first, so neither always follows the other's writes.
            double a = 0, b = 0;
            if (i % 2) {
                b = downloadCurl(url, dir / "curl.bin", kFileSize);
                a = downloadOurs(url, dir / "ours.bin");
            } else {
                a = downloadOurs(url, dir / "ours.bin");
                b = downloadCurl(url, dir / "curl.bin", kFileSize);
            }
            const double c = downloadCurl(server.url("/empty.bin"), dir / "empty.out", 0);
            if (a < 0 || b < 0 || c < 0) {
                std::fprintf(stderr, "download failed (ours %.1f, curl %.1f, start %.1f)\n", a, b, c);
                status = 1;
                break;
            }
            std::printf("run %d: ours %.1f ms, curl %.1f ms, curl start %.1f ms\n", i + 1, a, b, c);
            ours.push_back(a);
            curl.push_back(b);
            start.push_back(c);
        }
        Director* d = Director::getInstance();
        d->end();
        d->purgeImmediately();
        if (status == 0) {
            const double o = median(ours), c = median(curl), s = median(start);
            std::printf("ours_ms %.1f\ncurl_ms %.1f\ncurl_start_ms %.1f\n", o, c, s);
            std::printf("ratio curl_download %.4f\n", o / std::max(1e-3, c - s));
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
