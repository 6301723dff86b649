// The exchange tab's data: categories and rows, the detail, the cache paths, the exchange.
#include "App/CommonFunction.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "coin_center/CoinTest.h"

using namespace zuvo;
using cointest::CoinTest;
using nlohmann::json;

namespace {

// The gained and ungained pictures get different URLs (g and u), so a path built from the wrong
// one shows up in a comparison.
json medal(unsigned id, int price = 0, unsigned gained = 0) {
    return {{"medalId", id}, {"name", "m" + std::to_string(id)}, {"zuvoCoin", price}, {"isGain", gained},
            {"gainImg", "http://img/g" + std::to_string(id) + ".png"},
            {"unGainImg", "http://img/u" + std::to_string(id) + ".png"}};
}

// Listed medals cost 30, which the exchange test relies on. Starting from json::array() makes a
// category without medals carry an empty list instead of null.
json category(unsigned id, std::initializer_list<unsigned> medals) {
    json list = json::array();
    for (unsigned m : medals) list.push_back(medal(m, 30));
    return {{"categoryId", id}, {"medalExtendVOList", list}};
}

// at() throws for a row that is not there, so a missing row fails the test instead of reading as
// an empty one.
std::vector<unsigned> rowIds(const ExchangeMedalControl* control, unsigned row) {
    std::vector<unsigned> ids;
    for (const auto& m : control->medalRowMap.at(row)) ids.push_back(m.medalId);
    return ids;
}

} // namespace

TEST(ExchangeQuery, CategoryIdsArePercentEncoded) {
    // %5B and %5D are the square brackets and %2C the comma: the ids travel as a JSON array, and
    // no ids still give an empty pair of brackets.
    EXPECT_EQ(ExchangeMedalControl::categoryIdsQuery({1, 2, 3}), "%5B1%2C2%2C3%5D");
    EXPECT_EQ(ExchangeMedalControl::categoryIdsQuery({}), "%5B%5D");
}

TEST_F(CoinTest, CategoriesChainIntoRowsOfTwoInCategoryOrder) {
    server.json("/ipmedal/getIPCategoryList.json", 200,
                json::array({{{"id", 3}, {"name", "c"}}, {{"id", 1}, {"name", "a"}}, {{"id", 2}, {"name", "b"}}}));
    // Category 3 listed first; 1 has four medals, 2 three, 3 none.
    server.json("/ipmedal/getIPMedalListByCategoryIdList.json", 200,
                json::array({category(3, {}), category(1, {11, 12, 13, 14}), category(2, {21, 22, 23})}));
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    // One call makes two requests: the reply with the categories sets off the request for their
    // medals. The event awaited is that of the second, so both replies are in by then.
    control->requestIPMedalCategoryList();
    ASSERT_TRUE(await("GetIPAllMedalInfoByIdListTag"));

    ASSERT_EQ(control->categoryList.size(), 3u);
    EXPECT_EQ(control->categoryList[0]->id, 3u);  // reply order
    EXPECT_EQ(control->getIPMedalCaterotyById(2)->name, "b");
    EXPECT_EQ(control->getIPMedalCaterotyById(9), nullptr);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The ids go out in reply order, 3, 1, 2, not sorted.
    EXPECT_EQ(requests[1].query, "categoryIds=%5B3%2C1%2C2%5D");

    // Rows do not cross categories: four medals fill rows 0 and 1, three take rows 2 and 3 with
    // the last one alone, and the empty category adds none.
    ASSERT_EQ(control->medalRowMap.size(), 4u);
    EXPECT_EQ(rowIds(control, 0), (std::vector<unsigned>{11, 12}));
    EXPECT_EQ(rowIds(control, 1), (std::vector<unsigned>{13, 14}));
    EXPECT_EQ(rowIds(control, 2), (std::vector<unsigned>{21, 22}));
    EXPECT_EQ(rowIds(control, 3), (std::vector<unsigned>{23}));  // the odd medal is listed too
    EXPECT_EQ(control->getMedalItemInfoByMedalId(23)->categoryId, 2u);
    EXPECT_EQ(control->getMedalIndexByMedalId(22), 2u);
    // An unlisted medal gives 0, which is also the number of a real row, so the result alone does
    // not tell whether the medal is listed.
    EXPECT_EQ(control->getMedalIndexByMedalId(99), 0u);
    EXPECT_EQ(control->getMedalItemVecByCategoryId(2).size(), 3u);

    // A second reply replaces the rows instead of adding them again.
    server.json("/ipmedal/getIPMedalListByCategoryIdList.json", 200, json::array({category(1, {11, 12})}));
    control->requestIPMedalInfoByIdList({1});
    ASSERT_TRUE(await("GetIPAllMedalInfoByIdListTag"));
    EXPECT_EQ(control->medalRowMap.size(), 1u);
    EXPECT_EQ(control->getMedalItemInfoByMedalId(23), nullptr);

    // A new account sees none of the previous one's medals.
    director()->getEventDispatcher()->dispatchCustomEvent("kChangeUserAccount");
    EXPECT_TRUE(control->medalRowMap.empty());
    EXPECT_TRUE(control->categoryList.empty());
}

