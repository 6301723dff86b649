// The medal records shared by the game, the coin centre and the album, and their readers.
#include <gtest/gtest.h>

#include <limits>

#include "App/JsonRead.h"
#include "App/MedalRecords.h"

using namespace zuvo;
using nlohmann::json;

TEST(MedalRecords, ReaderTakesOnlyKeysOfTheirKind) {
    // Mixes matching and mismatching kinds in one record. A wrong kind here leaves that field at
    // its default, and reading goes on with the others. The rule list holds an object and a bare
    // 5.
    const json j = {{"medalId", 7},        {"name", "Star"},  {"isGain", 1.0},  {"ipCategoryId", 0},
                    {"zuvoCoin", "30"},    {"onlineStatus", 2}, {"strDateList", {"2026-1-1"}},
                    {"medalRuleVOList", {{{"dimen", "brlt"}, {"count", 600}, {"userCount", 30}}, 5}}};
    MedalDetailVO medal = j.get<MedalDetailVO>();
    EXPECT_EQ(medal.medalId, 7);
    EXPECT_EQ(medal.isGain, 1);        // a floating 1.0 reads as 1
    EXPECT_EQ(medal.ipCategoryId, 1);  // 0 is not a category
    EXPECT_EQ(medal.zuvoCoin, 0);      // a string is not a price
    // The bad element keeps its place in the list instead of being dropped, so the count matches
    // the input.
    ASSERT_EQ(medal.medalRuleVOList.size(), 2u);
    EXPECT_EQ(medal.medalRuleVOList[0].count, 600);
    EXPECT_EQ(medal.medalRuleVOList[1].dimen, "");  // a non-object element reads as a default rule

    // The conversion carries the values as already corrected by the reader: the category arrives
    // as 1, not as the 0 in the input.
    IPMedalDetailInfo info = medal.convertIPMedalDetailInfo();
    EXPECT_EQ(info.medalId, 7u);
    EXPECT_EQ(info.categoryId, 1u);
    EXPECT_EQ(info.onlineStatus, 2u);
    EXPECT_EQ(info.medalRuleVOList.size(), 2u);
}

TEST(MedalRecords, AReadingErrorKeepsTheFieldsReadBeforeIt) {
    // "ungainSoundUrl" of another kind than a string stops the record after "soundUrl".
    const json j = {{"medalId", 3}, {"soundUrl", "s.mp3"}, {"ungainSoundUrl", 5}, {"gainImg", "g.png"}};
    MedalDetailVO medal = j.get<MedalDetailVO>();
    EXPECT_EQ(medal.medalId, 3);
    EXPECT_EQ(medal.soundUrl, "s.mp3");
    // The order of reading in the reader decides what is lost, not the order in the JSON, whose
    // keys are sorted anyway. "gainImg" is read after the failing field and so stays empty.
    EXPECT_EQ(medal.gainImg, "");
}

TEST(MedalRecords, CategoryListsKeepTheirMedals) {
    const json j = {{"categoryId", 4}, {"medalExtendVOList", {{{"medalId", 1}}, {{"medalId", 2}}}}};
    MedalCategoryExtendVO category = j.get<MedalCategoryExtendVO>();
    EXPECT_EQ(category.categoryId, 4);
    // Each element goes through the same medal reader, and the list keeps the input order.
    ASSERT_EQ(category.medalExtendVOList.size(), 2u);
    EXPECT_EQ(category.medalExtendVOList[1].medalId, 2);
}

TEST(JsonRead, NumbersAreClampedIntoTheFieldsRange) {
    struct Case {
        json value;
        int asInt;
        unsigned asUnsigned;
    };
    // 3e9 is above the int limit of 2147483647 but fits an unsigned, so only the int is clamped.
    // Negative values become 0 for unsigned instead of wrapping round, fractions are cut off (2.9
    // gives 2), and NaN gives 0.
    const Case cases[] = {
        {1e10, std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max()},
        {-1e10, std::numeric_limits<int>::min(), 0u},
        {3e9, std::numeric_limits<int>::max(), 3000000000u},
        {json(std::numeric_limits<double>::quiet_NaN()), 0, 0u},
        {json(18446744073709551615ull), std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max()},
        {-5, -5, 0u},
        {2.9, 2, 2u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonread::toInt(c.value), c.asInt) << c.value.dump();
        EXPECT_EQ(jsonread::toUnsigned(c.value), c.asUnsigned) << c.value.dump();
    }
    float f = 0;
    // A double too large for a float becomes the largest float rather than infinity, and the read
    // still counts as successful.
    EXPECT_TRUE(jsonread::read(json{{"x", 1e300}}, "x", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
}
