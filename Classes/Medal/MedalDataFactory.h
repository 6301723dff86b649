#pragma once
// The album's settings: the category it opens on, and whether it skips the opening book.
class MedalDataFactory {
public:
    static MedalDataFactory* getInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    static void purgeInstance();

    int getDefaultCategoryId() const { return _defaultCategoryId; }
    void setDefaultCategoryId(int id) { _defaultCategoryId = id; }
    bool getIgnoreOpenMedalAniamte() const { return _ignoreOpenMedalAniamte; }
    void setIgnoreOpenMedalAniamte(bool ignore) { _ignoreOpenMedalAniamte = ignore; }

private:
    MedalDataFactory() = default;
    static MedalDataFactory* s_instance;
    int _defaultCategoryId = 0;
    bool _ignoreOpenMedalAniamte = false;
};
