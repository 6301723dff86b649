// The direction of includes in Classes/: the foundation (App, Network) includes no module and
// nothing of the frame (Main); a module includes no other module; the engine stand-in includes
// nothing of Classes/. The frame sits above everything and may include any of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kFoundation = {"App", "Network"};
const std::set<std::string> kModules = {"Book", "Game", "CoinCenter", "Medal"};
const std::string kFrame = "Main";

// Includes allowed against the rule for now, as "file -> included", each with its reason.
// Remove an entry when its reason is gone; the test then keeps it from coming back.
const std::set<std::string> kKnownExceptions = {};

const fs::path kClasses = fs::path(ZUVO_SOURCE_DIR) / "Classes";

struct Include {
    std::string file;     // relative to Classes/
    std::string included; // relative to Classes/ when it names a file there, else as written
};

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

std::string topFolder(const std::string& relative) {
    auto slash = relative.find('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// Quoted includes of every source file under `root`; a name relative to the including file's
// folder is resolved against it, so "CommonFunction.h" inside App/ counts as App/CommonFunction.h.
std::vector<Include> quotedIncludes(const fs::path& root) {
    static const std::regex line(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        std::ifstream in(entry.path());
        std::string text;
        while (std::getline(in, text)) {
            std::smatch m;
            if (!std::regex_search(text, m, line)) continue;
            std::string name = m[1];
            fs::path besides = entry.path().parent_path() / name;
            fs::path underClasses = kClasses / name;
            std::string included = name;
            if (fs::exists(besides))
                included = fs::relative(fs::weakly_canonical(besides), fs::weakly_canonical(kClasses)).generic_string();
            else if (fs::exists(underClasses))
                included = name;
            out.push_back({fs::relative(entry.path(), root).generic_string(), included});
        }
    }
    return out;
}

// Why this include breaks the rule, or "" when it keeps it.
std::string violation(const std::string& file, const std::string& included) {
    const std::string from = topFolder(file);
    const std::string to = topFolder(included);
    if (to.empty() || from == to) return "";
    if (!fs::exists(kClasses / included)) return ""; // an engine or library header
    if (kFoundation.count(from) && (kModules.count(to) || to == kFrame))
        return "the foundation (" + from + ") includes " + (to == kFrame ? "the frame" : "a module") + " (" + to + ")";
    if (kModules.count(from) && kModules.count(to)) return "module " + from + " includes module " + to;
    return "";
}

} // namespace

TEST(IncludeRule, EveryFolderOfClassesHasAPlace) {
    for (const auto& entry : fs::directory_iterator(kClasses)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(kFoundation.count(name) || kModules.count(name) || name == kFrame)
            << "Classes/" << name << " is neither foundation, module nor frame: add it to this test";
    }
}

TEST(IncludeRule, FoundationAndModulesIncludeDownwardsOnly) {
    std::set<std::string> exceptionsSeen;
    for (const Include& inc : quotedIncludes(kClasses)) {
        const std::string why = violation(inc.file, inc.included);
        if (why.empty()) continue;
        const std::string key = inc.file + " -> " + inc.included;
        if (kKnownExceptions.count(key)) {
            exceptionsSeen.insert(key);
            continue;
        }
        ADD_FAILURE() << key << ": " << why;
    }
    for (const std::string& e : kKnownExceptions)
        if (!exceptionsSeen.count(e)) ADD_FAILURE() << "known exception no longer needed, remove it: " << e;
}

TEST(IncludeRule, TheRuleCatchesWhatItForbids) {
    EXPECT_NE(violation("App/Interface.cpp", "Main/GameManager.h"), "");
    EXPECT_NE(violation("Network/NetworkManager.cpp", "Book/BookLoadControl.h"), "");
    EXPECT_NE(violation("Book/BookModule.cpp", "Game/ResourcesManager.h"), "");
    EXPECT_EQ(violation("Book/BookModule.cpp", "Main/GameManager.h"), "");
    EXPECT_EQ(violation("Book/BookModule.cpp", "App/Interface.h"), "");
    EXPECT_EQ(violation("Main/NativeEntries.cpp", "Game/ResourcesManager.h"), "");
    EXPECT_EQ(violation("App/Interface.cpp", "base/Ref.h"), "");
}

TEST(IncludeRule, TheEngineStandInIncludesNothingOfClasses) {
    const fs::path engineRoot = fs::path(ZUVO_SOURCE_DIR) / "platform";
    std::set<std::string> programFolders = kModules;
    programFolders.insert(kFoundation.begin(), kFoundation.end());
    programFolders.insert(kFrame);
    for (const Include& inc : quotedIncludes(engineRoot)) {
        const std::string to = topFolder(inc.included);
        // Only a name that is a file of Classes/ counts (the engine has its own "network/").
        if (programFolders.count(to) && fs::exists(kClasses / inc.included) &&
            !fs::exists(engineRoot / fs::path(inc.file).parent_path() / inc.included))
            ADD_FAILURE() << "platform/" << inc.file << " includes " << inc.included;
    }
}
