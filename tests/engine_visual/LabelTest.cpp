// Label sizes without a renderer: the estimate rule of docs/labels.md.
#include "VisualTest.h"
#include "visual/Label.h"

using namespace engine;
using namespace visualtest;

namespace {

// Checks the size a label works out for its text without measuring real glyphs. Narrow characters
// count half the font size, wide ones the whole of it, and each line is 1.2 font sizes high. Lines
// break at newlines or at a given width, and the overflow mode decides whether the box or the font
// gives way. Style changes must leave the size alone, while a new text has to be fitted again.
class LabelTest : public VisualTest {};

TEST_F(LabelTest, SizeEstimates) {
    struct Case {
        const char* name;
        std::string text;
        float fontSize;
        // A zero side is left to the text: Size(20, 0) wraps at 20 and lets the height grow.
        Size dimensions;
        Label::Overflow overflow;
        Size expected;
        int lines;
    };
    using O = Label::Overflow;
    // Worked through for "ab你好" at size 10 and width 15: "ab" takes 10, the next character would
    // make 20 and so starts a line, and the last one does the same. Three lines of 12 give 36.
    const Case cases[] = {
        {"latin: half a font size each", "Hello", 20, Size(), O::NONE, Size(50, 24), 1},
        {"CJK: a font size each", "你好", 20, Size(), O::NONE, Size(40, 24), 1},
        {"full-width punctuation and hangul", "！한", 10, Size(), O::NONE, Size(20, 12), 1},
        {"mixed", "a你b", 20, Size(), O::NONE, Size(40, 24), 1},
        {"explicit breaks, widest line", "ab\ncd e", 10, Size(), O::NONE, Size(20, 24), 2},
        {"a trailing break makes an empty line", "ab\n", 10, Size(), O::NONE, Size(10, 24), 2},
        {"wraps to the width", "abcdef", 10, Size(20, 0), O::NONE, Size(20, 24), 2},
        {"a wide character that does not fit starts a line", "ab你好", 10, Size(15, 0), O::NONE, Size(15, 36), 3},
        {"a line holds at least one character", "你你", 10, Size(4, 0), O::NONE, Size(4, 24), 2},
        {"fixed dimensions", "abc", 10, Size(100, 50), O::NONE, Size(100, 50), 1},
        {"resize height grows with the lines", "abcdef", 10, Size(20, 5), O::RESIZE_HEIGHT, Size(20, 24), 2},
        {"shrink keeps the dimensions", "abcdefgh", 20, Size(40, 24), O::SHRINK, Size(40, 24), 1},
        {"empty text", "", 20, Size(), O::NONE, Size(0, 0), 0},
        {"a broken UTF-8 byte is one narrow character", "a\xff", 10, Size(), O::NONE, Size(10, 12), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* l = Label::createWithSystemFont(c.text, "Arial", c.fontSize, c.dimensions);
        ASSERT_NE(l, nullptr);
        // The mode is set after creation, so the size read next must already take it into account:
        // with RESIZE_HEIGHT a box of 20 x 5 becomes 20 x 24.
        l->setOverflow(c.overflow);
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.expected.width);
        EXPECT_FLOAT_EQ(l->getContentSize().height, c.expected.height);
        EXPECT_EQ(l->getStringNumLines(), c.lines);
    }
}

TEST_F(LabelTest, ShrinkStepsTheFontDownUntilTheTextFits) {
    Label* l = Label::createWithSystemFont("abcdefgh", "Arial", 20, Size(40, 24));
    l->setOverflow(Label::Overflow::SHRINK);
    // At 11 the text needs two lines (26.4 high); at 10 it fits on one.
    EXPECT_FLOAT_EQ(l->getRenderingFontSize(), 10);
    // Shrinking affects only the rendering size; the requested size is kept, so the label can grow
    // back.
    EXPECT_FLOAT_EQ(l->getFontSize(), 20);
    // At 20 this text measures exactly 20 x 24, so filling the full height of the box still counts
    // as fitting.
    l->setString("ab");
    EXPECT_FLOAT_EQ(l->getRenderingFontSize(), 20) << "fits again: back to the font size";
}

TEST_F(LabelTest, TextStyleAndFonts) {
    Label* l = Label::createWithSystemFont("你好a", "Arial", 30, Size(), TextHAlignment::CENTER, TextVAlignment::BOTTOM);
    // Counts characters, not bytes: the text has 7 bytes in UTF-8.
    EXPECT_EQ(l->getStringLength(), 3);
    EXPECT_EQ(l->getSystemFontName(), "Arial");
    EXPECT_EQ(l->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(l->getVerticalAlignment(), TextVAlignment::BOTTOM);
    const Size before = l->getContentSize();
    l->enableOutline(Color4B(1, 2, 3, 255), 4);
    l->enableBold();
    l->setTextColor(Color4B(9, 8, 7, 255));
    EXPECT_EQ(l->getContentSize(), before) << "outline and bold do not change the size";
    EXPECT_TRUE(l->isOutlineEnabled());
    EXPECT_EQ(l->getOutlineSize(), 4);
    EXPECT_EQ(l->getOutlineColor(), Color4B(1, 2, 3, 255));
    EXPECT_TRUE(l->isBold());
    EXPECT_EQ(l->getTextColor(), Color4B(9, 8, 7, 255));
    // Called without an argument, it removes the outline and the bold style together.
    l->disableEffect();
    EXPECT_FALSE(l->isOutlineEnabled());
    EXPECT_FALSE(l->isBold());
    l->setContentSize(Size(1, 1));
    EXPECT_EQ(l->getContentSize(), before) << "the size follows the text";

    EXPECT_EQ(Label::createWithTTF("x", writablePath() + "none.ttf", 20), nullptr);
    // The file only has to exist. Its content is no font, yet the label is made and gets its
    // estimated size, two half-widths of 10 by a line of 24.
    ASSERT_TRUE(writeFile(writablePath() + "font.ttf", std::string("not really a font")));
    Label* ttf = Label::createWithTTF("xy", writablePath() + "font.ttf", 20);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(ttf->getContentSize(), Size(20, 24));
}

} // namespace
