// Every host-bridge operation reaches its Java method with its arguments, through the real JNI.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "App/AndroidControl.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/ZuVoAudioEngine.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "jvm/JvmTest.h"

using engine::JniHelper;
using zuvo::Interface;

namespace {

Interface* bridge() { return Interface::getInstance(); }

// The expected text is compared with the whole record, so a host call too many fails a row just as
// a missing one does.
struct Case {
    const char* name;
    std::function<void()> call;
    const char* expected;  // the host's record, "\n" between calls
};

} // namespace

using JvmInterfaceTest = JvmTest;

// Runs the rows in order against one host. The record is drained after each row, so a row sees its
// own calls and no leftovers. An entry is the host class without its package, the method, and the
// arguments joined by "|": setCollectBook(12, false) reads AppActivity.setCollectBook(12|false).
TEST_F(JvmInterfaceTest, EveryVoidOperationReachesItsHostMethod) {
    // Some rows pin how the bridge changes its arguments on the way. The last argument of
    // openRedirectUri is turned round: false sends true and then finishes the activity, true sends
    // false and lets it stay. track ends each item with "&", so id=1 and p=2 become id=1&p=2&, and
    // with no items the second argument is empty. openCollectionBookInfo(3) is recorded without an
    // argument.
    const Case cases[] = {
        {"exitGame", [] { bridge()->exitGame(); }, "ZuvoHelper.finishActivity()"},
        {"exitMedal", [] { bridge()->exitMedal(); }, "ZuvoHelper.finishActivity()"},
        {"exitZuVoCoinCenter", [] { bridge()->exitZuVoCoinCenter(); }, "ZuvoHelper.finishActivity()"},
        {"openZuvoCenter", [] { bridge()->openZuvoCenter(true); },
         "ZuvoBaseActivity.openZuvoCenter(true)\nZuvoHelper.finishActivity()"},
        {"openRedirectUri", [] { bridge()->openRedirectUri("zuvo://x?a=1", true, false); },
         "ZuvoBaseActivity.openRedirectUri(zuvo://x?a=1|true)\nZuvoHelper.finishActivity()"},
        {"openRedirectUri stay", [] { bridge()->openRedirectUri("zuvo://x", true, true); },
         "ZuvoBaseActivity.openRedirectUri(zuvo://x|false)"},
        {"gotoVipBuyLayer", [] { bridge()->gotoVipBuyLayer("map"); },
         "ZuvoBaseActivity.collectOrderData(||map)\n"
         "ZuvoBaseActivity.openRedirectUri(zuvo://openvipcharge?fromNative=true|false)\nZuvoHelper.finishActivity()"},
        {"collectOrderData", [] { bridge()->collectOrderData("shell"); }, "ZuvoBaseActivity.collectOrderData(||shell)"},
        {"gotoCoinHistoryLayer", [] { bridge()->gotoCoinHistoryLayer(); }, "MedalActivity.openCoinBillPage()"},
        {"openBookPlayer", [] { bridge()->openBookPlayer(9876543210L); }, "ZuvoBaseActivity.openBookPlayer(9876543210)"},
        {"needCloseIntroduceView", [] { bridge()->needCloseIntroduceView(); }, "MedalActivity.closeVelmoraIndexPage()"},
        {"noticeNativeInitialized", [] { bridge()->noticeNativeInitialized(); },
         "ZuvoBaseActivity.noticeNativeInitialized()"},
        {"showToast", [] { bridge()->showToast("读完了 🐳"); }, "ZuvoBaseActivity.showToast(读完了 🐳)"},
        {"vibrator", [] { bridge()->vibrator(); }, "ZuvoBaseActivity.vibrator()"},
        {"cancelVibrator", [] { bridge()->cancelVibrator(); }, "ZuvoBaseActivity.cancelVibrator()"},
        {"setOrientation", [] { bridge()->setOrientation(2); }, "AppActivity.setOrientation(2)"},
        {"setScreenLock", [] { bridge()->setScreenLock(true); }, "AppActivity.setScreenLock(true)"},
        {"setCollectBook", [] { bridge()->setCollectBook(12, false); }, "AppActivity.setCollectBook(12|false)"},
        {"shareBook", [] { bridge()->shareBook("t", "d", "u", "p", 4); }, "AppActivity.shareBook(t|d|u|p|4)"},
        {"openCollectionBookInfo", [] { bridge()->openCollectionBookInfo(3); }, "AppActivity.openCollectionBookInfo()"},
        {"buyCollectionBook", [] { bridge()->buyCollectionBook(3); }, "AppActivity.buyCollectionBook()"},
        {"updateUserDetail", [] { bridge()->updateUserDetail(); }, "MedalActivity.updateUserDetail()"},
        {"commitCoinMedalData", [] { bridge()->commitCoinMedalData(); }, "MedalActivity.commitCoinMedalData()"},
        {"shareMedal", [] { bridge()->shareMedal(1, "a", "b", "c", -2, 3); }, "MedalActivity.shareMedal(1|a|b|c|-2|3)"},
        {"track", [] { bridge()->track("open"); }, "ZuvoBaseActivity.trackHabit(open|)"},
        {"track items", [] { bridge()->track("read", {"id=1", "p=2"}); }, "ZuvoBaseActivity.trackHabit(read|id=1&p=2&)"},
        {"removeLaunchImage", [] { zuvo::AndroidControl::getInstance()->removeLaunchImage(); },
         "AppActivity.removeLaunchImage()"},
        {"audio", [] {
             // Seven calls share one row, so their order is checked as well. Player 1 is not
             // prepared in this test, and its calls must still go out. The seek position needs
             // more than 32 bits: cut to an int, 5000000000 would read 705032704.
             zuvo::ZuVoAudioEngine::start(1);
             zuvo::ZuVoAudioEngine::pause(1);
             zuvo::ZuVoAudioEngine::stop(1);
             zuvo::ZuVoAudioEngine::seekTo(1, 5000000000L);
             zuvo::ZuVoAudioEngine::setLoop(1, true);
             zuvo::ZuVoAudioEngine::setVolume(1, 0.5f);
             zuvo::ZuVoAudioEngine::release();
         },
         "ZuVoAudioPlayer.start(1)\nZuVoAudioPlayer.pause(1)\nZuVoAudioPlayer.stop(1)\n"
         "ZuVoAudioPlayer.seekTo(1|5000000000L)\nZuVoAudioPlayer.setLoop(1|true)\nZuVoAudioPlayer.setVolume(1|0.5f)\n"
         "ZuVoAudioPlayer.release()"},
    };
    for (const Case& c : cases) {
        c.call();
        // Checked before the record is read, because draining is itself a JNI call and few JNI
        // functions may be called while an exception is pending. It also clears the exception, so
        // a failing row does not spoil the next one.
        jvmtest::expectNoException();
        EXPECT_EQ(jvmtest::drain(), c.expected) << c.name;
    }
}

