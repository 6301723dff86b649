#pragma once
// Stands in a loaded layout for an effect node (particles, skeletons) whose file is missing
// or damaged: it keeps the type, the file and the raw properties, so the screen's tree and
// names stay whole.
#include <string>
#include "scene/Node.h"

namespace engine {

class PlaceholderNode : public Node {
public:
    static PlaceholderNode* create(const std::string& kind, const std::string& file, const std::string& properties);
    const std::string& getKind() const { return _kind; }
    const std::string& getFile() const { return _file; }
    // The node's properties as JSON text.
    const std::string& getProperties() const { return _properties; }
    std::string getDescription() const override { return "PlaceholderNode " + _kind + " " + _name; }

private:
    PlaceholderNode() = default;
    std::string _kind, _file, _properties;
};

} // namespace engine
