// Replays the seed corpus and every reproducer that once failed through the fuzz entries,
// under the build's sanitizers: no fuzzing, each file once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace fs = std::filesystem;

namespace {

// Lists only the files directly in the folder. A missing folder sets the error code and yields an
// empty list, so an entry without reproducers needs no folder.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    return out;
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class Replay : public ::testing::TestWithParam<std::string> {
protected:
    // Safe to repeat in one process: setUp returns at once when the scratch folder exists.
    static void SetUpTestSuite() { fuzzentry::setUp(); }
};

TEST_P(Replay, SeedsAndReproducersPass) {
    const fuzzentry::Entry* entry = fuzzentry::find(GetParam());
    ASSERT_NE(entry, nullptr);
    // Counted over both folders together: three seeds and no reproducers pass, while two empty
    // folders fail, so an entry cannot pass without running anything.
    std::size_t count = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        for (const auto& file : filesIn(fs::path(ZUVO_FUZZ_DIR) / kind / GetParam())) {
            SCOPED_TRACE(file.string());
            const auto bytes = bytesOf(file);
            entry->run(bytes.data(), bytes.size());
            ++count;
        }
    }
    EXPECT_GT(count, 0u) << "no seeds for " << GetParam();
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : fuzzentry::entries()) out.push_back(e.name);
    return out;
}

// The entry name becomes the test's suffix, as in Fuzz/Replay.SeedsAndReproducersPass/decode, so
// it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A reproducer filed under a name that no entry has would never run.
TEST(ReplayFolders, EveryFolderNamesAnEntry) {
    // Pending folders have their names checked here, though the replay above does not run their
    // files.
    for (const char* kind : {"corpus", "regressions", "pending"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(ZUVO_FUZZ_DIR) / kind, ec))
            if (e.is_directory()) {
                EXPECT_NE(fuzzentry::find(e.path().filename().string()), nullptr) << e.path();
            }
    }
}

} // namespace
