#pragma once
// One picture of a book page: placed from its record, speaks its sound when an opaque pixel
// is touched and then sets off the "receive" animations of its neighbours.
#include <string>
#include <vector>
#include "Book/BookInfo.h"
#include "visual/Sprite.h"

namespace engine { class Touch; }

namespace zuvo {

class BookPageSprite : public engine::Sprite {
public:
    static BookPageSprite* create(int bookId, const std::string& file, const BookPageSpriteModel& model);
    static BookPageSprite* createWithSpriteFrameName(int bookId, const std::string& frameName,
                                                     const BookPageSpriteModel& model);
    ~BookPageSprite() override;

    bool initWithFile(const std::string& filename) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Whether the touch lies inside the content rectangle (own coordinates).
    bool touchHits(engine::Touch* touch) const;

    // The animation-group list of the page that this sprite runs (not owned).
    void setGroupList(const std::vector<BookPageAnimationGroupItemModel>* groups) { _groups = groups; }
    const std::vector<BookPageAnimationGroupItemModel>* getGroupList() const { return _groups; }
    const BookPageSpriteModel* getModel() const { return _model; }
    int getSoundId() const { return _soundId; }
    // The file or frame name the picture came from; frame animations are found by it.
    const std::string& getSourceName() const { return _sourceName; }

private:
    BookPageSprite(int bookId, const BookPageSpriteModel& model);
    void initSprite();
    void onTouchEnded(engine::Touch* touch);

    const std::vector<BookPageAnimationGroupItemModel>* _groups = nullptr;
    int _bookId = 0;
    const BookPageSpriteModel* _model = nullptr;
    int _soundId;
    std::string _sourceName;
};

} // namespace zuvo
