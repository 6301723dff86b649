#pragma once
// The row (or column) of index nodes under a page view; the node of the current page is
// drawn with the selected colour and opacity. Index nodes are pictures when a texture is
// given, plain nodes otherwise; they are spaced by their width (height) plus the spacing,
// centred on the indicator's position.
#include <string>
#include <vector>
#include "ui/ScrollView.h"

namespace engine::ui {

class PageViewIndicator : public Node {
public:
    static PageViewIndicator* create();
    bool init() override;

    void setDirection(ScrollView::Direction dir);
    ScrollView::Direction getDirection() const { return _direction; }
    void reset(std::size_t numberOfTotalPages);
    void indicate(std::size_t index);
    std::size_t getIndexNodesCount() const { return _indexNodes.size(); }
    Node* getIndexNode(std::size_t i) const { return i < _indexNodes.size() ? _indexNodes[i] : nullptr; }
    std::size_t getSelectedIndex() const { return _selected; }

    void setSpaceBetweenIndexNodes(float space);
    float getSpaceBetweenIndexNodes() const { return _space; }
    void setSelectedIndexColor(const Color3B& c) { _selectedColor = c; refresh(); }
    const Color3B& getSelectedIndexColor() const { return _selectedColor; }
    void setIndexNodesColor(const Color3B& c) { _nodesColor = c; refresh(); }
    const Color3B& getIndexNodesColor() const { return _nodesColor; }
    void setSelectedIndexOpacity(uint8_t o) { _selectedOpacity = o; refresh(); }
    uint8_t getSelectedIndexOpacity() const { return _selectedOpacity; }
    void setIndexNodesOpacity(uint8_t o) { _nodesOpacity = o; refresh(); }
    uint8_t getIndexNodesOpacity() const { return _nodesOpacity; }
    void setIndexNodesScale(float s);
    float getIndexNodesScale() const { return _scale; }
    void setIndexNodesTexture(const std::string& file, Widget::TextureResType type = Widget::TextureResType::LOCAL);
    const std::string& getIndexNodesTexture() const { return _texture; }

private:
    PageViewIndicator() = default;
    void rearrange();
    void refresh();

    ScrollView::Direction _direction = ScrollView::Direction::HORIZONTAL;
    std::vector<Node*> _indexNodes;
    std::size_t _selected = 0;
    float _space = 23;
    float _scale = 1;
    Color3B _selectedColor = Color3B(100, 100, 255);
    Color3B _nodesColor = Color3B::WHITE;
    uint8_t _selectedOpacity = 255, _nodesOpacity = 255;
    std::string _texture;
    Widget::TextureResType _textureType = Widget::TextureResType::LOCAL;
};

} // namespace engine::ui
