// Package pipeline against the standard tools, side by side in one run on the same files:
// the patcher against `bspatch`, unpacking against `unzip`, the package download against
// `curl` on loopback, the file digest against `md5sum`, and the whole download + digest +
// unpack against the three tools in a row.
//
// Every pair runs into fresh outputs (the previous output deleted and written back before
// the clock starts); `bspatch_existing` and `unzip_existing` run over the output of the
// previous run instead, as a patch update does. Runs alternate between the two sides, one
// untimed warm-up round first, and each side keeps the median of its timed runs. A tool's
// process start (the same tool on a trivial job) is measured apart, printed, and taken out
// of its time. Each pair prints "ratio NAME VALUE" (our median / the tool's, start removed).
// `patch_peak_mb` compares the peak resident memory of our patcher, run alone in a child
// process of this binary, with the tool's.
//
//   bench_respkg [--runs N]      N timed runs per side, at least 5 (default 5)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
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
using Clock = std::chrono::steady_clock;

constexpr const char* kPatchRunnerFlag = "--run-bspatch";
constexpr const char* kPeakFlag = "--peak";

std::string g_dir;  // temporary folder of this run, ends with "/"
std::string g_bspatchOld, g_bspatchPatch;
std::string g_unzipPackage;     // many small entries, unpacked by both sides from their own copy
std::string g_servedPackage;    // the 100 MB package served on loopback
std::string g_md5File;
zuvo_test::TestHttpServer* g_server = nullptr;
std::string g_packageHost, g_packageUrl, g_emptyUrl;
std::string g_tiny;             // small inputs that time a tool's process start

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

