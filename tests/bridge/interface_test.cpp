// The host bridge's own rules, through the C++ host seam.
#include <string>
#include <thread>
#include <vector>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "bridge/BridgeTest.h"
#include "jni/JavaClassPaths.h"

using engine::HostCall;
using engine::JavaValue;
using zuvo::Interface;
namespace jc = zuvo::javaclass;

namespace {

Interface* bridge() { return Interface::getInstance(); }

// The arguments of a call as text, "|" between them.
std::string args(const HostCall& c) {
    std::string out;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        // The separator goes before each argument but the first, so an empty last argument still
        // shows: "open_book" with an empty string gives "open_book|".
        if (i) out += "|";
        // The variant is matched by its exact type, so a flag prints as "true" and never as 1. The
        // "L" and "f" endings keep a 64-bit or float argument apart from an int of the same value,
        // and what matches none of the types prints as "null".
        const JavaValue& v = c.args[i];
        if (auto* s = std::get_if<std::string>(&v)) out += *s;
        else if (auto* b = std::get_if<bool>(&v)) out += *b ? "true" : "false";
        else if (auto* n = std::get_if<int>(&v)) out += std::to_string(*n);
        else if (auto* l = std::get_if<std::int64_t>(&v)) out += std::to_string(*l) + "L";
        else if (auto* f = std::get_if<float>(&v)) out += std::to_string(*f) + "f";
        else out += "null";
    }
    return out;
}

// Method names of every recorded call, in order.
std::vector<std::string> methods(const engine::RecordingHost& host) {
    std::vector<std::string> out;
    for (const auto& c : host.calls()) out.push_back(c.method);
    return out;
}

} // namespace

using InterfaceTest = BridgeTest;

TEST_F(InterfaceTest, RedirectSendsTrueOnlyForAFlaggedLinkThatLeavesThePage) {
    // The rows follow two rules. The page is finished whenever stay is false. The host gets "true"
    // only if the flag is set, stay is false and the link is not the index link, which is why the
    // third row sends "false" and still finishes.
    struct Case {
        const char* uri;
        bool flag, stay;
        const char* sent;
        bool finishes;
    } cases[] = {
        {"zuvo://openbook?id=1", true, false, "true", true},
        {"zuvo://openbook?id=1", false, false, "false", true},
        {"zuvo://openvelmoraindex", true, false, "false", true},
        {"zuvo://openbook?id=1", true, true, "false", false},
        {"", false, true, "false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + (c.flag ? " flag" : "") + (c.stay ? " stay" : ""));
        // The recorder keeps its calls from row to row; without clearing it, the check for exactly
        // one call would fail from the second row on.
        host.clear();
        bridge()->openRedirectUri(c.uri, c.flag, c.stay);
        auto sent = host.callsOf("openRedirectUri");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].classPath, jc::kBaseActivity);
        // Only the link and one boolean cross to Java. The stay argument is settled on the C++
        // side and shows just in that boolean and in the finish call.
        EXPECT_EQ(sent[0].signature, "(Ljava/lang/String;Z)V");
        EXPECT_EQ(args(sent[0]), std::string(c.uri) + "|" + c.sent);
        EXPECT_EQ(host.callsOf("finishActivity").size(), c.finishes ? 1u : 0u);
    }
}

TEST_F(InterfaceTest, TrackWritesEachItemFollowedByAnAmpersand) {
    bridge()->track("open_book");
    bridge()->track("read", {"bookId=12", "page=3"});
    bridge()->track("none", {});
    auto sent = host.callsOf("trackHabit");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    // A call without a list and one with an empty list both send an empty second string, so the
    // host method gets two arguments every time.
    EXPECT_EQ(args(sent[0]), "open_book|");
    EXPECT_EQ(args(sent[1]), "read|bookId=12&page=3&");
    EXPECT_EQ(args(sent[2]), "none|");
}

TEST_F(InterfaceTest, VipBuyRecordsTheOrderThenOpensThePurchaseLinkAndEndsThePage) {
    bridge()->gotoVipBuyLayer("game_store");
    // The order is part of the check: the order data goes out before the link is opened, and the
    // page ends last.
    EXPECT_EQ(methods(host), (std::vector<std::string>{"collectOrderData", "openRedirectUri", "finishActivity"}));
    auto calls = host.calls();
    // Only the third argument is filled, with the source name the caller gave; the first two go
    // out as empty strings.
    EXPECT_EQ(args(calls[0]), "||game_store");
    EXPECT_EQ(args(calls[1]), "zuvo://openvipcharge?fromNative=true|false");
    // The finish goes to the engine helper class, not to the base activity that takes the
    // redirect.
    EXPECT_EQ(calls[2].classPath, jc::kEngineHelper);
}

TEST_F(InterfaceTest, CoinCentreOpensTheHostsOwnAndEndsThePage) {
    bridge()->openZuvoCenter(true);
    EXPECT_EQ(methods(host), (std::vector<std::string>{"openZuvoCenter", "finishActivity"}));
    EXPECT_EQ(args(host.calls()[0]), "true");
}

