/*
 * Answers the library's calls to its host by method name and traces each call with its arguments
 * and result. callStatic() is the way in: it gets the value from answer(), then formats it for the
 * trace. A method that is not listed falls through to a default read from its signature. Finish
 * requests and toasts are only recorded here, for the run to query later.
 */
#include "DesktopHost.h"

#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "Trace.h"
#include "base/Utils.h"

namespace desktop {

namespace {

// Formats a value for the trace. Strings are quoted, and one longer than 60 characters is cut: 61
// characters become the first 57 and three dots.
std::string show(const engine::JavaValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const {
            std::string t = s.size() > 60 ? s.substr(0, 57) + "..." : s;
            return "\"" + t + "\"";
        }
    };
    return std::visit(Visitor{}, v);
}

// An argument that is missing or is not a string reads as empty, so answer() needs no checks of
// its own.
std::string text(const engine::HostCall& call, std::size_t i) {
    if (i >= call.args.size()) return "";
    if (auto* s = std::get_if<std::string>(&call.args[i])) return *s;
    return "";
}

// The same for integers, with 0 for an argument that is missing or of another type.
int number(const engine::HostCall& call, std::size_t i) {
    if (i >= call.args.size()) return 0;
    if (auto* n = std::get_if<int>(&call.args[i])) return *n;
    return 0;
}

// The result kind the signature asks for, so an unanswered method still reads as its default.
engine::JavaValue defaultFor(const std::string& signature) {
    // The return type is the character after the last closing bracket: "(I)Z" gives Z and so
    // false. A signature without a bracket, or with nothing after it, counts as V and gives the
    // empty value.
    auto close = signature.rfind(')');
    char r = close == std::string::npos || close + 1 >= signature.size() ? 'V' : signature[close + 1];
    switch (r) {
    case 'Z': return false;
    case 'I': return 0;
    case 'J': return std::int64_t{0};
    case 'F': return 0.0f;
    case 'L': return std::string();
    default: return {};
    }
}

} // namespace

DesktopHost::DesktopHost(const std::string& serverBase) : _serverBase(serverBase) {
    std::random_device rd;
    std::ostringstream key;
    // Four random values written in hex, one after the other, make up the key.
    for (int i = 0; i < 4; ++i) key << std::hex << rd();
    _signingKey = key.str();
}

std::string DesktopHost::lastToast() const {
    // Takes the same lock as showToast, so the text is never read while it is being replaced.
    std::lock_guard<std::mutex> lock(_toastMutex);
    return _lastToast;
}

std::string DesktopHost::decipherText(const std::string& text) { return engine::utils::base64Decode(text); }

std::string DesktopHost::signature(const engine::HostCall& call) const {
    std::string joined = _signingKey;
    // The key comes first, then each argument on a line of its own. An argument that is not a
    // string adds an empty line, so the others keep their places: "a", 5, "b" adds the lines "a",
    // "" and "b".
    for (const auto& a : call.args) joined += "\n" + (std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : "");
    return "desktop " + zuvo::CommonFunction::MD5(joined);
}

engine::JavaValue DesktopHost::callStatic(const engine::HostCall& call) {
    // Answered before anything is traced, so lines written while answering come ahead of the
    // call's own line.
    engine::JavaValue result = answer(call);
    std::string args;
    for (const auto& a : call.args) args += (args.empty() ? "" : ", ") + show(a);
    // The signature is a secret of the request: the trace shows that one was made, not its value.
    std::string shown = call.method == "getAuthorizationString" ? "\"desktop <signature>\"" : show(result);
    // A call without a result is traced without an arrow.
    if (std::holds_alternative<std::monostate>(result)) Trace::line("host", "%s(%s)", call.method.c_str(), args.c_str());
    else Trace::line("host", "%s(%s) -> %s", call.method.c_str(), args.c_str(), shown.c_str());
    return result;
}

engine::JavaValue DesktopHost::answer(const engine::HostCall& call) {
    const std::string& m = call.method;
    if (m == "getServerDomainName") return _serverBase;
    if (m == "getUserIdString") return std::string("desktop-user");
    if (m == "getUserAgentString") return std::string("zuvo-desktop/1.0");
    if (m == "getCookieString") return std::string("");
    if (m == "getRDIString") return std::string("desktop");
    // The format ends in a literal GMT, which is why the time is broken down with gmtime_r and not
    // as local time.
    if (m == "getDateString") {
        char buf[64];
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
        return std::string(buf);
    }
    if (m == "getAuthorizationString") return signature(call);
    if (m == "getIsOpenQuestion") return true;
    if (m == "getIsVip") return _answers.member;
    // The book id is the first argument; without one, 0 is looked up.
    if (m == "getIsCollectBook") return _answers.collected.count(number(call, 0)) > 0;
    if (m == "checkIsReaded") return _answers.read.count(number(call, 0)) > 0;
    if (m == "getIsAppStoreChecking") return false;
    if (m == "showToast") {
        // The counter is atomic and needs no lock; the text does.
        ++_toasts;
        std::lock_guard<std::mutex> lock(_toastMutex);
        _lastToast = text(call, 0);
        return {};
    }
    // Only raises a flag: the page does not end here, the run loop sees the flag after the frame.
    if (m == "finishActivity") {
        _finish = true;
        return {};
    }
    if (m == "decryptString") return decipherText(text(call, 0));
    if (m == "decryptRes") {
        // Answers the way the host does: the bytes reach the library before the call returns.
        std::ifstream in(text(call, 0), std::ios::binary);
        // Reads the whole file; one that cannot be opened gives no bytes, and the manager is then
        // handed a size of 0.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* data = zuvo::GameDataManager::getInstance();
        data->setDecryptedData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        return std::string();
    }
    return defaultFor(call.signature);
}

} // namespace desktop