void removeAll(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Runs a program directly (no shell), its output discarded; true when it exits with 0.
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

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times fn in milliseconds; a negative value when it failed.
double timeMs(const std::function<bool()>& fn) {
    const auto start = Clock::now();
    const bool ok = fn();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return ok ? ms : -1;
}

struct ZipEntry {
    std::string name;
    std::string data;
};

bool makeZip(const std::string& path, int entries, const std::function<ZipEntry(int)>& entry) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (int i = 0; i < entries && ok; ++i) {
        const ZipEntry e = entry(i);
        zip_fileinfo info{};
        ok = zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1) == ZIP_OK &&
             zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK &&
             zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// ---- The download side of ours: the package downloader driven from this (GL) thread.

struct DownloadWatch {
    bool received = false, finished = false, failed = false;
    bool pending = false;  // a download was started and not yet waited for to the end
    engine::EventListenerCustom* listeners[3] = {};
    DownloadWatch() {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        listeners[0] = events->addCustomEventListener("kUpdateDownLoadProgress", [this](engine::EventCustom* e) {
            if (static_cast<engine::Float*>(e->getUserData())->getValue() >= 1.0f) received = true;
        });
        listeners[1] = events->addCustomEventListener("kDownLoadSuccess", [this](engine::EventCustom*) { finished = true; });
        listeners[2] = events->addCustomEventListener("kDownLoadResAndPatchError", [this](engine::EventCustom*) { failed = true; });
    }
    ~DownloadWatch() {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        for (auto* l : listeners) events->removeEventListener(l);
    }
    bool start(const std::string& localFile) {
        received = finished = failed = false;
        pending = true;
        return zuvo::ResDownLoadManager::getInstance()->GetHttpFile(g_packageHost, "/package.zip", localFile, false);
    }
    // Until the whole package is on disk (the last progress event), or with all set until it is installed.
    bool waitReceived() {
        engine::Director* director = engine::Director::getInstance();
        while (!received && !failed) director->mainLoop(0);
        return !failed;
    }
    bool waitInstalled() {
        if (!pending) return true;
        engine::Director* director = engine::Director::getInstance();
        while (!finished && !failed) director->mainLoop(0);
        while (zuvo::ResDownLoadManager::isDownloading()) director->mainLoop(0);
        pending = false;
        return !failed;
    }
};

DownloadWatch* g_watch = nullptr;

// ---- Pairs.

struct Side {
    std::function<void()> reset;  // untimed: brings the output to the state the run starts from
    std::function<bool()> run;
    std::function<void()> after = [] {};  // untimed: lets work the run left going end
};

struct Pair {
    std::string name;
    Side ours, tool;
    std::vector<std::string> toolStarts;  // the tools whose process start is taken out
    std::vector<double> oursMs = {}, toolMs = {};
};

std::map<std::string, double> g_startMs;  // median process start per tool

bool runPair(Pair& pair, int runs) {
    std::fprintf(stderr, "%s...\n", pair.name.c_str());
    for (int round = 0; round <= runs; ++round) {
        // Alternate which side goes first, so neither always follows the other's writes.
        Side* order[2] = {&pair.ours, &pair.tool};
        if (round % 2) std::swap(order[0], order[1]);
        for (Side* side : order) {
            side->reset();
            settle();
            const double ms = timeMs(side->run);
            side->after();
            if (ms < 0) {
                std::fprintf(stderr, "%s: the %s side failed\n", pair.name.c_str(), side == &pair.ours ? "our" : "tool");
                return false;
            }
            if (round == 0) continue;  // warm-up
            (side == &pair.ours ? pair.oursMs : pair.toolMs).push_back(ms);
        }
    }
    return true;
}

// ---- Process starts: each tool on a job too small to matter.

void measureStarts(int runs) {
    const std::string t = g_tiny;
    const std::vector<std::pair<std::string, std::vector<std::string>>> jobs = {
        {"bspatch", {"bspatch", t + "old", t + "new", t + "patch"}},
        {"unzip", {"unzip", "-qq", "-o", t + "tiny.zip", "-d", t + "out"}},
        {"curl", {"curl", "-s", "-f", "-o", t + "empty", g_emptyUrl}},
        {"md5sum", {"md5sum", t + "old"}},
    };
    for (const auto& [name, args] : jobs) {
        std::vector<double> ms;
        for (int i = 0; i <= runs; ++i) {
            const double one = timeMs([&args] { return runTool(args); });
            if (i > 0 && one >= 0) ms.push_back(one);
        }
        g_startMs[name] = median(ms);
    }
}

// ---- Peak memory of the patchers, each alone in a child process.

int runPatchChild(int argc, char** argv) {
    if (argc != 5) return 2;
    const char* args[] = {"bspatch", argv[2], argv[3], argv[4]};
    return zuvo::ResourcesManager::bspatch_main(4, args) == 0 ? 0 : 1;
}

// "--peak OUT PROGRAM ARGS...": runs the program and writes its peak resident set in
// kilobytes to OUT. The program is forked from this small process, not from the benchmark:
// a child's peak starts from the memory of the process it was forked from.
int runPeakChild(int argc, char** argv) {
    if (argc < 4) return 2;
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return 2;
    std::ofstream(argv[2]) << usage.ru_maxrss << "\n";
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

bool patchPeaks(double& oursMb, double& toolMb, double& idleMb) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string out = g_dir + "patched_peak.bin";
    const std::string report = g_dir + "peak.txt";
    auto peak = [&](std::vector<std::string> args, double& mb) {
        args.insert(args.begin(), {self, kPeakFlag, report});
        std::vector<double> all;
        for (int i = 0; i < 3; ++i) {
            removeAll(out);
            if (!runTool(args)) return false;
            long kb = 0;
            std::ifstream(report) >> kb;
            all.push_back(static_cast<double>(kb) / 1024.0);
        }
        mb = median(all);
        return true;
    };
    if (!peak({self, kPatchRunnerFlag, g_bspatchOld, out, g_bspatchPatch}, oursMb)) return false;
    if (!peak({"bspatch", g_bspatchOld, out, g_bspatchPatch}, toolMb)) return false;
    // Our runner's own footprint with next to nothing to patch, for reading the figure.
    const std::string t = g_tiny;
    return peak({self, kPatchRunnerFlag, t + "old", out, t + "patch"}, idleMb);
}

// ---- Files.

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

    // 2,000 half-compressible entries of 50 KB in 40 folders: about 50 MB of zip.
    std::fprintf(stderr, "making the packages...\n");
    g_unzipPackage = g_dir + "unzip.zip";
    if (!makeZip(g_unzipPackage, 2000, [](int i) {
            return ZipEntry{"assets/" + std::to_string(i % 40) + "/entry" + std::to_string(i) + ".bin",
                            randomBytes(50 * 1000, 1000 + i, 16)};
        }))
        return false;
    for (const char* side : {"unzip_ours", "unzip_tool", "unzipx_ours", "unzipx_tool"}) {
        fs::create_directories(g_dir + side);
        fs::copy_file(g_unzipPackage, g_dir + side + "/package.zip");
    }

    // About 100 MB of zip, like a book: pictures and sounds that do not compress, and text
    // that does, 1,000 of each in 50 page folders.
    fs::create_directories(g_dir + "served");
    g_servedPackage = g_dir + "served/package.zip";
    if (!makeZip(g_servedPackage, 2000, [](int i) {
            const std::string folder = "pages/" + std::to_string(i % 50) + "/";
            if (i % 2) return ZipEntry{folder + "text" + std::to_string(i) + ".json", randomBytes(96 * 1000, 3000 + i, 16)};
            return ZipEntry{folder + "picture" + std::to_string(i) + ".png", randomBytes(48 * 1000, 5000 + i)};
        }))
        return false;

    g_md5File = g_dir + "digest.bin";
    writeFile(g_md5File, randomBytes(200 * 1000 * 1000, 3));

    g_tiny = g_dir + "tiny/";
    fs::create_directories(g_tiny);
    writeFile(g_tiny + "old", "tiny old");
    writeFile(g_tiny + "new", "tiny new");
    if (!runTool({"bsdiff", g_tiny + "old", g_tiny + "new", g_tiny + "patch"})) return false;
    if (!makeZip(g_tiny + "tiny.zip", 1, [](int) { return ZipEntry{"a.txt", "a"}; })) return false;

    g_server = new zuvo_test::TestHttpServer();
    g_server->on("GET", "/package.zip", zuvo_test::TestHttpServer::Reply::file(g_servedPackage));
    g_server->on("GET", "/empty", zuvo_test::TestHttpServer::Reply::text(""));
    g_packageHost = "127.0.0.1:" + std::to_string(g_server->port());
    g_packageUrl = g_server->url("/package.zip");
    g_emptyUrl = g_server->url("/empty");

    engine::FileUtils::getInstance()->setWritablePath(g_dir + "writable/");
    engine::Director::getInstance();
    g_watch = new DownloadWatch();
    return true;
}

