#pragma once
// The exchange tab's data: categories, medals in rows of two, one medal's detail, the gift
// levels, and the exchange itself.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Singleton.h"
#include "CoinCenter/ExchangeMedalRecords.h"

namespace engine {
class EventListenerCustom;
}

namespace zuvo {

class ExchangeMedalControl : public Singleton<ExchangeMedalControl> {
    friend Singleton<ExchangeMedalControl>;
public:
    virtual ~ExchangeMedalControl();

    // GET "/ipmedal/getIPCategoryList.json", then the medals of every category.
    void requestIPMedalCategoryList();
    // GET "/ipmedal/getIPMedalListByCategoryIdList.json?categoryIds=%5B1%2C2%5D"; posts
    // "GetIPAllMedalInfoByIdListTag".
    void requestIPMedalInfoByIdList(const std::vector<unsigned>& ids);
    // GET "/medal/getMedalDetail.json?medalId=N"; posts "GetMedalDetailInfoTag".
    void requestIPMedalDetailInfo(unsigned medalId);
    // GET "/ipmedal/exchangeMedal.json?medalId=N"; posts "requestExchangeIPMedalTag" with the id.
    void requestExchangeIPMedal(unsigned medalId);
    // GET "/ipmedal/getIPMedalLevelList.json"; posts "requestIPMedalGiftTag".
    void requestIPMedalGiftInfo();

    // The query value of a category id list: "%5B" ids joined by "%2C" "%5D".
    static std::string categoryIdsQuery(const std::vector<unsigned>& ids);

    // Applies a medal-list reply's data: the rows are rebuilt, categories in id order, two
    // medals a row (the last medal of an odd category in a row of its own).
    void receiveMedalList(const nlohmann::json& data);
    // Applies an exchange of a listed medal: the price is paid, the medal is gained and the
    // exchanged count rises. False when the medal is not listed.
    bool applyExchange(unsigned medalId);

    const IPMedalItemInfo* getMedalItemInfoByMedalId(unsigned id) const;
    unsigned getMedalIndexByMedalId(unsigned id) const;
    std::shared_ptr<IPMedalCaterotyList> getIPMedalCaterotyById(int id) const;
    std::vector<const IPMedalItemInfo*> getMedalItemVecByCategoryId(unsigned id) const;
    // The chest of that level, by its id (never by the server's order); null when none.
    const MedalGiftBoxModel* getGiftBoxByLevelId(unsigned levelId) const;
    // Cache path of the listed medal's picture (gained or not), "" when none.
    std::string getMedalImagePath(unsigned id) const;
    // Cache path of the current detail's voice, "" for another medal or no URL.
    std::string getMedalSoundPath(unsigned id, bool ungained) const;
    void setCurIPMedalDatailInfo(const IPMedalDetailInfo& info) { curMedalDetailInfo = info; }

    // Forgets the lists (a new account must not see the previous one's medals).
    void clearLists();

    std::vector<std::shared_ptr<IPMedalCaterotyList>> categoryList;
    std::map<unsigned, std::vector<IPMedalItemInfo>> medalRowMap;
    IPMedalDetailInfo curMedalDetailInfo;
    ExchangeMedalModel exchangeMedalModel;

private:
    ExchangeMedalControl();
    engine::EventListenerCustom* _accountListener = nullptr;
};

} // namespace zuvo
