#pragma once
// Medal records shared by the game's medal puzzles, the coin centre's exchange and showcase,
// and the album. Plain values; the server's readers live beside them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuvo {

// One gain rule of a medal. "brlt" and "srlt" count seconds.
struct MedalRuleVO {
    std::string dimen;
    int count = 0;
    int userCount = 0;
    std::string holiday;     // "M-D" when the rule counts down to a festival
    std::string serverDate;  // "Y-M-D"
};

// One medal as the coin centre lists it.
struct IPMedalItemInfo {
    unsigned categoryId = 1;  // from the enclosing category, never from the medal
    unsigned medalId = 1;
    std::string name;
    std::string description;
    std::string soundUrl;
    std::string ungainSoundUrl;
    std::string unGainImg;
    std::string gainImg;
    std::string gainDescription;
    unsigned isGain = 0;
    int zuvoCoin = 0;
};

// One medal's detail: what the showcase and the buy pop-up show.
struct IPMedalDetailInfo : IPMedalItemInfo {
    std::string buttonText;
    std::string actionUrl;
    unsigned onlineStatus = 1;
    std::vector<std::string> strDateList;
    std::vector<MedalRuleVO> medalRuleVOList;
};

// One medal as the album reads it.
struct MedalDetailVO {
    int medalId = 0;
    std::string name;
    std::string description;
    std::string soundUrl;
    std::string ungainSoundUrl;
    std::string unGainImg;
    std::string gainImg;
    std::string gainDescription;
    int isGain = 0;
    std::string buttonText;
    std::string actionUrl;
    int onlineStatus = 0;
    int zuvoCoin = 0;
    int ipCategoryId = 1;
    std::vector<std::string> strDateList;
    std::vector<MedalRuleVO> medalRuleVOList;
    // Set by the album for a medal of the coming-up category; not in the reply.
    bool displayUngainStyle = false;

    IPMedalDetailInfo convertIPMedalDetailInfo() const;
};

// One entry of the medal category list.
struct MedalCategoryDTO {
    int id = 0;
    std::string name;
};

// One category with its medals, from the medal-list reply.
struct MedalCategoryExtendVO {
    int categoryId = 0;
    std::string categoryName;  // filled from the category list
    std::vector<MedalDetailVO> medalExtendVOList;
};

// Tolerant readers: a key is taken only when present and of its kind; a reading error stops
// that record (the fields read stay) and is logged as "medal %s", "rule %s" or "medalExtend %s".
void from_json(const nlohmann::json& j, MedalRuleVO& rule);
void from_json(const nlohmann::json& j, MedalDetailVO& medal);
void from_json(const nlohmann::json& j, MedalCategoryDTO& category);
void from_json(const nlohmann::json& j, MedalCategoryExtendVO& category);

// The medal picture cache shared by the album's cells, the showcase, the buy pop-up and the
// exchange rows: the host's medal folder + "/" + id + "/" + MD5 of the URL with the host's
// picture suffix; "" for an empty URL. A view whose file is missing waits for the download
// event medalImageEvent(id) (voices: medalSoundEvent(id)).
std::string medalPictureCachePath(unsigned medalId, const std::string& pictureUrl);
// The URL a medal picture is downloaded from: the picture URL with the host's suffix.
std::string medalPictureUrl(const std::string& pictureUrl);
// Whole days from the server date "Y-M-D" to the festival "M-D" strictly after it (this
// year's, else next year's), both at local midnight; 0 for a text that does not parse.
int medalFestivalDiffDays(const std::string& holiday, const std::string& serverDate);
std::string medalImageEvent(unsigned medalId);
std::string medalSoundEvent(unsigned medalId);

} // namespace zuvo