std::vector<Pair> makePairs() {
    std::vector<Pair> pairs;
    const std::string d = g_dir;

    auto bspatchOurs = [](const std::string& out) {
        return [out] {
            const char* argv[] = {"bspatch", g_bspatchOld.c_str(), out.c_str(), g_bspatchPatch.c_str()};
            return zuvo::ResourcesManager::bspatch_main(4, argv) == 0;
        };
    };
    auto bspatchTool = [](const std::string& out) {
        return [out] { return runTool({"bspatch", g_bspatchOld, out, g_bspatchPatch}); };
    };
    pairs.push_back({"bspatch",
                     {[d] { removeAll(d + "patched_ours.bin"); }, bspatchOurs(d + "patched_ours.bin")},
                     {[d] { removeAll(d + "patched_tool.bin"); }, bspatchTool(d + "patched_tool.bin")},
                     {"bspatch"}});
    // Over the output of the previous run (the warm-up makes the first one).
    pairs.push_back({"bspatch_existing",
                     {[] {}, bspatchOurs(d + "patchedx_ours.bin")},
                     {[] {}, bspatchTool(d + "patchedx_tool.bin")},
                     {"bspatch"}});

    auto unzipOurs = [](const std::string& folder) {
        return [folder] { return zuvo::CommonFunction::unCompress((folder + "/package.zip").c_str(), ""); };
    };
    auto unzipTool = [](const std::string& folder) {
        return [folder] { return runTool({"unzip", "-qq", "-o", folder + "/package.zip", "-d", folder}); };
    };
    pairs.push_back({"unzip",
                     {[d] { removeAll(d + "unzip_ours/assets"); }, unzipOurs(d + "unzip_ours")},
                     {[d] { removeAll(d + "unzip_tool/assets"); }, unzipTool(d + "unzip_tool")},
                     {"unzip"}});
    pairs.push_back({"unzip_existing",
                     {[] {}, unzipOurs(d + "unzipx_ours")},
                     {[] {}, unzipTool(d + "unzipx_tool")},
                     {"unzip"}});

    // From the request until the whole package is on disk; the unpacking our downloader
    // goes on with is not timed.
    pairs.push_back({"curl_package",
                     {[d] { removeAll(d + "download_ours"); },
                      [d] { return g_watch->start(d + "download_ours/package.zip") && g_watch->waitReceived(); },
                      [] { g_watch->waitInstalled(); }},
                     {[d] { removeAll(d + "download_tool"); fs::create_directories(d + "download_tool"); },
                      [d] { return runTool({"curl", "-s", "-f", "-o", d + "download_tool/package.zip", g_packageUrl}); }},
                     {"curl"}});

    pairs.push_back({"md5sum",
                     {[] {}, [] { return zuvo::CommonFunction::MD5File(g_md5File).size() == 32; }},
                     {[] {}, [] { return runTool({"md5sum", g_md5File}); }},
                     {"md5sum"}});

    // As users meet it: download, digest, unpack into a fresh folder. Our downloader unpacks
    // as soon as the package is on disk and deletes it, so our digest is taken of the served
    // bytes (the same, and as warm in the page cache as the tool's fresh download).
    pairs.push_back({"pipeline",
                     {[d] { removeAll(d + "pipeline_ours"); },
                      [] {
                          if (!g_watch->start(g_dir + "pipeline_ours/package.zip") || !g_watch->waitInstalled()) return false;
                          return zuvo::CommonFunction::MD5File(g_servedPackage).size() == 32;
                      }},
                     {[d] { removeAll(d + "pipeline_tool"); fs::create_directories(d + "pipeline_tool"); },
                      [d] {
                          const std::string zip = d + "pipeline_tool/package.zip";
                          return runTool({"curl", "-s", "-f", "-o", zip, g_packageUrl}) && runTool({"md5sum", zip}) &&
                                 runTool({"unzip", "-qq", "-o", zip, "-d", d + "pipeline_tool"});
                      }},
                     {"curl", "md5sum", "unzip"}});
    return pairs;
}

