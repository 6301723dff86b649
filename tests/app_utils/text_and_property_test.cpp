/*
 * Checks the conversion between GB2312 and UTF-8, a few small character helpers, and the
 * setProperty overloads that read an XML attribute into a variable. The conversions are compared
 * byte by byte, including input that has no counterpart. The property test parses one row and runs
 * tables of attribute names over it; the variables start with a non-default value, so a reader
 * that leaves its target untouched on bad or missing input is caught.
 */
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include "App/SetProperty.h"
#include "App/TextUtility.h"

using namespace zuvo;

namespace {

TEST(TextConvert, Gb2312ToUtf8AndBack) {
    // The literal is split because a hex escape takes in all hex digits that follow, and a, b and
    // c are hex digits.
    const std::string gb = "\xd6\xd0\xce\xc4" "abc";     // "中文abc" in GB2312
    const std::string u8 = "\xe4\xb8\xad\xe6\x96\x87" "abc";
    EXPECT_EQ(utility::a_u8(gb), u8);
    EXPECT_EQ(utility::u8_a(u8), gb);
    EXPECT_EQ(utility::a_u8(""), "");
    // A byte pair GB2312 does not define comes back unchanged.
    EXPECT_EQ(utility::a_u8("\xff\xff"), "\xff\xff");
    // An emoji has no GB2312 form.
    EXPECT_EQ(utility::u8_a("\xf0\x9f\x98\x80"), "Error");

    char out[8];
    EXPECT_EQ(code_convert("no-such-charset", "utf-8", "a", 1, out, sizeof out), -1);
    // The length 3 leaves out the terminator and out is not initialised, so the string comparison
    // needs code_convert to end its output itself.
    EXPECT_EQ(code_convert("utf-8", "utf-8", "abc", 3, out, sizeof out), 0);
    EXPECT_STREQ(out, "abc");
}

TEST(TextConvert, SmallUtf8Helpers) {
    // Characters are counted, not bytes: 3 + 1 + 4 bytes give 3.
    EXPECT_EQ(utf8_len("\xe4\xb8\xad" "a\xf0\x9f\x98\x80"), 3);
    EXPECT_EQ(utf8_cmp("abc", "abd") < 0, true);
    EXPECT_EQ(utf8_cmp("abc", "ab") > 0, true);
    EXPECT_EQ(utf8_cmp("ab", "ab"), 0);
    const unsigned short ucs[] = {0x4e2d, 0x6587, 0};
    EXPECT_EQ(ucs2_len(ucs), 2);
    // The answer for "no" is -1, which is true in a condition, so callers must compare with 1.
    EXPECT_EQ(utility::is_zh_ch('\xe4'), 1);
    EXPECT_EQ(utility::is_zh_ch('a'), -1);
}

TEST(SetProperty, ReadersOfEveryFieldType) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<row u=\"42\" neg=\"-1\" junk=\"12a\" big=\"4294967296\" empty=\"\" "
                        "f=\"2.5\" fjunk=\"x\" s=\"text\" one=\"1\" two=\"2\" yes=\"true\" zero=\"0\"/>"),
              tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* row = doc.RootElement();

    // "-1" wraps to 4294967295, but 4294967296 is out of range and gives 0. "12a" also gives 0,
    // not its leading 12.
    struct { const char* name; unsigned value; } unsignedCases[] = {
        {"u", 42u}, {"neg", 4294967295u}, {"junk", 0u}, {"big", 0u}, {"empty", 0u}, {"missing", 0u},
    };
    for (const auto& c : unsignedCases) {
        unsigned v = 777;
        zuvo::setProperty(&v, c.name, row);
        EXPECT_EQ(v, c.value) << c.name;
    }

    // Only the text "1" reads as true; "true" and "2" do not.
    struct { const char* name; bool value; } boolCases[] = {
        {"one", true}, {"two", false}, {"yes", false}, {"zero", false}, {"missing", false}, {"neg", false},
    };
    for (const auto& c : boolCases) {
        bool v = true;
        zuvo::setProperty(&v, c.name, row);
        EXPECT_EQ(v, c.value) << c.name;
    }

    struct { const char* name; int value; } intCases[] = {
        {"u", 42}, {"neg", -1}, {"junk", 0}, {"big", 0}, {"empty", 0}, {"missing", 0}, {"f", 0},
    };
    for (const auto& c : intCases) {
        int v = 777;
        zuvo::setProperty(&v, c.name, row);
        EXPECT_EQ(v, c.value) << c.name;
    }

    float f = 9.f;
    zuvo::setProperty(&f, "f", row);
    EXPECT_FLOAT_EQ(f, 2.5f);
    zuvo::setProperty(&f, "fjunk", row);
    EXPECT_EQ(f, 0.f);
    // Set again because the check before left 0, which would hide a missing attribute that writes
    // nothing.
    f = 9.f;
    zuvo::setProperty(&f, "missing", row);
    EXPECT_EQ(f, 0.f);

    std::string s = "old";
    zuvo::setProperty(&s, "s", row);
    EXPECT_EQ(s, "text");
    zuvo::setProperty(&s, "missing", row);
    EXPECT_EQ(s, "");
}

} // namespace