// Asks each query twice, first with no answer set and then with one. The first round shows the
// default the bridge falls back to, the second that the host's value gets through and the
// arguments arrive. The rows use different host methods, so an answer left by one row cannot reach
// another.
TEST_F(JvmInterfaceTest, EveryQueryReturnsTheHostsAnswer) {
    struct Query {
        // The host's name for the method, which is also the key its answer is stored under. It can
        // differ from the bridge's: getUserId asks getUserIdString.
        const char* method;
        const char* answer;
        // Brings every result to a string so that one loop can compare them. A bool is promoted to
        // int by std::to_string, so true reads "1" and false "0"; the loop rewrites the answer
        // "true" to match.
        std::function<std::string()> call;
        // Holds only what the host is handed. getAuthorizationString gets seven arguments here but
        // six are expected, as "form" does not go across.
        const char* expected;
    } queries[] = {
        {"getServerDomainName", "https://api.example", [] { return bridge()->getServerDomainName(); },
         "ZuvoBaseActivity.getServerDomainName()"},
        {"getUserAgentString", "ua", [] { return bridge()->getUserAgentString(); }, "ZuvoBaseActivity.getUserAgentString()"},
        {"getCookieString", "c=1", [] { return bridge()->getCookieString(); }, "ZuvoBaseActivity.getCookieString()"},
        {"getDateString", "Thu", [] { return bridge()->getDateString(); }, "ZuvoBaseActivity.getDateString()"},
        {"getRDIString", "rdi", [] { return bridge()->getRDIString(); }, "ZuvoBaseActivity.getRDIString()"},
        {"getAuthorizationString", "sig",
         [] { return bridge()->getAuthorizationString("POST", "*/*", "form", "Thu", "rdi", "/coin/task/list.json", "a=1"); },
         "ZuvoBaseActivity.getAuthorizationString(POST|*/*|Thu|rdi|/coin/task/list.json|a=1)"},
        {"getUserIdString", "用户42", [] { return bridge()->getUserId(); }, "MedalActivity.getUserIdString()"},
        {"getMedalCachePath", "/cache", [] { return bridge()->getMedalCacheDirectory(); }, "MedalActivity.getMedalCachePath()"},
        {"getTempPath", "/tmp", [] { return bridge()->getTempDirectory(); }, "MedalActivity.getTempPath()"},
        {"getHeadImagePath", "/head.png", [] { return bridge()->getHeadImagePath(); }, "MedalActivity.getHeadImagePath()"},
        {"getBookListJson", "[]", [] { return bridge()->getBookListJson(); }, "MedalActivity.getBookListJson()"},
        {"getDownloadMedalImageSuffixStr", "@2x", [] { return bridge()->getDownloadMedalImageSuffixStr(); },
         "MedalActivity.getDownloadMedalImageSuffixStr()"},
        {"getCollectionInfo", "{}", [] { return bridge()->getCollectionInfo(8); }, "AppActivity.getCollectionInfo()"},
        {"decryptString", "plain", [] { return bridge()->decodeBookDetailInfo("cipher", "key"); },
         "CryptoHelper.decryptString(cipher|key)"},
        {"getImgMD5String", "md5", [] { return bridge()->getImgMD5String("img"); }, "CryptoHelper.getImgMD5String(img)"},
        {"getCurBookTargetDirPath", "/books/7", [] { return zuvo::AndroidControl::getInstance()->getCurBookTargetDirPath(7); },
         "AppActivity.getCurBookTargetDirPath(7)"},
        {"getIsCollectBook", "true", [] { return std::to_string(bridge()->getIsCollectBook(5)); },
         "AppActivity.getIsCollectBook(5)"},
        {"checkIsReaded", "true", [] { return std::to_string(bridge()->checkIsReaded(5, 6)); },
         "AppActivity.checkIsReaded(5|6)"},
        {"getIsOpenQuestion", "true", [] { return std::to_string(bridge()->getIsOpenQuestion()); },
         "AppActivity.getIsOpenQuestion()"},
        {"getIsOpenVelmora", "true", [] { return std::to_string(bridge()->getIsOpenVelmora()); },
         "MedalActivity.getIsOpenVelmora()"},
        {"getIsVip", "true", [] { return std::to_string(bridge()->getIsVip()); }, "MedalActivity.getIsVip()"},
        {"getVipType", "3", [] { return std::to_string(bridge()->getVipType()); }, "MedalActivity.getVipType()"},
        {"prepare", "11", [] { return std::to_string(zuvo::ZuVoAudioEngine::prepare("a.mp3", true, 0.25f)); },
         "ZuVoAudioPlayer.prepare(a.mp3|true|0.25f)"},
        {"prepareEncrypted", "12",
         [] { return std::to_string(zuvo::ZuVoAudioEngine::prepareEncrypted("b.mp3", 4294967296L, 10, "k", false, 1.0f)); },
         "ZuVoAudioPlayer.prepareEncrypted(b.mp3|4294967296L|10|k|false|1.0f)"},
        {"getCurrentPosition", "1500", [] { return std::to_string(zuvo::ZuVoAudioEngine::getCurrentPosition(11)); },
         "ZuVoAudioPlayer.getCurrentPosition(11)"},
        {"getDuration", "9000", [] { return std::to_string(zuvo::ZuVoAudioEngine::getDuration(11)); },
         "ZuVoAudioPlayer.getDuration(11)"},
    };
    for (const Query& q : queries) {
        std::string expected = q.answer;
        if (expected == "true") expected = "1";
        // Unanswered first: "", false or 0.
        std::string unanswered = q.call();
        EXPECT_TRUE(unanswered == "" || unanswered == "0") << q.method << ": " << unanswered;
        // Drops the record of the unanswered call; otherwise the last check would find the same
        // call twice.
        jvmtest::drain();
        jvmtest::answer(q.method, q.answer);
        EXPECT_EQ(q.call(), expected) << q.method;
        EXPECT_EQ(jvmtest::drain(), q.expected) << q.method;
    }
}

