#pragma once
// Stateless helpers shared by every module.
#include <string>
#include <vector>

#include <tinyxml2.h>

namespace engine {
class Node;
class ClippingNode;
class Data;
class ThreadPool;
}

namespace zuvo {

class CommonFunction {
public:
    CommonFunction() {}
    ~CommonFunction() {}

    // Breadth-first: the node itself, then its children level by level.
    static engine::Node* TLSeekNodeByName(engine::Node* node, const char* name);
    // Undoes the exact-fit stretch so the node keeps its proportions.
    static void AdaptiveUI(engine::Node* node);
    static void AdaptiveUIWidth(engine::Node* node);

    // Lower-case hex digests.
    static std::string MD5(const engine::Data& data);
    static std::string MD5(const std::string& text);
    // Digest of a file's bytes read in large blocks; "" when it cannot be read.
    static std::string MD5File(const std::string& path);

    static int str2i(const std::string& text);
    static float str2f(const std::string& text);
    static std::vector<std::string> stringSplit(const std::string& text, const std::string& delimiter);

    // Through the resource decoder; null when missing or not XML. The caller owns it.
    static tinyxml2::XMLDocument* getXMLDocument(const std::string& path);

    // Extracts next to the zip, keeping the other files there. A name that is absolute, holds a
    // ".." part or is longer than 512 bytes fails the whole run before anything is written, and
    // a failed run leaves the folder as it was.
    static bool unCompress(const char* zipPath, const std::string& password, bool removeZip = false);

    // The node clipped to a rounded rectangle; the caller adds the result to the scene.
    static engine::ClippingNode* drawRoundRect(engine::Node* node, float radius, unsigned segments);

    // Bytes of whole characters that fit in limit (a wide character counts 3).
    static int countNum(const char* text, int& wide, int& narrow, int limit);
    static int countNum(const char* text, int limit) {
        int wide = 0, narrow = 0;
        return countNum(text, wide, narrow, limit);
    }

    static engine::ThreadPool* getThreadPool();
    static void destroyThreadPool();
    static bool hasThreadPool();

    static void dfsFolder(const std::string& folder, std::vector<std::string>& names);
    static bool createDirectory(const std::string& path);
    static bool copyFile(const std::string& path);
    static bool copyFile(const std::string& from, const std::string& to);
    static long long getTickCount();

private:
    static engine::ThreadPool* s_threadPool;
};

} // namespace zuvo
