#pragma once
// The full-screen showcase of one medal: its wing animation, picture, texts, voice, gain dates
// or progress, and one button that shares a gained medal or follows its action link (from the
// album, the coin-centre links push the coin centre over the album).
#include <string>

#include "App/MedalRecords.h"
#include "scene/Node.h"

namespace zuvo {

class MedalShowLayer : public engine::Node {
public:
    static MedalShowLayer* create(const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained);
    void onEnter() override;
    void onExit() override;
    virtual bool init(const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained);

    void displayUI();
    void preDownLoadMedalSound(const std::string& path);
    void onClickGetBtn(engine::Ref* sender);

    // Whole days from the server date "Y-M-D" to the festival "M-D": this year's when it is
    // still to come, else next year's.
    static int getDiffDays(const std::string& holiday, const std::string& serverDate);
    // The text cut where `limit` bytes of whole characters end (a wide character counts 3),
    // with `ellipsis` appended when the cut reaches `keep` bytes.
    static std::string cutText(const std::string& text, int limit, int keep, const char* ellipsis);

    bool isShownGained() const { return _medal.isGain == 1 && !_showUngained; }
    bool isFreeMedal() const { return _medal.zuvoCoin < 1; }

private:
    void playSounds();
    void showPicture(engine::Node* target, const std::string& pictureUrl);
    void buildGrayWing(engine::Node* panel, const engine::Vec2& at);
    void buildWingAnimation(engine::Node* panel, const engine::Vec2& at);
    void buildTips(engine::Node* root);

    IPMedalDetailInfo _medal;
    bool _fromAlbum = false;
    bool _showUngained = false;
};

} // namespace zuvo
