#pragma once
// Helpers of page rendering: file paths of the current book, sprites from page records,
// engine actions from animation records, and pictures deciphered by the host.
#include <string>
#include <vector>
#include "Book/BookInfo.h"
#include "App/Singleton.h"
#include "base/Ref.h"

namespace engine {
class FiniteTimeAction;
class Texture2D;
} // namespace engine

namespace zuvo {

class BookPageSprite;

class BookPlayControl : public engine::Ref, public Singleton<BookPlayControl> {
public:
    ~BookPlayControl() override;

    // bookFolder + "/" + name.
    std::string soundFilePath(const std::string& name) const;
    std::string imageFilePath(const std::string& name) const;

    // From a cached sprite frame of that name, else from the book's file; null when neither exists.
    BookPageSprite* createBookSprite(int bookId, const BookPageSpriteModel& model);
    // Null for an unknown style or a frame animation that cannot be built.
    engine::FiniteTimeAction* createAction(BookPageSprite* sprite, const BookPageAnimationModel& animation);

    // Runs the group's animations of one category, combined as its animationtype says.
    void runAnimationGroup(BookPageSprite* sprite, const BookPageAnimationGroupItemModel& group,
                           const std::string& category);
    void runAnimationGroupCategoryAuto(BookPageSprite* sprite, const BookPageAnimationGroupItemModel& group);
    void runAnimationGroupCategoryTouch(BookPageSprite* sprite, const BookPageAnimationGroupItemModel& group);
    void runAnimationGroupCategoryAuto(BookPageSprite* sprite, const std::vector<BookPageAnimationGroupItemModel>& groups);
    void runAnimationGroupCategoryTouch(BookPageSprite* sprite, const std::vector<BookPageAnimationGroupItemModel>& groups);

    // Asks the host to decipher a picture with the book's key; null when no byte comes back.
    engine::Texture2D* decodeImgRes(const std::string& path, const std::string& name);
    // Asks the host to decipher a sound and writes it next to the file as "<name>_0.mp3";
    // "" when there is no key, no byte came back or the file cannot be written.
    std::string decodeSoundRes(const std::string& path);
    // The sound key is configuration, never part of the program.
    void setSoundKey(const std::string& key) { _soundKey = key; }

    // The key under which deciphered pictures share one cache entry.
    static constexpr const char* kDecodedTextureKey = "test";

private:
    friend Singleton<BookPlayControl>;
    BookPlayControl() = default;
    engine::FiniteTimeAction* createFrameAnimation(BookPageSprite* sprite, const BookPageAnimationPropertyModel& p);
    std::string _soundKey;
};

} // namespace zuvo