// Goes through the ways a host call can fail: a null result, an exception, a missing method or
// class, and a signature that does not match. The caller gets "", 0 or false, and the Java
// exception must be gone before the next call.
TEST_F(JvmInterfaceTest, NullFailingAndMissingHostMethodsGiveDefaults) {
    jvmtest::answer("getUserIdString", "null");
    EXPECT_EQ(bridge()->getUserId(), "");

    jvmtest::answer("throw:getServerDomainName", "");
    // A real answer is set beside the throw, so the empty string below can only come from the
    // failure. An unanswered call would give "" too and prove nothing.
    jvmtest::answer("getServerDomainName", "https://api.example");
    EXPECT_EQ(bridge()->getServerDomainName(), "");
    jvmtest::answer("throw:getIsVip", "");
    jvmtest::answer("getIsVip", "true");
    EXPECT_FALSE(bridge()->getIsVip());
    jvmtest::answer("throw:vibrator", "");
    bridge()->vibrator();
    // The exceptions were cleared: the next call works.
    jvmtest::expectNoException();
    // The answer is 2 because 0 is also the default and would not show that the host was reached.
    jvmtest::answer("getVipType", "2");
    EXPECT_EQ(bridge()->getVipType(), 2);

    // This lookup and the next raise Java errors of their own, NoSuchMethodError for the method
    // and NoClassDefFoundError for the class. The helper has to clear them as well as return the
    // default.
    EXPECT_EQ(JniHelper::callStaticIntMethod(zuvo::javaclass::kBookActivity, "noSuchMethod", 1), 0);
    EXPECT_EQ(JniHelper::callStaticStringMethod("org/zuvo/app/NoSuchClass", "getText"), "");
    // A method that exists with another signature is missing too.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(zuvo::javaclass::kBookActivity, "getIsCollectBook", std::string("5")));
    jvmtest::expectNoException();
    // Dots and slashes name the same class.
    jvmtest::drain();
    JniHelper::callStaticVoidMethod("com/pelu/zuvo/base/ZuvoBaseActivity", "cancelVibrator");
    JniHelper::callStaticVoidMethod("org.zuvo.app.AppActivity", "buyCollectionBook");
    EXPECT_EQ(jvmtest::drain(), "ZuvoBaseActivity.cancelVibrator()\nAppActivity.buyCollectionBook()");
}

