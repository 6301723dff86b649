/*
 * Runs ResourcesManager::bspatch_main on valid, damaged and contradictory BSDIFF40 patches and
 * checks its result, the bytes it writes and that failed runs leave no new file. A test puts an
 * old file and a patch at fixed names in a temporary folder, calls apply() and reads the new file
 * back. Patches come from the bsdiff tool where a real one is wanted, and are built by hand where
 * single numbers matter. The memory and short-write tests work through Linux process limits and
 * /proc, and must not let a lowered limit reach later tests.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game/ResourcesManager.h"
#include "RespkgTestUtil.h"

using namespace zuvo;
using namespace respkg;

namespace {

// The folder is new for each test but shared by the cases of a loop, so the loops delete the new
// file before each run.
class Bspatch : public ::testing::Test {
protected:
    std::string oldPath() const { return dir.file("old.bin"); }
    std::string newPath() const { return dir.file("new.bin"); }
    std::string patchPath() const { return dir.file("patch.bin"); }

    int apply() const {
        // The paths are returned by value. These locals keep the strings alive while argv points
        // into them.
        const std::string o = oldPath(), n = newPath(), p = patchPath();
        const char* argv[] = {"bspatch", o.c_str(), n.c_str(), p.c_str()};
        // The count includes the program name, as on a command line: name, old file, new file,
        // patch.
        return ResourcesManager::bspatch_main(4, argv);
    }
    // A patch made by Debian's bsdiff between the two contents.
    void diffWithTool(const std::string& from, const std::string& to) {
        writeFile(oldPath(), from);
        // The wanted content gets its own name and never lies at newPath(), where it could pass
        // for the patcher's output.
        const std::string target = dir.file("target.bin");
        writeFile(target, to);
        ASSERT_TRUE(run("bsdiff '" + oldPath() + "' '" + target + "' '" + patchPath() + "'"));
    }

    TempDir dir;
};

std::string mutated(std::string s, unsigned seed) {
    std::mt19937 gen(seed);
    // Changes one byte in 997 and keeps the length: for 300 KiB that is 309 places. A random value
    // of 0 leaves its byte as it was. The fixed seed gives the same data on every run.
    for (std::size_t i = 0; i < s.size(); i += 997) s[i] = static_cast<char>(s[i] ^ (gen() & 0xFF));
    return s;
}

// A bzip2 stream of `size` zero bytes, compressed piece by piece.
std::string bzipZeros(std::size_t size) {
    // Zeroed fields make libbz2 use its default allocator, and avail_in = 0 makes the loop load
    // its first piece.
    bz_stream strm{};
    if (BZ2_bzCompressInit(&strm, 9, 0, 0) != BZ_OK) return {};
    std::vector<char> zeros(1 << 20, '\0');
    std::string out;
    std::vector<char> buffer(1 << 16);
    std::size_t left = size;
    int status = BZ_RUN_OK;
    for (;;) {
        // New input is loaded only once the last piece is used up, as one call may fill the output
        // buffer before it has read everything.
        if (strm.avail_in == 0 && left > 0) {
            const std::size_t n = std::min(left, zeros.size());
            strm.next_in = zeros.data();
            strm.avail_in = static_cast<unsigned>(n);
            left -= n;
        }
        strm.next_out = buffer.data();
        strm.avail_out = static_cast<unsigned>(buffer.size());
        // BZ_FINISH is passed only when nothing is left to load or read. For 96 MiB that means 96
        // pieces of 1 MiB with BZ_RUN, then BZ_FINISH until the stream ends.
        status = BZ2_bzCompress(&strm, left == 0 && strm.avail_in == 0 ? BZ_FINISH : BZ_RUN);
        out.append(buffer.data(), buffer.size() - strm.avail_out);
        // Errors of libbz2 are negative, and its other results here mean that there is more to do.
        if (status == BZ_STREAM_END || status < 0) break;
    }
    BZ2_bzCompressEnd(&strm);
    return status == BZ_STREAM_END ? out : std::string();
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when absent.
long statusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The compared length includes the colon, so a key cannot match a longer name that starts
        // with it.
        if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
        std::istringstream value(line.substr(key.size() + 1));
        long kb = -1;
        value >> kb;
        return kb;
    }
    return -1;
}

// Starts the peak resident size over from the current one.
bool resetPeakMemory() {
    // On Linux, writing 5 here sets VmHWM back to the current resident size.
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    // The write must happen now: a refusal by the kernel then shows in the stream's state and in
    // the result.
    out.flush();
    return static_cast<bool>(out);
}

TEST(Offtin, SignAndMagnitudeOfTheLowFourBytes) {
    // The value is little-endian: 78 56 34 12 gives 0x12345678, and the top bit of byte 7 makes it
    // negative. Four FF bytes must give 4294967295, so the sum needs more than 32 signed bits.
    struct Case {
        std::vector<unsigned char> bytes;
        int64_t value;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{1, 0, 0, 0, 0, 0, 0, 0}, 1},
        {{0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}, 0x12345678},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, 0xFFFFFFFFLL},
        {{5, 0, 0, 0, 0, 0, 0, 0x80}, -5},
        // Bytes 4 to 6 and the low bits of byte 7 do not count.
        {{7, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0x7F}, 7},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF}, -0xFFFFFFFFLL},
    };
    for (const auto& c : cases) EXPECT_EQ(ResourcesManager::offtin(c.bytes.data()), c.value) << c.value;
}

TEST_F(Bspatch, PatchFromTheRealToolGivesTheSameBytes) {
    const std::string base = randomBytes(300 * 1024, 1);
    struct Case {
        const char* name;
        std::string from, to;
    } cases[] = {
        {"scattered changes", base, mutated(base, 2)},
        {"grown with new bytes", base, base.substr(0, 100000) + randomBytes(50000, 3) + base.substr(100000)},
        {"shrunk", base, base.substr(50000, 120000)},
        {"from a one-byte file", "x", randomBytes(4096, 4)},
        {"to a one-byte file", base.substr(0, 5000), "y"},
        {"identical", base, base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        diffWithTool(c.from, c.to);
        // Without this, a run that returned 0 but wrote nothing could pass on the file of the case
        // before.
        std::remove(newPath().c_str());
        ASSERT_EQ(apply(), 0);
        // Compared inside EXPECT_TRUE so that a failure does not print hundreds of kilobytes of
        // binary data.
        EXPECT_TRUE(readFile(newPath()) == c.to);
    }
}

TEST_F(Bspatch, MalformedPatchesFailAndWriteNothing) {
    const std::string from = randomBytes(64 * 1024, 5);
    diffWithTool(from, mutated(from, 6));
    const std::string good = readFile(patchPath());
    // The cases below cut the patch at byte 40 and change the byte at that index.
    ASSERT_GT(good.size(), 40u);

    // The header has 32 bytes: the magic at 0, the control length at 8, the difference length at
    // 16 and the new size at 24. The control block follows at 32.
    const auto controlLength = static_cast<std::size_t>(ResourcesManager::offtin(
        reinterpret_cast<const unsigned char*>(good.data()) + 8));
    const auto diffLength = static_cast<std::size_t>(ResourcesManager::offtin(
        reinterpret_cast<const unsigned char*>(good.data()) + 16));
    ASSERT_GT(diffLength, 20u);
    // Bytes 15, 23 and 31 are the top bytes of the three numbers, so 0x80 there sets the sign.
    // Byte 11 is the fourth of the control length: 0x7F there claims more than 2,000,000,000
    // bytes.
    auto withByte = [&good](std::size_t at, unsigned char value) {
        std::string p = good;
        p[at] = static_cast<char>(value);
        return p;
    };
    // Replaces bytes 24 to 31 only, so the new size is the one thing that differs from the good
    // patch.
    auto withNewSize = [&good](const std::string& size) { return good.substr(0, 24) + size + good.substr(32); };
    struct Case {
        std::string name;
        std::string patch;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"short header", good.substr(0, 31)},
        {"header only", good.substr(0, 32)},
        {"cut in the control block", good.substr(0, 40)},
        {"cut in the difference block", good.substr(0, 32 + controlLength + diffLength / 2)},
        {"negative control length", withByte(15, 0x80)},
        {"negative difference length", withByte(23, 0x80)},
        {"negative new size", withByte(31, 0x80)},
        {"minus zero new size", withNewSize(std::string(7, '\0') + '\x80')},
        {"new size above 2 GiB", withNewSize(offtout(0x80000000LL))},
        {"new size of 4 GiB", withNewSize(offtout(0xFFFFFFFFLL))},
        {"control length past the end", withByte(11, 0x7F)},
        {"damaged control stream", withByte(40, static_cast<unsigned char>(good[40] ^ 0x55))},
    };
    // XOR with 0x20 changes any byte, so each of the eight magic bytes is shown to be checked; for
    // the letters it only swaps the case.
    for (std::size_t i = 0; i < 8; ++i)
        cases.push_back({"magic byte " + std::to_string(i), withByte(i, static_cast<unsigned char>(good[i] ^ 0x20))});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(patchPath(), c.patch);
        std::remove(newPath().c_str());
        EXPECT_EQ(apply(), -1);
        EXPECT_FALSE(exists(newPath()));
    }
}

TEST_F(Bspatch, ControlDataThatRunsPastTheNewFileFails) {
    // Longer than the new size of 10, so the cases do not fail for lack of old bytes.
    writeFile(oldPath(), std::string(100, 'a'));
    // In a triple, x bytes are old data plus difference bytes, y bytes are copied from the extra
    // block, and z moves the old position. {3,0,0} then {16,0,0} would make 19 of 10 bytes. The
    // difference block does hold 19, so only the size check can refuse it.
    struct Case {
        const char* name;
        PatchParts parts;
    } cases[] = {
        {"x past the new size", {{{11, 0, 0}}, std::string(11, '\0'), "", 10}},
        {"x several bytes past the new size", {{{3, 0, 0}, {16, 0, 0}}, std::string(19, '\0'), "", 10}},
        {"y past the new size", {{{4, 7, 0}}, std::string(4, '\0'), std::string(7, 'e'), 10}},
        {"y several bytes past the new size", {{{4, 2, 0}, {0, 20, 0}}, std::string(4, '\0'), std::string(22, 'e'), 10}},
        {"negative x", {{{-1, 0, 0}}, "", "", 10}},
        {"negative y", {{{0, -1, 0}}, "", "", 10}},
        {"huge x", {{{0xFFFFFFFFLL, 0, 0}}, "", "", 10}},
        {"difference block shorter than x", {{{10, 0, 0}}, std::string(5, '\0'), "", 10}},
        {"extra block shorter than y", {{{0, 10, 0}}, "", std::string(5, 'e'), 10}},
        {"control ends before the new file is full", {{{4, 0, 0}}, std::string(4, '\0'), "", 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // build() compresses the blocks properly and computes their lengths, so the failure comes
        // from the triples or block sizes and not from a damaged stream.
        writeFile(patchPath(), c.parts.build());
        std::remove(newPath().c_str());
        EXPECT_EQ(apply(), -1);
        // Some cases fail after good bytes were made, such as 4 of 10; that partial result must
        // not remain.
        EXPECT_FALSE(exists(newPath()));
    }
}

// The new file is written as it is made: a large new file costs no memory of its size.
TEST_F(Bspatch, LargeNewFileIsStreamedNotHeld) {
    constexpr std::size_t kNewSize = 96u << 20;
    writeFile(oldPath(), "");
    const std::string extra = bzipZeros(kNewSize);
    ASSERT_FALSE(extra.empty());
    // One triple with x = 0 and y = 96 MiB takes the whole new file from the extra block.
    const std::string control = bzip(offtout(0) + offtout(static_cast<int64_t>(kNewSize)) + offtout(0));
    const std::string diff = bzip("");
    writeFile(patchPath(), "BSDIFF40" + offtout(static_cast<int64_t>(control.size())) +
                               offtout(static_cast<int64_t>(diff.size())) +
                               offtout(static_cast<int64_t>(kNewSize)) + control + diff + extra);
    // Comes after the patch has been built, so an earlier peak is not charged to the patcher.
    if (!resetPeakMemory()) GTEST_SKIP() << "peak memory cannot be reset here";
    const long before = statusKb("VmRSS");
    ASSERT_EQ(apply(), 0);
    const long peak = statusKb("VmHWM");
    ASSERT_GT(before, 0);
    // Both values are in kB, so the limit is 40 MiB. A patcher holding the 96 MiB file would go
    // well past it.
    EXPECT_LT(peak - before, 40 * 1024) << "peak grew by " << (peak - before) << " kB";
    EXPECT_EQ(fs::file_size(newPath()), kNewSize);
}

// A tiny patch may claim a new file of 2 GiB: with little address space to spare the patcher
// still fails cleanly, so it never asked for memory of the claimed size.
TEST_F(Bspatch, HugeClaimOfATinyPatchTakesNoMemoryOfItsSize) {
    writeFile(oldPath(), "old");
    // y equals the claimed size, so the triple agrees with the header. 0x7FFFFFFF is one below the
    // size refused as too large, and the failure can only come from an extra block of 22 bytes.
    PatchParts parts{{{0, 0x7FFFFFFFLL, 0}}, "", "only a few extra bytes", 0x7FFFFFFFLL};
    writeFile(patchPath(), parts.build());
    const long vmKb = statusKb("VmSize");
    ASSERT_GT(vmKb, 0);
    // The limit is set in a child process, as the hard limit is lowered too and an ordinary
    // process cannot raise that again.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for the patcher's buffers and threads, far from 2 GiB.
        struct rlimit limit;
        // VmSize is in kB, hence the shift by 10; 256 MiB are added to what is already mapped.
        limit.rlim_cur = limit.rlim_max = (static_cast<rlim_t>(vmKb) << 10) + (256u << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        // _exit() skips destructors, so the child does not delete the folder that the parent still
        // uses. Exit code 0 is the expected failure, 1 a wrong result and 3 a limit that could not
        // be set.
        _exit(apply() == -1 && !exists(newPath()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An allocation failure that nobody catches would abort the child, which shows here as a
    // signal.
    ASSERT_TRUE(WIFEXITED(status)) << "the patcher died, signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Bspatch, EmptyFilesOnEitherSide) {
    writeFile(oldPath(), "");
    PatchParts grow{{{0, 3, 0}}, "", "abc", 3};
    writeFile(patchPath(), grow.build());
    ASSERT_EQ(apply(), 0);
    EXPECT_EQ(readFile(newPath()), "abc");

    writeFile(oldPath(), "abc");
    // No triples and a new size of 0 form a valid patch: the loop over the new file has nothing to
    // do.
    PatchParts shrink{{}, "", "", 0};
    writeFile(patchPath(), shrink.build());
    ASSERT_EQ(apply(), 0);
    EXPECT_TRUE(exists(newPath()));
    // new.bin still held "abc" from the first half, so an empty read shows that its content was
    // replaced.
    EXPECT_EQ(readFile(newPath()), "");
}

TEST_F(Bspatch, OnlyOldBytesInsideTheOldFileAreAdded) {
    // Old bytes 1..8; the difference bytes are 10, 20, ... so each sum shows its source.
    std::string old;
    for (int i = 1; i <= 8; ++i) old.push_back(static_cast<char>(i));
    writeFile(oldPath(), old);
    std::string diff;
    for (int i = 1; i <= 12; ++i) diff.push_back(static_cast<char>(10 * i));
    // The new size of 13 is 6 + 6 + 1. The old position moves on by x before z is added: 5 + 6 -
    // 16 = -5.
    PatchParts parts;
    // Move to old position 5; 6 bytes from there run 3 past the old file's end; then back to
    // -5: of the next 6 bytes only the last lies inside it, the others lie 5 before its start.
    parts.control = {{0, 0, 5}, {6, 0, -16}, {6, 1, 0}};
    parts.diff = diff;
    parts.extra = "Z";
    parts.newSize = 13;
    writeFile(patchPath(), parts.build());
    ASSERT_EQ(apply(), 0);
    std::string expected;
    for (int i = 1; i <= 12; ++i) expected.push_back(static_cast<char>(10 * i));
    // Old bytes 6, 7 and 8 are added to 10, 20 and 30, giving 16, 27 and 38; the next three stay
    // as plain difference bytes.
    for (int i = 0; i < 3; ++i) expected[i] = static_cast<char>(expected[i] + 6 + i);
    // The twelfth byte meets old position 0, whose value is 1: 120 + 1 = 121.
    expected[11] = static_cast<char>(expected[11] + 1);
    expected += 'Z';
    EXPECT_EQ(readFile(newPath()), expected);
}

TEST_F(Bspatch, MissingFilesAndWrongArgumentsFail) {
    // Makes a valid old file and patch, so each call below fails for the one argument that is
    // wrong.
    diffWithTool("abc", "abd");
    const std::string o = oldPath(), n = newPath(), p = patchPath(), missing = dir.file("missing");
    const char* noOld[] = {"bspatch", missing.c_str(), n.c_str(), p.c_str()};
    EXPECT_EQ(ResourcesManager::bspatch_main(4, noOld), -1);
    const char* noPatch[] = {"bspatch", o.c_str(), n.c_str(), missing.c_str()};
    EXPECT_EQ(ResourcesManager::bspatch_main(4, noPatch), -1);
    const char* args[] = {"bspatch", o.c_str(), n.c_str(), p.c_str()};
    // The array is complete and only the count is short, so the count alone must be enough to
    // refuse the call.
    EXPECT_EQ(ResourcesManager::bspatch_main(3, args), -1);
    EXPECT_EQ(ResourcesManager::bspatch_main(4, nullptr), -1);
    EXPECT_FALSE(exists(n));
    // The patcher does not create missing folders for its target.
    const std::string noFolder = dir.file("no/such/folder/new.bin");
    const char* badTarget[] = {"bspatch", o.c_str(), noFolder.c_str(), p.c_str()};
    EXPECT_EQ(ResourcesManager::bspatch_main(4, badTarget), -1);
}

TEST_F(Bspatch, ShortWriteOfTheNewFileFails) {
    const std::string to = randomBytes(256 * 1024, 7);
    // Must come before the limit is lowered, because the target written here is 256 KiB itself.
    diffWithTool("x", to);
    // Files may grow to 64 KiB only: the write of the new file comes up short.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write past the limit fails with
    // an error that the patcher can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so the saved value can be put back without special rights.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int result = apply();
    // Limit and signal handler are restored before the checks, so a failed check cannot leave them
    // in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, -1);
    // Up to 64 KiB may have been written before the failure, and that partial file must be gone.
    EXPECT_FALSE(exists(newPath()));
}

} // namespace
