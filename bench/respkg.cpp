// Package pipeline against the standard tools, side by side in one run on the same files:
// the patcher against `bspatch`, unpacking against `unzip -o`, the package download against
// `curl` on loopback and the file digest against `md5sum`. Each pair prints
// "ratio NAME VALUE" (our wall time / the tool's).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "App/CommonFunction.h"
#include "Game/ResourcesManager.h"
#include "Network/ResDownLoadManager.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "support/TestHttpServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string g_dir;  // temporary folder of this run, ends with "/"
std::string g_bspatchOld, g_bspatchPatch;
std::string g_zipOurs, g_zipTool;
std::string g_md5File;
zuvo_test::TestHttpServer* g_server = nullptr;
std::string g_packageHost;

std::string randomBytes(std::size_t n, unsigned seed, unsigned alphabet = 256) {
    std::mt19937_64 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() % alphabet);
    return s;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs a tool directly (no shell), its output discarded; true when it exits with 0.
bool runTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes back what earlier steps left dirty, so neither side pays for the other's writes.
void settle() { ::sync(); }

bool makeZip(const std::string& path, int entries, std::size_t entrySize) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (int i = 0; i < entries && ok; ++i) {
        // Half-compressible data, so inflating has real work to do.
        const std::string data = randomBytes(entrySize, 1000 + i, 16);
        const std::string name = "assets/" + std::to_string(i % 40) + "/entry" + std::to_string(i) + ".bin";
        zip_fileinfo info{};
        ok = zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) == ZIP_OK &&
             zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
             zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

bool prepare() {
    char pattern[] = "/tmp/zuvo-bench-respkg-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    g_dir = std::string(pattern) + "/";

    // Two 20 MB files: scattered edits, an inserted block and a removed one.
    std::string old = randomBytes(20 * 1000 * 1000, 1);
    std::string next = old;
    for (std::size_t i = 0; i < next.size(); i += 4096) next[i] = static_cast<char>(next[i] ^ 0x5A);
    next = next.substr(0, 8000000) + randomBytes(400000, 2) + next.substr(8000000, 6000000) + next.substr(14300000);
    g_bspatchOld = g_dir + "old.bin";
    g_bspatchPatch = g_dir + "patch.bin";
    writeFile(g_bspatchOld, old);
    writeFile(g_dir + "new.bin", next);
    std::fprintf(stderr, "making the patch with bsdiff...\n");
    if (!runTool({"bsdiff", g_bspatchOld, g_dir + "new.bin", g_bspatchPatch})) return false;

    // 2,000 entries of 50 KB that compress to about 50 MB; one copy per side, each unpacked beside itself.
    fs::create_directories(g_dir + "unzip_ours");
    fs::create_directories(g_dir + "unzip_tool");
    g_zipOurs = g_dir + "unzip_ours/package.zip";
    g_zipTool = g_dir + "unzip_tool/package.zip";
    if (!makeZip(g_zipOurs, 2000, 50 * 1000)) return false;
    fs::copy_file(g_zipOurs, g_zipTool, fs::copy_options::overwrite_existing);

    g_md5File = g_dir + "digest.bin";
    writeFile(g_md5File, randomBytes(200 * 1000 * 1000, 3));

    // A 64 MB package with one stored entry, served from loopback.
    fs::create_directories(g_dir + "served");
    {
        zipFile zf = zipOpen64((g_dir + "served/package.zip").c_str(), APPEND_STATUS_CREATE);
        const std::string data = randomBytes(64 * 1000 * 1000, 4);
        zip_fileinfo info{};
        if (!zf || zipOpenNewFileInZip64(zf, "big.bin", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1) != ZIP_OK ||
            zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK ||
            zipCloseFileInZip(zf) != ZIP_OK || zipClose(zf, nullptr) != ZIP_OK)
            return false;
    }
    g_server = new zuvo_test::TestHttpServer();
    g_server->on("GET", "/package.zip", zuvo_test::TestHttpServer::Reply::file(g_dir + "served/package.zip"));
    g_packageHost = "127.0.0.1:" + std::to_string(g_server->port());
    fs::create_directories(g_dir + "download_ours");
    fs::create_directories(g_dir + "download_tool");

    engine::FileUtils::getInstance()->setWritablePath(g_dir + "writable/");
    engine::Director::getInstance();
    return true;
}

void BM_bspatch_ours(benchmark::State& state) {
    settle();
    const std::string out = g_dir + "patched_ours.bin";
    const char* argv[] = {"bspatch", g_bspatchOld.c_str(), out.c_str(), g_bspatchPatch.c_str()};
    for (auto _ : state) {
        if (zuvo::ResourcesManager::bspatch_main(4, argv) != 0) state.SkipWithError("bspatch_main failed");
    }
}

