#pragma once
// Key-value settings, kept as a file in the writable path so they survive a restart.
// Every change is written at once; flush writes again (kept for callers that ask for it).
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the in-memory instance (the file stays); the next getInstance reads the file again.
    static void destroyInstance();
    static std::string getFilePath();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);
    // Writes the values to the file (changes are already written as they are made).
    void flush();

private:
    UserDefault();
    struct Impl;
    Impl* _impl;
};

} // namespace engine
