#pragma once
// The medal puzzle's data: the medal categories and their medals from the album's endpoints,
// grouped into medal tables, and one piece record per medal with its cached picture.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Data/GameMedalModels.h"
#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

class GameMedalControl : public engine::Ref, public Singleton<GameMedalControl> {
public:
    static constexpr const char* kCategoryListTag = "GetMedalListTag";
    static constexpr const char* kMedalListTag = "GetAllMedalInfoByIdListTag";
    static constexpr const char* kOneCategoryTag = "GetMedalInfoByIdTag";
    static constexpr const char* kMedalsReadyEvent = "kRequestMedalInfoSuccess";

    using MedalList = std::vector<GameMedalItemInfo>;

    virtual ~GameMedalControl();

    // Categories first; their reply asks for the medals of all of them.
    void requestMedalList();
    void requestMedalInfoByIdList(const std::vector<unsigned>& categoryIds);
    void requestMedalInfoById(unsigned categoryId);

    // The first medal with that id, tables in ascending order; null when none.
    std::shared_ptr<const GameMedalItemInfo> getMedalItemInfoByMedalId(unsigned medalId) const;
    unsigned getMedalTableIdByMedalId(unsigned medalId) const;
    // The medal's picture in the medal picture cache; "" for a medal no table holds.
    std::string getMedalPath(unsigned medalId) const;

    const std::vector<std::shared_ptr<GameMedalListTable>>& getCategories() const { return categories; }
    // Categories 1 and 2 form table 1; any other category c forms table c - 1.
    const std::map<unsigned, std::shared_ptr<MedalList>>& getMedalTables() const { return medalTables; }
    const std::map<unsigned, std::shared_ptr<MedalPuzzlePieceModle>>& getMedalPieces() const { return medalPieces; }

    // Reply steps, applied on the GL thread.
    void applyCategories(const nlohmann::json& data);
    void applyMedalList(const nlohmann::json& data);
    void applyOneCategory(unsigned categoryId, const nlohmann::json& data);

private:
    friend Singleton<GameMedalControl>;
    GameMedalControl() = default;
    static void onCategories(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onMedalList(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onOneCategory(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);

    std::vector<std::shared_ptr<GameMedalListTable>> categories;
    std::map<unsigned, std::shared_ptr<MedalList>> medalTables;
    std::map<unsigned, std::shared_ptr<MedalPuzzlePieceModle>> medalPieces;
};

} // namespace zuvo
