/*
 * Forwards the native side's requests to static Java methods through JniHelper, choosing the host
 * class by area: base activity, book activity, medal activity or crypto helper. Most results come
 * straight back as the host call's return value. Resource decryption differs: its bytes arrive in
 * GameDataManager's shared buffer, which is emptied before the request. Calls that leave a page
 * ask the host for the next page first and finish the activity afterwards. Leaving the coin centre
 * first consults a handler that another module may have installed.
 */
#include "App/Interface.h"

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"

using engine::JniHelper;
namespace jc = zuvo::javaclass;

namespace zuvo {

namespace {

// Shared by the whole process rather than held by the singleton, so it can be set before an
// Interface exists. Empty until then, which exitZuVoCoinCenter treats as a visit with a page of
// its own.
Interface::PushedVisitExit s_coinCenterPushedExit;

// The membership purchase page; the query tells the host the native side sent the child there.
constexpr const char* kVipChargeUri = "zuvo://openvipcharge?fromNative=true";

void finishActivity() { JniHelper::callStaticVoidMethod(jc::kEngineHelper, "finishActivity"); }

} // namespace

Interface::~Interface() {
}

// Pages and activity.

void Interface::exitGame() { finishActivity(); }

void Interface::exitMedal() { finishActivity(); }

void Interface::exitZuVoCoinCenter() {
    // The handler both decides and acts: true means that it has already ended the visit, and
    // finishing the activity as well would close the page underneath.
    if (s_coinCenterPushedExit && s_coinCenterPushedExit()) return;
    finishActivity();
}

// Replaces any earlier handler; an empty function restores the plain finish.
void Interface::setCoinCenterPushedExit(PushedVisitExit exit) { s_coinCenterPushedExit = std::move(exit); }

void Interface::openZuvoCenter(bool flag) {
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "openZuvoCenter", flag);
    // Comes after the open request, so the host is told where to go before this page ends.
    finishActivity();
}

void Interface::openRedirectUri(const std::string& uri, bool flag, bool stay) {
    // The host receives true only when flag is set, the page is not staying and the address does
    // not contain "openvelmoraindex". With flag true and stay true it therefore receives false.
    bool send = flag && !stay && uri.find("openvelmoraindex") == std::string::npos;
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "openRedirectUri", uri, send);
    // With stay set, this page remains under the one that opens.
    if (!stay) finishActivity();
}

void Interface::gotoVipBuyLayer(const std::string& tag) {
    // Sent first, because the redirect below is made with stay false and finishes the activity.
    collectOrderData(tag);
    openRedirectUri(kVipChargeUri, false, false);
}

void Interface::collectOrderData(const std::string& tag) {
    // The host method takes three strings; only the last, the tag, is filled from here.
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "collectOrderData", std::string(), std::string(), tag);
}

void Interface::gotoCoinHistoryLayer() { JniHelper::callStaticVoidMethod(jc::kMedalActivity, "openCoinBillPage"); }

void Interface::openBookPlayer(long bookId) {
    // The id crosses the bridge as decimal text, not as a number: 42 is sent as "42".
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "openBookPlayer", std::to_string(bookId));
}

void Interface::needCloseIntroduceView() {
    JniHelper::callStaticVoidMethod(jc::kMedalActivity, "closeVelmoraIndexPage");
}

void Interface::noticeNativeInitialized() {
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "noticeNativeInitialized");
}

void Interface::showToast(const std::string& text) {
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "showToast", text);
}

void Interface::vibrator() { JniHelper::callStaticVoidMethod(jc::kBaseActivity, "vibrator"); }

void Interface::cancelVibrator() { JniHelper::callStaticVoidMethod(jc::kBaseActivity, "cancelVibrator"); }

// Book player.

void Interface::setOrientation(int orientation) {
    JniHelper::callStaticVoidMethod(jc::kBookActivity, "setOrientation", orientation);
}

void Interface::setScreenLock(bool lock) { JniHelper::callStaticVoidMethod(jc::kBookActivity, "setScreenLock", lock); }

void Interface::setCollectBook(int bookId, bool collect) {
    JniHelper::callStaticVoidMethod(jc::kBookActivity, "setCollectBook", bookId, collect);
}

bool Interface::getIsCollectBook(int bookId) {
    return JniHelper::callStaticBooleanMethod(jc::kBookActivity, "getIsCollectBook", bookId);
}

bool Interface::checkIsReaded(int a, int b) {
    return JniHelper::callStaticBooleanMethod(jc::kBookActivity, "checkIsReaded", a, b);
}

bool Interface::getIsOpenQuestion() { return JniHelper::callStaticBooleanMethod(jc::kBookActivity, "getIsOpenQuestion"); }

void Interface::shareBook(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                          int e) {
    JniHelper::callStaticVoidMethod(jc::kBookActivity, "shareBook", a, b, c, d, e);
}

void Interface::openCollectionBookInfo(int) {
    // The id stays on this side: the host method is called without arguments, as in the two
    // collection calls that follow.
    JniHelper::callStaticVoidMethod(jc::kBookActivity, "openCollectionBookInfo");
}

void Interface::buyCollectionBook(int) { JniHelper::callStaticVoidMethod(jc::kBookActivity, "buyCollectionBook"); }

std::string Interface::getCollectionInfo(int) {
    return JniHelper::callStaticStringMethod(jc::kBookActivity, "getCollectionInfo");
}

