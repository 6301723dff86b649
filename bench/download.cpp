// Download throughput on loopback: a 100 MB file fetched from the same local server by the
// engine's downloader and by the `curl` command. Ends with `ratio curl VALUE`: our best time
// divided by curl's best (below 1.11 means at least 90 % of curl's rate). Best times, since
// other load on the machine only ever adds time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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

fs::path g_dir;
std::string g_url;
double g_bestOurs = -1, g_bestCurl = -1;

using Clock = std::chrono::steady_clock;

void keepBest(double* best, Clock::time_point start, benchmark::State& state) {
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (*best < 0 || seconds < *best) *best = seconds;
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

void BM_Downloader(benchmark::State& state) {
    const fs::path target = g_dir / "ours.bin";
    for (auto _ : state) {
        fs::remove(target);
        const auto start = Clock::now();
        bool done = false, failed = false;
        Downloader downloader;
        downloader.onFileTaskSuccess = [&](const DownloadTask&) { done = true; };
        downloader.onTaskError = [&](const DownloadTask&, int, int, const std::string&) { done = failed = true; };
        downloader.createDownloadFileTask(g_url, target.string(), "bench");
        // The GL thread's frame loop delivers the completion.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done && std::chrono::steady_clock::now() < limit) {
            Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (failed || !done || sizeOf(target) != kFileSize) {
            state.SkipWithError("downloader failed");
            break;
        }
        keepBest(&g_bestOurs, start, state);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_Downloader)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CurlCommand(benchmark::State& state) {
    const fs::path target = g_dir / "curl.bin";
    const std::string command = "curl -s -f -o '" + target.string() + "' '" + g_url + "'";
    for (auto _ : state) {
        fs::remove(target);
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0 || sizeOf(target) != kFileSize) {
            state.SkipWithError("curl failed");
            break;
        }
        keepBest(&g_bestCurl, start, state);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_CurlCommand)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_dir = fs::temp_directory_path() / ("zuvo-bench-download-" + std::to_string(::getpid()));
    fs::create_directories(g_dir);
    makeSource(g_dir / "source.bin");
    int status = 0;
    {
        zuvo_test::TestHttpServer server;
        server.on("GET", "/big.bin", zuvo_test::TestHttpServer::Reply::file((g_dir / "source.bin").string()));
        g_url = server.url("/big.bin");
        Director::getInstance();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        Director* d = Director::getInstance();
        d->end();
        d->purgeImmediately();
        if (g_bestOurs > 0 && g_bestCurl > 0)
            std::printf("ratio curl %.4f\n", g_bestOurs / g_bestCurl);
        else
            status = 1;
    }
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    return status;
}
