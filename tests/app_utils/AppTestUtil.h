#pragma once
// A temporary folder per test and small file helpers.
#include <filesystem>
#include <string>

#include "support/TestFiles.h"

namespace apptest {

class TempDir {
public:
    // The folder's name is kept without its trailing "/".
    TempDir() : _path(std::filesystem::path(testsupport::makeTempFolder("zuvo_app_")).parent_path()) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path() const { return _path.string(); }
    std::string file(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

using testsupport::readFile;
using testsupport::writeFile;

} // namespace apptest