void Interface::openBook(int, int, int) {}
void Interface::pauseBook(int, int, int) {}
void Interface::resumeBook(int, int, int) {}
void Interface::playBook(int, int, int) {}
void Interface::stopBook(int, int, int) {}

// Server requests.

std::string Interface::getServerDomainName() {
    return JniHelper::callStaticStringMethod(jc::kBaseActivity, "getServerDomainName");
}

std::string Interface::getUserAgentString() {
    return JniHelper::callStaticStringMethod(jc::kBaseActivity, "getUserAgentString");
}

std::string Interface::getCookieString() { return JniHelper::callStaticStringMethod(jc::kBaseActivity, "getCookieString"); }

std::string Interface::getDateString() { return JniHelper::callStaticStringMethod(jc::kBaseActivity, "getDateString"); }

std::string Interface::getRDIString() { return JniHelper::callStaticStringMethod(jc::kBaseActivity, "getRDIString"); }

// The content type is accepted but not forwarded; the other six strings go to the host in this
// order. Date and rdi come from the caller instead of being fetched again, so one request can use
// the same values here and in its headers.
std::string Interface::getAuthorizationString(const std::string& method, const std::string& accept,
                                              const std::string& /*contentType*/, const std::string& date,
                                              const std::string& rdi, const std::string& path,
                                              const std::string& body) {
    return JniHelper::callStaticStringMethod(jc::kBaseActivity, "getAuthorizationString", method, accept, date, rdi,
                                             path, body);
}

// The HTTP wildcard for any media type, answered without asking the host.
std::string Interface::getAcceptString() { return "*/*"; }

// User, medal album and coin centre.

std::string Interface::getUserId() { return JniHelper::callStaticStringMethod(jc::kMedalActivity, "getUserIdString"); }

std::string Interface::getMedalCacheDirectory() {
    return JniHelper::callStaticStringMethod(jc::kMedalActivity, "getMedalCachePath");
}

std::string Interface::getTempDirectory() { return JniHelper::callStaticStringMethod(jc::kMedalActivity, "getTempPath"); }

std::string Interface::getHeadImagePath() {
    return JniHelper::callStaticStringMethod(jc::kMedalActivity, "getHeadImagePath");
}

std::string Interface::getBookListJson() { return JniHelper::callStaticStringMethod(jc::kMedalActivity, "getBookListJson"); }

std::string Interface::getDownloadMedalImageSuffixStr() {
    return JniHelper::callStaticStringMethod(jc::kMedalActivity, "getDownloadMedalImageSuffixStr");
}

void Interface::updateUserDetail() { JniHelper::callStaticVoidMethod(jc::kMedalActivity, "updateUserDetail"); }

void Interface::commitCoinMedalData() { JniHelper::callStaticVoidMethod(jc::kMedalActivity, "commitCoinMedalData"); }

bool Interface::getIsOpenVelmora() { return JniHelper::callStaticBooleanMethod(jc::kMedalActivity, "getIsOpenVelmora"); }

bool Interface::getIsVip() { return JniHelper::callStaticBooleanMethod(jc::kMedalActivity, "getIsVip"); }

int Interface::getVipType() { return JniHelper::callStaticIntMethod(jc::kMedalActivity, "getVipType"); }

void Interface::shareMedal(int a, const std::string& b, const std::string& c, const std::string& d, int e, int f) {
    JniHelper::callStaticVoidMethod(jc::kMedalActivity, "shareMedal", a, b, c, d, e, f);
}

// Analytics and diagnostics.

void Interface::track(const std::string& name) {
    // Uses the same host method as the overload with items, with empty text in their place.
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "trackHabit", name, std::string());
}

// Joins the items in order, so "id=3" and "from=home" are sent as "id=3&from=home&". Nothing is
// escaped, so an item holding '&' reads as two. An empty list sends empty text, just like the
// overload without items.
void Interface::track(const std::string& name, const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += item;
        text += "&";
    }
    JniHelper::callStaticVoidMethod(jc::kBaseActivity, "trackHabit", name, text);
}

void Interface::logToFile(const std::string&) {}

bool Interface::getIsAppStoreChecking() { return false; }

// Content decryption.

std::string Interface::decodeBookDetailInfo(const std::string& text, const std::string& key) {
    // The plain text is the return value here; the shared decrypted buffer is not touched.
    return JniHelper::callStaticStringMethod(jc::kCryptoHelper, "decryptString", text, key);
}

void Interface::decodeResInfo(const std::string& path, const std::string& key) {
    // A host that does not answer must not leave the previous picture's bytes to be read.
    GameDataManager::getInstance()->setDecryptedData(nullptr, 0);
    // The returned string is ignored, since the answer is delivered through setDecryptedData
    // during this call. That is why the reset has to come before it: afterwards it would wipe the
    // new size. The buffer holds one answer at a time, so use or copy the bytes before decoding
    // the next resource.
    JniHelper::callStaticStringMethod(jc::kCryptoHelper, "decryptRes", path, key);
}

std::string Interface::getImgMD5String(const std::string& text) {
    return JniHelper::callStaticStringMethod(jc::kCryptoHelper, "getImgMD5String", text);
}

// A free function, so callers can read the clock without creating the bridge singleton.
long long getCurrentMillisecond() { return CommonFunction::getTickCount(); }

} // namespace zuvo
