#pragma once
// Builds node trees and timelines from layout files (our JSON format, see
// docs/layout-format.md), found through the file search paths.
//
// A missing or malformed file gives null and one log line, never a crash. Inside a file,
// problems stay local: a property of the wrong kind keeps its default, an unknown node type
// loads as a plain node, and a nested file that is missing, malformed or nested in itself
// loads as a plain node carrying the outer node's properties. Files are read afresh on every
// call, since resource updates may replace them while the app runs.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;
class Timeline;

// What a registered node builder is given: the node's type, its "file" and all its keys.
class LayoutNodeDesc {
public:
    LayoutNodeDesc(const std::string& type, const nlohmann::json& props) : _type(type), _props(props) {}
    const std::string& getType() const { return _type; }
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    float getFloat(const std::string& key, float fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    const nlohmann::json& getJson() const { return _props; }

private:
    const std::string& _type;
    const nlohmann::json& _props;
};

class LayoutLoader {
public:
    // Returns an autoreleased node (null to fall back to a placeholder).
    using NodeBuilder = std::function<Node*(const LayoutNodeDesc&)>;
    static constexpr int kMaxNesting = 16; // nested files
    static constexpr int kMaxDepth = 200;  // node levels in one load

    static LayoutLoader* getInstance();
    static void destroyInstance();
    // Whether the loader exists, without creating it.
    static bool exists();

    // Shorthands through the instance.
    static Node* createNode(const std::string& file);
    static Timeline* createTimeline(const std::string& file);

    Node* loadNode(const std::string& file);
    // A file without a timeline gives an empty one.
    Timeline* loadTimeline(const std::string& file);

    // Builders for node types outside the loader (kept across destroyInstance: the engine
    // parts that register them live for the whole run).
    static void registerNodeType(const std::string& type, const NodeBuilder& builder);
    static void unregisterNodeType(const std::string& type);

private:
    LayoutLoader() = default;
    bool readDocument(const std::string& file, nlohmann::json& out) const;
    Node* buildNode(const nlohmann::json& desc, std::vector<std::string>& openFiles);
    Node* makeNode(const std::string& type, const nlohmann::json& desc, std::vector<std::string>& openFiles,
                   bool& nested);
    void applyCommon(Node* node, const nlohmann::json& desc, bool nested);
    void addChildren(Node* node, const nlohmann::json& desc, std::vector<std::string>& openFiles);
    static std::map<std::string, NodeBuilder>& builders();
    int _depth = 0;
};

} // namespace engine