void BM_bspatch_tool(benchmark::State& state) {
    settle();
    const std::string out = g_dir + "patched_tool.bin";
    for (auto _ : state) {
        if (!runTool({"bspatch", g_bspatchOld, out, g_bspatchPatch})) state.SkipWithError("bspatch failed");
    }
}

void BM_unzip_ours(benchmark::State& state) {
    settle();
    for (auto _ : state) {
        if (!zuvo::CommonFunction::unCompress(g_zipOurs.c_str(), "")) state.SkipWithError("unCompress failed");
    }
}

void BM_unzip_tool(benchmark::State& state) {
    settle();
    for (auto _ : state) {
        if (!runTool({"unzip", "-o", g_zipTool, "-d", g_dir + "unzip_tool"})) state.SkipWithError("unzip failed");
    }
}

// From the request until the whole package is on disk (the last progress event); the
// unpacking that follows is not timed.
void BM_curl_package_ours(benchmark::State& state) {
    settle();
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    bool received = false, finished = false, failed = false;
    auto* onProgress = events->addCustomEventListener("kUpdateDownLoadProgress", [&received](engine::EventCustom* e) {
        if (static_cast<engine::Float*>(e->getUserData())->getValue() >= 1.0f) received = true;
    });
    auto* onSuccess = events->addCustomEventListener("kDownLoadSuccess", [&finished](engine::EventCustom*) { finished = true; });
    auto* onError = events->addCustomEventListener("kDownLoadResAndPatchError", [&failed](engine::EventCustom*) { failed = true; });
    const std::string local = g_dir + "download_ours/package.zip";
    for (auto _ : state) {
        received = finished = failed = false;
        zuvo::ResDownLoadManager::getInstance()->GetHttpFile(g_packageHost, "/package.zip", local, false);
        while (!received && !failed) director->mainLoop(0);
        state.PauseTiming();
        while (!finished && !failed) director->mainLoop(0);
        if (failed) state.SkipWithError("download failed");
        std::remove((g_dir + "download_ours/big.bin").c_str());
        state.ResumeTiming();
    }
    events->removeEventListener(onProgress);
    events->removeEventListener(onSuccess);
    events->removeEventListener(onError);
}

void BM_curl_package_tool(benchmark::State& state) {
    settle();
    const std::string url = "http://" + g_packageHost + "/package.zip";
    const std::string out = g_dir + "download_tool/package.zip";
    for (auto _ : state) {
        if (!runTool({"curl", "-s", "-f", "-o", out, url})) state.SkipWithError("curl failed");
    }
}

void BM_md5sum_ours(benchmark::State& state) {
    settle();
    for (auto _ : state) {
        if (zuvo::CommonFunction::MD5File(g_md5File).size() != 32) state.SkipWithError("MD5File failed");
    }
}

void BM_md5sum_tool(benchmark::State& state) {
    settle();
    for (auto _ : state) {
        if (!runTool({"md5sum", g_md5File})) state.SkipWithError("md5sum failed");
    }
}

// Keeps each run's wall time per iteration, in order to print the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // No colour codes: the ratio lines that follow must start their line.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "could not prepare the benchmark files\n");
        return 1;
    }
    const char* names[] = {"bspatch", "unzip", "curl", "md5sum"};
    void (*ours[])(benchmark::State&) = {BM_bspatch_ours, BM_unzip_ours, BM_curl_package_ours, BM_md5sum_ours};
    void (*tools[])(benchmark::State&) = {BM_bspatch_tool, BM_unzip_tool, BM_curl_package_tool, BM_md5sum_tool};
    for (int i = 0; i < 4; ++i) {
        benchmark::RegisterBenchmark((std::string(names[i]) + "_ours").c_str(), ours[i])
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
        benchmark::RegisterBenchmark((std::string(names[i]) + "_tool").c_str(), tools[i])
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    int status = 0;
    for (const char* name : names) {
        const auto a = reporter.times.find(std::string(name) + "_ours");
        const auto b = reporter.times.find(std::string(name) + "_tool");
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
            std::printf("ratio %s n/a\n", name);
            status = 1;
            continue;
        }
        std::printf("ratio %s %.3f\n", name, a->second / b->second);
    }

    zuvo::ResDownLoadManager::purgeInstance();
    delete g_server;
    if (engine::Director::exists()) {
        engine::Director::getInstance()->end();
        engine::Director::getInstance()->purgeImmediately();
    }
    engine::AutoreleasePool::getInstance()->clear();
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    benchmark::Shutdown();
    return status;
}
