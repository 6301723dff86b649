/*
 * Keeps settings as one JSON object in memory and mirrors it to a file in the writable folder. The
 * constructor loads that file once. Getters look a key up under the mutex and return the caller's
 * default when the value is absent or of a type they do not convert. Setters and deletion change
 * the object, mark it dirty and save before releasing the mutex, so memory and file move together
 * unless a write fails.
 */
#include "files/UserDefault.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

namespace {
UserDefault* g_instance = nullptr;
const char* kTag = "UserDefault";
} // namespace

struct UserDefault::Impl {
    std::mutex mutex;
    std::string path;
    nlohmann::json values = nlohmann::json::object();
    // Cleared only by a save that got as far as the rename. After a failed write it stays true, so
    // the next change or destroyInstance tries again.
    bool dirty = false;

    // The pointer leads into values, so it holds only while the caller keeps the mutex; the
    // getters copy the value out before they unlock. A null key counts as absent.
    const nlohmann::json* find(const char* key) const {
        if (!key) return nullptr;
        auto it = values.find(key);
        return it == values.end() ? nullptr : &*it;
    }
    // The device's store keeps each change at once; the process may end without a flush.
    void set(const char* key, nlohmann::json value) {
        if (!key) return;
        std::lock_guard<std::mutex> lock(mutex);
        // Inserts or replaces, and the new value may have another type than the old one.
        values[key] = std::move(value);
        dirty = true;
        save();
    }
    // Called with the mutex held.
    void save();
};

UserDefault::UserDefault() : _impl(new Impl) {
    _impl->path = getFilePath();
    std::ifstream in(_impl->path, std::ios::binary);
    // With no file yet, the store starts as an empty object and is not dirty.
    if (!in) return;
    // A damaged file starts the store afresh rather than stopping the engine.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, bad input gives a discarded value, which is not an object.
    // Well-formed JSON of another kind, such as [1], is refused here too.
    if (parsed.is_object()) {
        _impl->values = std::move(parsed);
    } else {
        logPrint(LOG_WARN, kTag, "ignoring unreadable %s", _impl->path.c_str());
    }
}

UserDefault* UserDefault::getInstance() {
    if (!g_instance) g_instance = new UserDefault();
    return g_instance;
}

void UserDefault::destroyInstance() {
    if (!g_instance) return;
    // flush locks the mutex itself, so it is called without the lock.
    if (g_instance->_impl->dirty) g_instance->flush();
    delete g_instance->_impl;
    delete g_instance;
    g_instance = nullptr;
}

std::string UserDefault::getFilePath() { return FileUtils::getInstance()->getWritablePath() + "UserDefault.json"; }

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const auto* v = _impl->find(key);
    if (v && v->is_boolean()) return v->get<bool>();
    if (v && v->is_number()) return v->get<double>() != 0;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const auto* v = _impl->find(key);
    // Tested before is_number, which is also true for integers. Other numbers are cut toward zero:
    // 2.9 reads as 2.
    if (v && v->is_number_integer()) return static_cast<int>(v->get<long long>());
    if (v && v->is_number()) return static_cast<int>(v->get<double>());
    if (v && v->is_boolean()) return v->get<bool>() ? 1 : 0;
    return defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const auto* v = _impl->find(key);
    // Unlike getIntegerForKey, a stored boolean is not converted and yields the default.
    if (v && v->is_number()) return v->get<double>();
    return defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    const auto* v = _impl->find(key);
    if (v && v->is_string()) return v->get<std::string>();
    return defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { _impl->set(key, value); }
void UserDefault::setIntegerForKey(const char* key, int value) { _impl->set(key, value); }
void UserDefault::setFloatForKey(const char* key, float value) { _impl->set(key, static_cast<double>(value)); }
void UserDefault::setDoubleForKey(const char* key, double value) { _impl->set(key, value); }
void UserDefault::setStringForKey(const char* key, const std::string& value) { _impl->set(key, value); }

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Deleting an absent key writes nothing.
    if (_impl->values.erase(key) > 0) {
        _impl->dirty = true;
        _impl->save();
    }
}

void UserDefault::flush() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->save();
}

void UserDefault::Impl::save() {
    // Written beside the file and renamed over it, so a crash never leaves half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            // Invalid UTF-8 in a string is replaced instead of making dump throw.
            out << values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out.close();
        }
        // Tested after close, so an error while flushing the last bytes counts as well as a failed
        // open.
        if (!out) {
            logPrint(LOG_WARN, kTag, "cannot write %s", temp.c_str());
            std::remove(temp.c_str());
            return;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        logPrint(LOG_WARN, kTag, "cannot replace %s", path.c_str());
        std::remove(temp.c_str());
        return;
    }
    dirty = false;
}

} // namespace engine
