#pragma once
// Text drawn from a character map picture: a row of equal cells, the first holding the
// start character and each next cell the next character code. One cell per character:
// the content is item width x length wide and item height high.
#include <string>
#include "ui/Widget.h"

namespace engine::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const { return static_cast<int>(_text.size()); }
    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    char getStartChar() const { return _startChar; }

    Size getVirtualRendererSize() const override;
    std::string getDescription() const override;

protected:
    TextAtlas();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string _text, _charMapFile;
    int _itemWidth = 0, _itemHeight = 0;
    char _startChar = '0';
};

} // namespace engine::ui
