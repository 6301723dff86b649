#pragma once
// Character-set conversion (iconv) and small UTF-8 helpers.
#include <string>

namespace zuvo {

// 0 on success, -1 when the converter cannot be opened or the conversion fails.
int code_convert(const char* from, const char* to, const char* in, unsigned inLength,
                 char* out, unsigned outLength);
int utf8_len(const char* text);
int utf8_cmp(const char* a, const char* b);
int ucs2_len(const unsigned short* text);
// A query value for a URL: unreserved characters (letters, digits, "-._~") stay, every other
// byte becomes %XX, so a value cannot add parameters or end the query.
std::string urlEncode(const std::string& text);
// The extension of a URL's last path segment, from its last "." ("" when it has none), so a
// dot in a host or folder name is never taken for one.
std::string urlExtension(const std::string& url);

class utility {
public:
    // GB2312 to UTF-8; the input unchanged when it does not convert.
    static std::string a_u8(const std::string& text);
    // UTF-8 to GB2312; "Error" when it does not convert.
    static std::string u8_a(const std::string& text);
    static int is_zh_ch(char c);
};

} // namespace zuvo
