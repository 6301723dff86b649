#pragma once
// The in-game book list the host hands over as JSON.
#include <string>
#include <vector>

#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

struct GameBookModel {
    int sourceId = 0;
    // Cover address.
    std::string image;
};

class GameBookControl : public engine::Ref, public Singleton<GameBookControl> {
public:
    virtual ~GameBookControl();

    // An array of book objects replaces the list; text that is not such an array changes
    // nothing. Entries that are not objects, and members of the wrong kind, are skipped.
    void parseBookListJson(const std::string& text);
    const std::vector<GameBookModel>& getBookList() const { return books; }

private:
    friend Singleton<GameBookControl>;
    GameBookControl() = default;
    std::vector<GameBookModel> books;
};

} // namespace zuvo