TEST_F(InterfaceTest, AuthorizationLeavesOutTheContentType) {
    host.answer(jc::kBaseActivity, "getAuthorizationString", std::string("sig"));
    // Seven strings go in and six come out. The third, "text/plain", is dropped, so "Thu" moves up
    // to third place, while the empty last argument is still sent.
    EXPECT_EQ(bridge()->getAuthorizationString("GET", "*/*", "text/plain", "Thu", "rdi", "/game/user/info.json", ""),
              "sig");
    auto sent = host.callsOf("getAuthorizationString");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                 "Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    EXPECT_EQ(args(sent[0]), "GET|*/*|Thu|rdi|/game/user/info.json|");
}

TEST_F(InterfaceTest, AHostThatDoesNotAnswerGivesTheDefaults) {
    // Nothing is answered: every typed result reads as its default.
    EXPECT_EQ(bridge()->getUserId(), "");
    EXPECT_EQ(bridge()->getServerDomainName(), "");
    EXPECT_FALSE(bridge()->getIsVip());
    EXPECT_EQ(bridge()->getVipType(), 0);
    // A result of the wrong type is no answer either.
    host.answer(jc::kMedalActivity, "getVipType", std::string("3"));
    host.answer(jc::kMedalActivity, "getIsVip", 1);
    // The string "3" is not parsed into a number, and the integer 1 is not taken for true; a
    // mismatch counts as no answer.
    EXPECT_EQ(bridge()->getVipType(), 0);
    EXPECT_FALSE(bridge()->getIsVip());
    // A later answer for the same method replaces the earlier one, and the 3 shows that the zeros
    // above were defaults and not a fixed result.
    host.answer(jc::kMedalActivity, "getVipType", 3);
    EXPECT_EQ(bridge()->getVipType(), 3);
}

TEST_F(InterfaceTest, CallsThatReachNoHost) {
    EXPECT_EQ(bridge()->getAcceptString(), "*/*");
    EXPECT_FALSE(bridge()->getIsAppStoreChecking());
    bridge()->logToFile(">>>> request");
    bridge()->openBook(1, 2, 3);
    bridge()->pauseBook(1, 2, 3);
    bridge()->resumeBook(1, 2, 3);
    bridge()->playBook(1, 2, 3);
    bridge()->stopBook(1, 2, 3);
    // The recorder notes calls even when no answer is set, so an empty list proves that none of
    // the calls above went out to Java.
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(InterfaceTest, ResourceDecryptionReadsTheAnswerGivenDuringTheCall) {
    auto* data = zuvo::GameDataManager::getInstance();
    // The plain bytes do not come back as the result. The handler puts them into the shared
    // GameDataManager while the call is still running, and the string it returns is not used.
    host.on(jc::kCryptoHelper, "decryptRes", [data](const HostCall& c) -> JavaValue {
        std::string plain = "plain:" + std::get<std::string>(c.args[0]);
        data->setDecryptedData(reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
        return std::string("ignored");
    });
    bridge()->decodeResInfo("page1.png", "k");
    // "plain:" has 6 bytes and "page1.png" has 9, which makes 15.
    ASSERT_EQ(data->getDecryptedSize(), 15);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getDecryptedData()), 15), "plain:page1.png");

    // A host that does not answer leaves nothing to decode, not the previous picture.
    host.answer(jc::kCryptoHelper, "decryptRes", std::string());
    bridge()->decodeResInfo("page2.png", "k");
    // The new answer never touches the data manager, so a size of 0 means that decodeResInfo
    // itself dropped the 15 bytes of the first picture.
    EXPECT_EQ(data->getDecryptedSize(), 0);
}

TEST_F(InterfaceTest, ToastFromAnotherThreadReachesTheHost) {
    std::thread worker([] { bridge()->showToast("download failed"); });
    // Joining first means that the recorder is read only after the worker is done with it. As no
    // frame runs, the call must have gone out from the worker and not have waited for the engine's
    // thread.
    worker.join();
    auto sent = host.callsOf("showToast");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(args(sent[0]), "download failed");
}

TEST_F(InterfaceTest, CurrentMillisecondIsPositiveAndGrowsAcrossASecond) {
    long long prev = zuvo::getCurrentMillisecond();
    // The bound has thirteen digits; a clock that counted in seconds would give ten and fail here.
    EXPECT_GT(prev, 1600000000000LL);
    // Sample until the next whole second: a wrong unit for the microseconds would step back there.
    for (;;) {
        long long now = zuvo::getCurrentMillisecond();
        // Compared before the loop can end, so the step over the second is checked too: from 5999
        // to 6000 the quotients 5 and 6 differ and the loop stops, but only after 6000 >= 5999 has
        // been tested. The loop lasts about a second at most.
        ASSERT_GE(now, prev);
        if (now / 1000 != prev / 1000) break;
        prev = now;
    }
}
