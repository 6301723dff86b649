#pragma once
// The album's data: the category chain (categories, then their medals), the pages it makes,
// and one medal's detail. Posts "kRequestMedalInfoSuccess" when the chain ends, with or without
// new pages, and "kRequestMedalDetailSuccess" with the parsed medal.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Singleton.h"
#include "Medal/MedalCategoryVO.h"
#include "base/Ref.h"

class MedalControl : public engine::Ref, public zuvo::Singleton<MedalControl> {
    friend zuvo::Singleton<MedalControl>;
public:
    // Cancels the pending requests and ends the album's data; touches only what still exists.
    static void exitMedal();
    // Ends the loading flag when the control still exists: screens leaving after the teardown
    // must not make it again.
    static void clearLoading();

    // GET "/medal/getMedalCategoryList.json", then the medals of every category.
    void requestMedalList();
    // GET "/medal/getMedalListByCategoryIdList.json?categoryIds=%5B3%2C1%5D".
    void requestMedalInfoByIdList(const std::vector<unsigned>& ids);
    // GET "/medal/getMedalDetail.json?medalId=N" with the tag "GetMedalDetailTag_N".
    void requestMedalDetail(unsigned medalId);

    static void requestMedalTableCallback(const char* tag, bool ok, nlohmann::json& data, const char* error,
                                          void* userData);
    static void requestAllMedalInfoCallback(const char* tag, bool ok, nlohmann::json& data, const char* error,
                                            void* userData);
    static void requestMedalDetailCallback(const char* tag, bool ok, nlohmann::json& data, const char* error,
                                           void* userData);

    // The medal-list reply in album order: category 1 first, category 2 next to it, and the
    // missing one of the two added empty when only one came.
    std::vector<zuvo::MedalCategoryExtendVO> parseResponseJson(const nlohmann::json& data);
    // Rebuilds the ids and pages: categories of more than nine medals get a page per nine.
    void configMedalList(const std::vector<zuvo::MedalCategoryExtendVO>& categories);

    bool isLoading = false;
    std::vector<int> categoryIdList;
    std::vector<MedalCategoryVO> medalPageList;
    std::map<std::string, std::string> categoryNameMap;

private:
    MedalControl() = default;
};
