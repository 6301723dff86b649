#pragma once
// The book player's one shared state: the book being read, its series, its page description,
// its quiz, the recommendations and the flags the player's screens share.
#include <string>
#include <vector>
#include <rapidjson/document.h>
#include "Book/BookInfo.h"
#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

class BookLoadControl : public engine::Ref, public Singleton<BookLoadControl> {
public:
    // Stores the host's book, series, folder and start page. Opens no screen.
    void startPlay(const std::string& bookJson, const std::string& bookFolder, int startPage,
                   const std::string& collectionJson);

    // JSON text of the host's records → record; a text that does not parse leaves it as it was.
    // Outside JSON (the host, the server, book files): too deep a nesting is refused, and
    // the parse does not recurse. False when the text is refused or does not parse.
    static bool parseJson(rapidjson::Document& doc, const std::string& text);
    static void parseBookBaseInfo(const std::string& text, BookInfo& book);
    static void parseCollectionBookInfo(const std::string& text, BookCollectionDetailInfo& collection);
    static void parseBookBaseInfo(const rapidjson::Value& object, BookInfo& book);
    // Reads the description file ("ebook.json") into `detail`; false when it is not valid JSON.
    bool parseBookDetailInfo(const std::string& path);
    static void paseBookPageInfo(const rapidjson::Value& page, BookPageInfo& info);

    // Makes a recommended book the current one, read from its first page in `folder`: the
    // previous book's pages, quiz and (unless the new book is of the same series) series go.
    // The book's package address is its download address when it has no play address.
    void switchToBook(const BookInfo& next, const std::string& folder);

    // Stores a quiz reply; the quiz is on only when it holds at least one question.
    void setQuiz(const BookQuestionDetailInfo& quiz);

    BookCollectionDetailInfo collection;
    BookInfo book;
    BookDetailInfo detail;
    std::string bookFolder;   // without a trailing "/"
    int currentPage = 0;      // 0-based page to open
    int orientation = 1;      // 1 portrait, 2 landscape
    bool autoPlay = false;
    bool backFromReading = false;
    bool showLastPage = false;
    bool hasQuiz = false;
    BookQuestionDetailInfo quiz;
    std::vector<BookInfo> recommendedBooks;
    bool layerSwitching = false;

    // Full path of a file of the current book.
    std::string bookFile(const std::string& name) const { return bookFolder + "/" + name; }

private:
    friend Singleton<BookLoadControl>;
    BookLoadControl();
    void clampCurrentPage();
};

} // namespace zuvo