void cleanUp() {
    delete g_watch;
    g_watch = nullptr;
    zuvo::ResDownLoadManager::purgeInstance();
    delete g_server;
    if (engine::Director::exists()) {
        engine::Director::getInstance()->end();
        engine::Director::getInstance()->purgeImmediately();
    }
    engine::AutoreleasePool::getInstance()->clear();
    removeAll(g_dir);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], kPatchRunnerFlag) == 0) return runPatchChild(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], kPeakFlag) == 0) return runPeakChild(argc, argv);

    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(5, std::atoi(argv[++i]));
    }
    if (!prepare()) {
        std::fprintf(stderr, "could not prepare the benchmark files\n");
        cleanUp();
        return 1;
    }
    measureStarts(runs);

    std::vector<Pair> pairs = makePairs();
    int status = 0;
    std::printf("%-18s %12s %12s %12s\n", "pair", "ours_ms", "tool_ms", "tool_start");
    std::vector<std::string> ratios;
    for (Pair& pair : pairs) {
        if (!runPair(pair, runs)) {
            ratios.push_back("ratio " + pair.name + " n/a");
            status = 1;
            continue;
        }
        double start = 0;
        for (const auto& tool : pair.toolStarts) start += g_startMs[tool];
        const double ours = median(pair.oursMs), tool = median(pair.toolMs);
        const double toolWork = tool - start;
        std::printf("%-18s %12.1f %12.1f %12.1f\n", pair.name.c_str(), ours, tool, start);
        char line[128];
        if (toolWork <= 0) {
            std::snprintf(line, sizeof line, "ratio %s n/a", pair.name.c_str());
            status = 1;
        } else {
            std::snprintf(line, sizeof line, "ratio %s %.3f", pair.name.c_str(), ours / toolWork);
        }
        ratios.push_back(line);
    }
    for (const auto& [tool, ms] : g_startMs) std::printf("start %s %.1f ms\n", tool.c_str(), ms);

    double oursMb = 0, toolMb = 0, idleMb = 0;
    if (patchPeaks(oursMb, toolMb, idleMb) && toolMb > 0) {
        std::printf("patch_peak_mb ours %.1f tool %.1f (ours with a tiny patch: %.1f)\n", oursMb, toolMb, idleMb);
        char line[128];
        std::snprintf(line, sizeof line, "ratio patch_peak_mb %.3f", oursMb / toolMb);
        ratios.push_back(line);
    } else {
        ratios.push_back("ratio patch_peak_mb n/a");
        status = 1;
    }
    for (const auto& line : ratios) std::printf("%s\n", line.c_str());

    cleanUp();
    return status;
}