TEST_F(CoinTest, AListReplyThatIsNotAnArrayChangesNothing) {
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    control->receiveMedalList(json::array({category(1, {11, 12})}));
    server.json("/ipmedal/getIPMedalListByCategoryIdList.json", 200, {{"categoryId", 1}});
    Heard heard;
    listen("GetIPAllMedalInfoByIdListTag", &heard);
    control->requestIPMedalInfoByIdList({1});
    // No event is expected, so the end of the request is the signal. Requiring that the server has
    // seen it keeps the wait from ending before it was sent.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty() && !NetworkManager::getInstance()->isPending("GetIPAllMedalInfoByIdListTag"); }));
    // Two more frames give a late event the chance to arrive before the count is checked.
    frames(2);
    EXPECT_EQ(heard.count, 0);
    EXPECT_EQ(control->medalRowMap.size(), 1u);
}

TEST_F(CoinTest, ExchangePaysThePriceAndCountsTheMedal) {
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    control->receiveMedalList(json::array({category(1, {11, 12})}));
    ZuvoCoinModel model;
    model.coin = 100;
    ZuvoCoinData::getInstance()->modifyCoinModel(model);
    server.json("/ipmedal/exchangeMedal.json", 200, json::object());

    Heard heard;
    listen("requestExchangeIPMedalTag", &heard);
    control->requestExchangeIPMedal(12);
    ASSERT_TRUE(waitUntil([&] { return heard.count > 0; }));
    EXPECT_EQ(heard.ints, std::vector<int>{12});
    // The reply is an empty object, so the price comes from the listed medal: 100 - 30 = 70.
    EXPECT_EQ(ZuvoCoinData::getInstance()->getCoinModel().coin, 70u);
    EXPECT_EQ(control->getMedalItemInfoByMedalId(12)->isGain, 1u);
    EXPECT_EQ(control->exchangeMedalModel.userNumber, 1u);
    EXPECT_EQ(server.requests().size(), 1u);  // no reload needed
    EXPECT_EQ(server.requests()[0].query, "medalId=12");

    // A medal that is no longer listed changes nothing and posts nothing.
    control->requestExchangeIPMedal(77);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2 && !NetworkManager::getInstance()->isPending("requestExchangeIPMedalTag"); }));
    frames(2);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(ZuvoCoinData::getInstance()->getCoinModel().coin, 70u);
}

TEST_F(CoinTest, DetailTakesItsCategoryFromTheListAndGivesTheVoicePath) {
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    // The detail reply below has no category id; the 4 expected later can come only from this
    // list.
    control->receiveMedalList(json::array({category(4, {41, 42})}));
    json detail = medal(41, 30);
    // Both voice URLs have a dot in the folder v1.2, but only this one has an extension in its
    // last segment.
    detail["ungainSoundUrl"] = "http://cdn.example/v1.2/voice/u41.mp3";
    detail["soundUrl"] = "http://cdn.example/v1.2/voice/noextension";
    detail["buttonText"] = "Go";
    detail["strDateList"] = {"2026-1-1"};
    server.json("/medal/getMedalDetail.json", 200, detail);
    control->requestIPMedalDetailInfo(41);
    ASSERT_TRUE(await("GetMedalDetailInfoTag"));
    const IPMedalDetailInfo& info = control->curMedalDetailInfo;
    EXPECT_EQ(info.medalId, 41u);
    EXPECT_EQ(info.categoryId, 4u);
    EXPECT_EQ(info.buttonText, "Go");
    EXPECT_EQ(info.strDateList, std::vector<std::string>{"2026-1-1"});

    const std::string folder = cacheDir() + "/41/";
    // The medal is not gained yet, so the ungained voice is used. The file name is the hash of the
    // whole URL, with the URL's extension put back after it.
    EXPECT_EQ(control->getMedalSoundPath(41, false),
              folder + CommonFunction::MD5(std::string("http://cdn.example/v1.2/voice/u41.mp3")) + ".mp3");
    // The gained voice has no extension in its last segment: a dot in a folder is not one.
    control->curMedalDetailInfo.isGain = 1;
    EXPECT_EQ(control->getMedalSoundPath(41, false),
              folder + CommonFunction::MD5(std::string("http://cdn.example/v1.2/voice/noextension")));
    EXPECT_EQ(control->getMedalSoundPath(42, false), "");  // not the current detail

    // Pictures: the URL with the host's suffix, hashed, under the medal's folder.
    EXPECT_EQ(control->getMedalImagePath(42),
              cacheDir() + "/42/" + CommonFunction::MD5(std::string("http://img/u42.png@200w")));
    // A medal that is not listed gives an empty path, not a folder without a file name.
    EXPECT_EQ(control->getMedalImagePath(99), "");
}
