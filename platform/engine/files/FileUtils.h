#pragma once
// Files: search paths, reads, writes and folders.
//
// Relative names are looked up in each search path in order (each relative search path
// under the resource root), then under the resource root itself. Data reads
// (getDataFromFile, getFileDataFromZip) pass their bytes through the resource decoder;
// text reads (getStringFromFile) do not.
#include <mutex>
#include <string>
#include <vector>
#include "files/Data.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The folder relative search paths start from ("Resources/" of the app).
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // Absolute path of a name through the search paths; the name itself when not found.
    std::string fullPathForFilename(const std::string& filename) const;
    void purgeCachedEntries();

    // A per-run folder that the program may write to, ending with "/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    bool isAbsolutePath(const std::string& path) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    long getFileSize(const std::string& filepath) const;

    Data getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // One entry of a zip file, decoded.
    Data getFileDataFromZip(const std::string& zipFilePath, const std::string& filename) const;

    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    bool removeFile(const std::string& filepath) const;
    bool removeDirectory(const std::string& dirPath) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    // Creates the folder and its missing parents.
    bool createDirectory(const std::string& dirPath) const;
    // Full paths of the entries of a folder (folders end with "/").
    std::vector<std::string> listFiles(const std::string& dirPath) const;

private:
    FileUtils();
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    // Made on first use when nobody set one.
    mutable std::string _writablePath;
    mutable std::vector<std::pair<std::string, std::string>> _fullPathCache;
    // Reads may come from worker threads (downloads, unpacking).
    mutable std::mutex _mutex;
    std::string resolveLocked(const std::string& filename) const;
};

} // namespace engine
