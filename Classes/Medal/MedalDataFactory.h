#pragma once
// The album's settings: the category it opens on, and whether it skips the opening book.
#include "App/Singleton.h"

class MedalDataFactory : public zuvo::Singleton<MedalDataFactory> {
    friend zuvo::Singleton<MedalDataFactory>;

public:
    int getDefaultCategoryId() const { return _defaultCategoryId; }
    void setDefaultCategoryId(int id) { _defaultCategoryId = id; }
    bool getIgnoreOpenMedalAniamte() const { return _ignoreOpenMedalAniamte; }
    void setIgnoreOpenMedalAniamte(bool ignore) { _ignoreOpenMedalAniamte = ignore; }

private:
    MedalDataFactory() = default;
    int _defaultCategoryId = 0;
    bool _ignoreOpenMedalAniamte = false;
};
