#pragma once
// The in-game book list the host hands over as JSON.
#include <string>
#include <vector>

#include "base/Ref.h"

namespace zuvo {

struct GameBookModel {
    int sourceId = 0;
    // Cover address.
    std::string image;
};

class GameBookControl : public engine::Ref {
public:
    static GameBookControl* getInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    static void purgeInstance();
    virtual ~GameBookControl();

    // An array of book objects replaces the list; text that is not such an array changes
    // nothing. Entries that are not objects, and members of the wrong kind, are skipped.
    void parseBookListJson(const std::string& text);
    const std::vector<GameBookModel>& getBookList() const { return books; }

private:
    GameBookControl() = default;
    static GameBookControl* s_instance;
    std::vector<GameBookModel> books;
};

} // namespace zuvo
