#pragma once
// The bridge to the Java host app: every operation calls one static host method.
#include <functional>
#include <string>
#include <vector>

#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

class Interface : public engine::Ref, public Singleton<Interface> {
public:
    virtual ~Interface();

    // Pages and activity.
    void exitGame();
    void exitMedal();
    // Pops a coin centre pushed over another module, otherwise ends the page.
    void exitZuVoCoinCenter();
    // Given by the frame, which knows the modules: ends a coin-centre visit pushed over another
    // module's scene and answers true, or answers false when the visit is a page of its own.
    using PushedVisitExit = std::function<bool()>;
    static void setCoinCenterPushedExit(PushedVisitExit exit);
    void openZuvoCenter(bool flag);
    void openRedirectUri(const std::string& uri, bool flag, bool stay);
    void gotoVipBuyLayer(const std::string& tag);
    void collectOrderData(const std::string& tag);
    void gotoCoinHistoryLayer();
    void openBookPlayer(long bookId);
    void needCloseIntroduceView();
    void noticeNativeInitialized();
    void showToast(const std::string& text);
    void vibrator();
    void cancelVibrator();

    // Book player.
    void setOrientation(int orientation);
    void setScreenLock(bool lock);
    void setCollectBook(int bookId, bool collect);
    bool getIsCollectBook(int bookId);
    bool checkIsReaded(int a, int b);
    bool getIsOpenQuestion();
    void shareBook(const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d, int e);
    void openCollectionBookInfo(int id);
    void buyCollectionBook(int id);
    std::string getCollectionInfo(int id);
    void openBook(int a, int b, int c);
    void pauseBook(int a, int b, int c);
    void resumeBook(int a, int b, int c);
    void playBook(int a, int b, int c);
    void stopBook(int a, int b, int c);

    // Server requests.
    std::string getServerDomainName();
    std::string getUserAgentString();
    std::string getCookieString();
    std::string getDateString();
    std::string getRDIString();
    std::string getAuthorizationString(const std::string& method, const std::string& accept,
                                       const std::string& contentType, const std::string& date,
                                       const std::string& rdi, const std::string& path,
                                       const std::string& body);
    std::string getAcceptString();

    // User, medal album and coin centre.
    std::string getUserId();
    std::string getMedalCacheDirectory();
    std::string getTempDirectory();
    std::string getHeadImagePath();
    std::string getBookListJson();
    std::string getDownloadMedalImageSuffixStr();
    void updateUserDetail();
    void commitCoinMedalData();
    bool getIsOpenVelmora();
    bool getIsVip();
    int getVipType();
    void shareMedal(int a, const std::string& b, const std::string& c, const std::string& d,
                    int e, int f);

    // Analytics and diagnostics.
    void track(const std::string& name);
    // Items are "key=value"; each is sent followed by "&".
    void track(const std::string& name, const std::vector<std::string>& items);
    void logToFile(const std::string& text);
    bool getIsAppStoreChecking();

    // Content decryption.
    std::string decodeBookDetailInfo(const std::string& text, const std::string& key);
    // The host answers through the decryption entry before this returns; the bytes are then
    // in GameDataManager's decrypted buffer (empty when the host did not answer).
    void decodeResInfo(const std::string& path, const std::string& key);
    std::string getImgMD5String(const std::string& text);

private:
    friend Singleton<Interface>;
    Interface() = default;
};

// Milliseconds since 1970.
long long getCurrentMillisecond();

} // namespace zuvo
