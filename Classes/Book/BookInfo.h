#pragma once
// Plain records of the picture-book player: books, series, page descriptions and quizzes.
#include <string>
#include <vector>
#include <nlohmann/json_fwd.hpp>

namespace zuvo {

struct BookBaseInfo {
    float width = 0;
    float height = 0;
    std::string summary;
    std::string playUrl;
};

struct BookInfo : BookBaseInfo {
    int bookId = 0;
    std::string coverUrl;
    int categoryId = 0;
    std::string name;
    int extFlag = 0;        // bit 0x2000: may be read without subscription
    int pageCount = 0;
    int direction = 0;      // orientation code handed to the host when reading starts
    std::string author;
    int minAge = 0, maxAge = 0;
    int type = 0;
    int version = 0;
    std::string itemName;
    std::string traceId;
    int index = 0;
    int clickCount = 0;
    bool unLock = false;
    std::string downloadUrl;
    int status = 0;
    int plcurrency = 0;
    std::string logo;
    int collectId = 0;      // 0 for a book outside any series
};

struct BookCollectionDetailInfo : BookBaseInfo {
    int categoryId = 0;
    std::string name;
    std::string coverUrl;
    int extFlag = 0;
    int collectId = 0;
    int count = 0;
    std::string bannerUrl;
    int type = 0;
    std::string introduction;
    int clickCount = 0;
    int subscribeCount = 0;
    double price = 0;       // cents
    std::string serialize;
    std::string recommend;  // share text
    std::string imageUrl;
    std::string backImage;
    std::string explainAudio;
    int subscribe = 0;      // 1: the user has subscribed
    std::vector<BookInfo> items;
    double originalPrice = 0;
    bool isCommonStyle = false;
    int status = 0;
    std::vector<int> dimensionIdList;
};

struct BookPageSpriteModel {
    std::string image;
    std::string sound;
    float x = 0, y = 0;
    float anchorX = 0, anchorY = 0;
    int z = 0;
    int tag = -1;
    float opacity = 0;
    float rotation = 0;
    float scale = 1;
    bool touchenable = false;
};

struct BookPageAnimationPropertyModel {
    float delay = 0;
    int framecount = 0;
    float duration = 0;
    float angle = 0;
    float opacity = 0;
    float scaleX = 0, scaleY = 0;
    float x = 0, y = 0;                         // end position
    float controlPoint1X = 0, controlPoint1Y = 0;
    float controlPoint2X = 0, controlPoint2Y = 0;
};

struct BookPageAnimationModel {
    std::string style;
    std::string category;   // "auto" or "touch"
    BookPageAnimationPropertyModel property;
};

struct BookPageAnimationGroupItemModel {
    std::string event;       // "receive": triggered by a touch on another sprite
    int spritetag = 0;
    std::string animationtype;
    float times = 0;
    std::vector<BookPageAnimationModel> animations;
    bool isEventRecicver() const { return event == "receive"; }
};

struct BookPageParticleItemModel {
    std::string image, category, particle;
    float x = 0, y = 0;
};

struct BookPageSkeletalItemModel {
    std::string editorplatform, texturefile, datafile, sound;
    float x = 0, y = 0;
    int tag = 0;
    float opacity = 0, scale = 0;
    bool touchenable = false, isalphadetection = false;
};

struct BookPageSKAnimationModel {
    std::string animation;
    float playtimes = 0;
    float delay = 0;
};

struct BookPageSKAnimationGroupItemModel {
    std::string event;
    int spritetag = 0;
    std::string animationtype;
    std::vector<BookPageSKAnimationModel> animations;
    std::string armature;
    std::string category;
};

struct BookPageInfo {
    int index = 0;
    std::string sound;
    std::string image;
    bool interrupt = false;
    std::string pagetype;
    float begin_delay = 0;
    float end_delay = 0;
    std::vector<BookPageSpriteModel> sprites;
    std::vector<std::vector<BookPageAnimationGroupItemModel>> animationGroups;
    std::vector<std::vector<BookPageParticleItemModel>> particles;
    std::vector<std::vector<BookPageSkeletalItemModel>> skeletals;
    std::vector<std::vector<BookPageSKAnimationGroupItemModel>> skAnimationGroups;
};

struct BookDetailInfo {
    std::string image;
    std::string background_sound;
    int page_count = 0;
    std::vector<BookPageInfo> pages;
    std::string encryptKey;
    std::string detail;
};

struct BookQuestionInfo {
    int questionId = 0;
    std::string question;   // address of the question picture
    std::string txt;
    std::string soundUrl;
    int showInPage = 0;
    std::vector<int> answer; // 1-based numbers of the right options
    std::string kind;
    bool answered = false;
    std::vector<std::string> options;
};

struct BookQuestionDetailInfo {
    int type = 0;
    std::vector<BookQuestionInfo> questions;
};

// Readers of server replies: checked access in a fixed order; a missing key or a value of the
// wrong kind stops the reading there, keeps what was read and writes a debug line.
void from_json(const nlohmann::json& j, BookInfo& book);
void from_json(const nlohmann::json& j, BookQuestionInfo& question);
void from_json(const nlohmann::json& j, BookQuestionDetailInfo& quiz);

} // namespace zuvo
