#pragma once
// The coin-centre mascot: blows each unripe bubble out of its mouth until it ripens or is
// released early, then lets it float into the garden; and speaks by situation.
#include <functional>
#include <string>
#include <vector>

#include "scene/Component.h"

namespace engine {
class EventListenerCustom;
class Node;
class Timeline;
namespace ui {
class Button;
}
}

namespace zuvo {

struct SpeakAniModel;

class CoinZuvoNPC : public engine::Component {
public:
    static constexpr const char* COMPONENT_NAME = "CoinZuvoNPC";
    static CoinZuvoNPC* create();
    ~CoinZuvoNPC() override;

    void onAdd() override;
    void onRemove() override;
    // Leaving the stage cuts the speech short.
    void onExit() override;

    // remaining (seconds until the tapped bubble ripens) and time (seconds since 1970, UTC)
    // matter for type 2 only.
    void speakAni(int type, long long remaining, long long time);
    void freshBubbles() { updateBubble(); }
    // The server released the bubble being blown.
    void freeBubble();
    // The release did not happen: the ripening timer runs again and a tap may ask again.
    void freeBubbleFailed();
    void setTouchEnable(bool enabled);
    void onClick();

    // The key of a tapped unripe bubble's speech; "" when remaining or time is 0.
    static std::string uncompletedBubbleKey(long long remaining, long long time);
    // The row to speak for a situation; r in [0, 1] draws the weighted choice. Null for none.
    static const SpeakAniModel* chooseSpeech(const std::vector<SpeakAniModel>& rows, int type, long long remaining,
                                             long long time, double r);

    long long getCurBubbleId() const { return _curId; }
    bool isBlowing() const { return _blowing; }
    bool isFreed() const { return _freed; }
    bool isReleasePending() const { return _releasePending; }
    engine::Timeline* getTimeline() const { return _timeline; }
    // The animation playing now ("normal", "blow_begin", ...).
    const std::string& getCurrentAni() const { return _aniName; }
    // The sound of the last speech, "" before any.
    const std::string& getLastSpeech() const { return _lastSpeech; }

protected:
    CoinZuvoNPC() { setName(COMPONENT_NAME); }

private:
    void initZuvoAni();
    void normalAni();
    void playAni(const std::string& name, std::function<void()> callback, int loops, bool backToNormal,
                 bool fireWhenForever);
    void updateBubble();
    void scheduleCurBubble();
    void stopBlowBubble();
    void blowBubbleBegin(long long id);
    void blowingBubble();
    void blowBubbleEnd();
    void playSound(const std::string& name, bool loop);
    void onFrameEvent(const std::string& event);
    void endBlow();

    long long _curId = -1;
    int _loops = 0;
    unsigned _speechEffect = 0;
    engine::Timeline* _timeline = nullptr;  // retained
    engine::ui::Button* _clickBtn = nullptr;
    engine::Node* _mouth = nullptr;
    bool _blowing = false;
    bool _freed = false;
    bool _releasePending = false;
    std::function<void()> _aniCallback;
    std::string _aniName;
    std::string _lastSpeech;
    engine::EventListenerCustom* _errorListener = nullptr;
};

} // namespace zuvo