// decodeResInfo returns nothing itself. The decrypted bytes are handed to GameDataManager while
// the host call is still running, so they can be read there as soon as it returns, with no
// waiting.
TEST_F(JvmInterfaceTest, ResourceDecryptionIsAnsweredBeforeTheCallReturns) {
    auto* data = zuvo::GameDataManager::getInstance();
    bridge()->decodeResInfo("/books/7/p1.png", "k9");
    EXPECT_EQ(jvmtest::drain(), "CryptoHelper.decryptRes(/books/7/p1.png|k9)");
    ASSERT_GT(data->getDecryptedSize(), 0);
    // Built from pointer and length, so the data need not end in a zero byte. The host makes its
    // answer from the path and the key, which shows that both arrived whole.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getDecryptedData()), data->getDecryptedSize()),
              "plain:/books/7/p1.png:k9");

    // An empty answer and no answer both leave nothing to decode.
    jvmtest::answer("decryptRes", "empty");
    bridge()->decodeResInfo("/books/7/p2.png", "k9");
    // The size was above 0 after the first picture, so 0 now means that the old bytes were dropped
    // and cannot be taken for the second picture's.
    EXPECT_EQ(data->getDecryptedSize(), 0);
    jvmtest::answer("decryptRes", "silent");
    bridge()->decodeResInfo("/books/7/p4.png", "k9");
    EXPECT_EQ(data->getDecryptedSize(), 0);
}

// Checks calls from threads that Java did not start. A std::thread has no JNIEnv until it is
// attached to the VM, and the VM pointer the library kept is what makes attaching possible.
TEST_F(JvmInterfaceTest, AThreadWithoutAJavaFrameIsAttached) {
    // The library kept the VM that loaded it.
    JavaVM* vm = nullptr;
    ASSERT_EQ(jvmtest::env()->GetJavaVM(&vm), JNI_OK);
    EXPECT_EQ(JniHelper::getJavaVM(), vm);
    // As the package download thread does: the helper attaches it and finds the host's class.
    for (int i = 0; i < 3; ++i) {
        // Each round starts a new thread, so attaching has to work again after an earlier attached
        // thread has ended.
        std::thread worker([] { bridge()->showToast("网络错误"); });
        // Joining makes the call finish before the record is read, and a std::thread destroyed
        // while still joinable ends the program.
        worker.join();
    }
    EXPECT_EQ(jvmtest::drain(), "ZuvoBaseActivity.showToast(网络错误)\nZuvoBaseActivity.showToast(网络错误)\n"
                                "ZuvoBaseActivity.showToast(网络错误)");
}
