/*
 * Converts text between GB2312 and UTF-8 through iconv, and measures, compares and URL-encodes
 * byte strings. Both utility converters give code_convert a zero-filled buffer sized for the
 * longest result, then read that buffer as a C string. They differ on failure: a_u8 hands back its
 * input, u8_a a fixed word.
 */
#include "TextUtility.h"

#include <cstring>
#include <vector>

#include <iconv.h>

namespace zuvo {

int code_convert(const char* from, const char* to, const char* in, unsigned inLength,
                 char* out, unsigned outLength) {
    if (!out || outLength == 0) return -1;
    // Zeroing here terminates the result, since iconv writes no final NUL; outLength must
    // therefore exceed the converted size.
    std::memset(out, 0, outLength);
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* inPtr = const_cast<char*>(in);
    std::size_t inLeft = inLength;
    char* outPtr = out;
    std::size_t outLeft = outLength;
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return r == static_cast<std::size_t>(-1) ? -1 : 0;
}

int utf8_len(const char* text) {
    if (!text) return 0;
    int count = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Continuation bytes have the form 10xxxxxx and are skipped, so C3 A9 counts as one
        // character.
        if ((*p & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Byte order equals code point order in UTF-8. Neither pointer may be null.
int utf8_cmp(const char* a, const char* b) {
    const std::size_t la = std::strlen(a), lb = std::strlen(b);
    const int r = std::memcmp(a, b, la < lb ? la : lb);
    if (r != 0) return r;
    return la == lb ? 0 : (la > lb ? 1 : -1);
}

int ucs2_len(const unsigned short* text) {
    if (!text) return 0;
    int count = 0;
    while (text[count]) ++count;
    return count;
}

std::string utility::a_u8(const std::string& text) {
    if (text.empty()) return "";
    const std::size_t size = text.size() * 4 + 2;
    std::vector<char> out(size);
    if (code_convert("gb2312", "utf-8", text.data(), static_cast<unsigned>(text.size()), out.data(),
                     static_cast<unsigned>(size)) != 0)
        return text;
    return std::string(out.data());
}

std::string utility::u8_a(const std::string& text) {
    if (text.empty()) return "";
    const std::size_t size = text.size() * 4 + 2;
    std::vector<char> out(size);
    if (code_convert("utf-8", "gb2312", text.data(), static_cast<unsigned>(text.size()), out.data(),
                     static_cast<unsigned>(size)) != 0)
        return "Error";
    return std::string(out.data());
}

// Both results are nonzero, so compare with 1 instead of testing for truth.
int utility::is_zh_ch(char c) {
    return (static_cast<unsigned char>(c) & 0x80) ? 1 : -1;
}

std::string urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The byte must be unsigned: a negative char would make c >> 4 a negative index.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string urlExtension(const std::string& url) {
    const std::size_t slash = url.find_last_of('/');
    const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = url.find_last_of('.');
    // For "host.com/cover", dot is 4 and from is 9, so the result is empty.
    return dot == std::string::npos || dot < from ? std::string() : url.substr(dot);
}

} // namespace zuvo
