#pragma once
// The quiz screen after the last page: one question with its picture, words and spoken
// question, and two to four picture options. A right option is marked and cheered and the
// end screen follows; a wrong one shakes. Pictures and the sound are cached in the book's
// quiz folder and downloaded when missing.
#include <string>
#include "Book/BookBaseLayer.h"
#include "base/Types.h"

namespace engine {
namespace ui {
class PageView;
class Widget;
} // namespace ui
} // namespace engine

namespace zuvo {

struct BookQuestionInfo;

class BookQuestionLayer : public BookBaseLayer {
public:
    ENGINE_CREATE_FUNC(BookQuestionLayer)

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void displayUI() override;

    void loadQuestionPage(int index);
    // Fits the picture into the box with its proportions kept (sets its scale).
    void cutImageSize(engine::Node* image, const engine::Size& box);
    // The size a w × h picture takes in the box.
    static engine::Size fittedSize(const engine::Size& picture, const engine::Size& box);
    // Where option i of n stands, in the page view of size view; false for counts other
    // than 2 to 4 (the option keeps its default position).
    static bool optionPosition(int i, int n, bool portrait, bool tall, bool hasPicture, const engine::Size& view,
                               engine::Vec2& position);
    void onClickOptionItem(engine::Ref* sender);
    void onPlaySoundBtn(engine::Ref* sender);

    // The quiz folder of a question: bookFolder + "/question/" + questionId.
    static std::string questionFolder(const BookQuestionInfo& question);

    engine::ui::PageView* getPageView() const { return _pageView; }
    // Option i's picture (tag i), or with -1 the question's picture; null when there is none.
    engine::ui::Widget* getOption(int index) const;
    bool isSoundPlayed() const { return _soundPlayed; }

    static constexpr float kSwipe = 5;

private:
    BookQuestionLayer() = default;
    BookQuestionInfo* question();
    void addMark(engine::Node* option);
    void playQuestionSound(const std::string& file);
    // The question shown has been answered.
    bool questionAnswered();

    engine::Vec2 _touchStart;
    engine::ui::PageView* _pageView = nullptr;
    int _questionCount = 0;
    int _questionIndex = 0;
    std::string _questionSoundFile;
    bool _soundPlayed = false;
};

} // namespace zuvo
