// Book records from the host, page descriptions from the book folder and server replies.
#include <climits>
#include <nlohmann/json.hpp>

#include "BookTest.h"
#include "Book/BookLoadControl.h"

using zuvo::BookInfo;
using zuvo::BookLoadControl;
using zuvo::BookPageInfo;

namespace {

// Feeds book texts through the readers and compares the resulting fields. Host records and
// collections enter as JSON strings, page descriptions come as literal JSON or as ebook.json files
// on disk, and server replies go through nlohmann's conversion to the record types. The control
// object is a singleton: its book, collection, detail and quiz carry over from one call to the
// next within a test. Several tests rely on that by loading good data first and then checking what
// a bad text leaves behind.
class BookRecords : public booktest::BookTest {
protected:
    BookLoadControl* control() { return BookLoadControl::getInstance(); }
    // Gives the page reader a parsed value directly, without a book folder. The record starts from
    // its defaults, so a key that is absent or refused shows up as its default value. The document
    // is gone once this returns, so the record must own whatever it keeps.
    BookPageInfo page(const std::string& json) {
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        BookPageInfo info;
        BookLoadControl::paseBookPageInfo(doc, info);
        return info;
    }
};

// The kinds differ by key: bookId takes a number or digits in a text, while pageCount takes a
// number but not "5". The number 0 for direction is stored as 1; the number 1, null and a missing
// key all give 0. A bookId of 1e30 ends at the largest int.
TEST_F(BookRecords, HostBookRecordReadsEachKeyOnlyOfItsOwnKind) {
    struct Case {
        const char* json;
        int bookId, direction, pageCount;
    } cases[] = {
        {R"({"bookId":"51380","direction":1})", 51380, 0, 0},
        {R"({"bookId":7,"direction":0})", 7, 1, 0},
        {R"({"bookId":7})", 7, 0, 0},
        {R"({"bookId":7,"direction":null})", 7, 0, 0},
        {R"({"bookId":"123","pageCount":"5"})", 123, 0, 0},
        {R"({"bookId":123,"pageCount":5})", 123, 0, 5},
        {R"({"bookId":[1],"pageCount":true,"name":3})", 0, 0, 0},
        {R"({"bookId":1e30})", 2147483647, 0, 0},
    };
    // A fresh record for each case, because the parser leaves earlier values in place and one case
    // would leak into the next.
    for (const auto& c : cases) {
        BookInfo b;
        BookLoadControl::parseBookBaseInfo(c.json, b);
        EXPECT_EQ(b.bookId, c.bookId) << c.json;
        EXPECT_EQ(b.direction, c.direction) << c.json;
        EXPECT_EQ(b.pageCount, c.pageCount) << c.json;
        EXPECT_TRUE(b.name.empty()) << c.json;
    }
}

// All three texts go into the same record. The broken second one must not clear anything, and the
// third must change unLock without resetting the keys it doesn't mention.
TEST_F(BookRecords, InvalidOrPartialTextKeepsThePreviousValues) {
    BookInfo b;
    BookLoadControl::parseBookBaseInfo(R"({"bookId":9,"name":"Old","unLock":true,"width":3.5})", b);
    BookLoadControl::parseBookBaseInfo("{not json", b);
    BookLoadControl::parseBookBaseInfo(R"({"unLock":"yes"})", b);
    EXPECT_EQ(b.bookId, 9);
    EXPECT_EQ(b.name, "Old");
    EXPECT_FALSE(b.unLock);  // only JSON true counts
    EXPECT_FLOAT_EQ(b.width, 3.5f);
}

// The collection's id wins over an item's own: the first item says 3 and the second says nothing,
// yet both end up with 40. In the id list the text "x" is dropped and not stored as 0, leaving 1
// and 3.
TEST_F(BookRecords, CollectionIsKeptForNullOrEmptyTextAndGivesItsIdToItsBooks) {
    auto* c = control();
    c->startPlay(R"({"bookId":1,"collectId":5})", writablePath() + "b", 0,
                 R"({"collectId":40,"name":"Series","price":9.5,"items":[{"bookId":2,"collectId":3},{"bookId":4}],
                     "dimensionIdList":[1,"x",3]})");
    ASSERT_EQ(c->collection.items.size(), 2u);
    EXPECT_EQ(c->collection.items[0].collectId, 40);
    EXPECT_EQ(c->collection.items[1].collectId, 40);
    EXPECT_EQ(c->collection.items[1].bookId, 4);
    EXPECT_DOUBLE_EQ(c->collection.price, 9.5);
    EXPECT_EQ(c->collection.dimensionIdList, (std::vector<int>{1, 3}));
    // Both texts mean "no collection given". The earlier collection stays, while the book itself
    // is still replaced, here by book 8.
    for (const char* none : {"", "null"}) {
        c->startPlay(R"({"bookId":8})", writablePath() + "b", 0, none);
        EXPECT_EQ(c->collection.name, "Series");
        EXPECT_EQ(c->book.bookId, 8);
    }
    ASSERT_EQ(calls("openBook").size(), 0u);  // the host's openBook is a no-op: nothing reaches it
}

// Numbers must arrive as texts, and a flag is set by the exact lower-case "yes" alone, so "YES"
// and "true" leave it off. The list has four entries but gives three sprites, since an entry
// without a "sprite" key is skipped.
TEST_F(BookRecords, PageNumbersAreTextsAndFlagsAreTheWordYes) {
    BookPageInfo p = page(R"({"index":"3","begin_delay":1.5,"end_delay":"1.5","interrupt":"yes",
        "spriteset":[{"sprite":{"image":"a.png","position":{"x":"10","y":"20","z":"2.9"},"touchenable":"yes"}},
                     {"sprite":{"image":"b.png","touchenable":"YES","tag":"4","scale":"0.5"}},
                     {"sprite":{"image":"c.png","touchenable":"true"}},
                     {"notasprite":{}}]})");
    EXPECT_EQ(p.index, 3);
    EXPECT_FLOAT_EQ(p.begin_delay, 0);  // a JSON number is not accepted
    EXPECT_FLOAT_EQ(p.end_delay, 1.5f);
    EXPECT_TRUE(p.interrupt);
    ASSERT_EQ(p.sprites.size(), 3u);
    // An integer field cuts the fraction off its text: "2.9" becomes 2.
    EXPECT_EQ(p.sprites[0].z, 2);
    // A sprite without a tag gets -1, and one without a scale gets 1.
    EXPECT_EQ(p.sprites[0].tag, -1);
    EXPECT_FLOAT_EQ(p.sprites[0].scale, 1);
    EXPECT_TRUE(p.sprites[0].touchenable);
    EXPECT_FALSE(p.sprites[1].touchenable);
    EXPECT_EQ(p.sprites[1].tag, 4);
    EXPECT_FLOAT_EQ(p.sprites[1].scale, 0.5f);
    EXPECT_FALSE(p.sprites[2].touchenable);
}

// Three entries give two lists: the empty "animationgroup" keeps its place as an empty list, while
// the entry that lacks the key adds nothing. The repeat count stays a float here, so 2.7 is not
// yet cut to a whole number.
TEST_F(BookRecords, AnimationGroupListsKeepEmptyInnerLists) {
    BookPageInfo p = page(R"({"animationgroupset":[
        {"animationgroup":[{"event":"receive","spritetag":"2","animationtype":"sequence","times":"2.7",
          "animationset":[{"animation":{"style":"move","category":"touch",
             "property":{"duration":"0.5","endposition":{"x":"7","y":"8"},"framecount":"4"}}}]}]},
        {"animationgroup":[]},
        {"other":1}]})");
    ASSERT_EQ(p.animationGroups.size(), 2u);
    ASSERT_EQ(p.animationGroups[0].size(), 1u);
    const auto& g = p.animationGroups[0][0];
    EXPECT_TRUE(g.isEventRecicver());
    EXPECT_EQ(g.spritetag, 2);
    EXPECT_FLOAT_EQ(g.times, 2.7f);
    ASSERT_EQ(g.animations.size(), 1u);
    EXPECT_FLOAT_EQ(g.animations[0].property.x, 7);
    EXPECT_EQ(g.animations[0].property.framecount, 4);
    EXPECT_TRUE(p.animationGroups[1].empty());
}

TEST_F(BookRecords, DescriptionFileReadsTheSampleBook) {
    std::string folder = openSampleBook(1001);
    auto& d = control()->detail;
    ASSERT_EQ(d.pages.size(), 4u);
    EXPECT_EQ(d.page_count, 4);
    EXPECT_TRUE(d.background_sound.empty());  // JSON null is not taken
    EXPECT_EQ(d.pages[0].sound, "narration_0.wav");
    EXPECT_FLOAT_EQ(d.pages[0].begin_delay, 0.5f);
    EXPECT_TRUE(d.pages[1].image.empty());
    EXPECT_EQ(d.pages[1].sprites[0].sound, "hill.wav");
}

// The encrypted pages need exactly one host call, with the text as the first argument and the
// book's key as the second. The fixture's host answers with the Base64-decoded text, from which
// the three pages are read.
TEST_F(BookRecords, EncipheredDetailReplacesThePlainPagesThroughTheHost) {
    openSampleBook(1002);
    auto& d = control()->detail;
    ASSERT_EQ(calls("decryptString").size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls("decryptString")[0].args[1]), "sample-key-1002");
    ASSERT_EQ(d.pages.size(), 3u);
    EXPECT_EQ(d.pages[2].image, "rain_2.png");
}

// The file is accepted, so the call returns true and the new key is stored. Neither the empty list
// nor the unusable detail may wipe the four pages read before.
TEST_F(BookRecords, DetailThatIsNotAnArrayAndEmptyBookListKeepPages) {
    openSampleBook(1001);
    std::string path = writablePath() + "other/ebook.json";
    booktest::writeFile(path, R"({"book":[],"detail":"bm90IGFuIGFycmF5","encryptKey":"k"})");  // "not an array"
    EXPECT_TRUE(control()->parseBookDetailInfo(path));
    EXPECT_EQ(control()->detail.pages.size(), 4u);
    EXPECT_EQ(control()->detail.encryptKey, "k");
}

TEST_F(BookRecords, MissingOrBrokenDescriptionIsReportedAndChangesNothing) {
    openSampleBook(1001);
    EXPECT_FALSE(control()->parseBookDetailInfo(writablePath() + "nowhere/ebook.json"));
    std::string broken = writablePath() + "broken/ebook.json";
    booktest::writeFile(broken, "{\"book\": [");
    EXPECT_FALSE(control()->parseBookDetailInfo(broken));
    EXPECT_EQ(control()->detail.pages.size(), 4u);
}

// openSampleBook hands over page 9 before the description is read; once the four pages are known,
// the current page is 3. The negative page is already 0 after startPlay alone.
TEST_F(BookRecords, HostStartPageIsClampedToTheBooksPages) {
    openSampleBook(1001, 9);
    EXPECT_EQ(control()->currentPage, 3);
    control()->startPlay(R"({"bookId":1})", control()->bookFolder, -4, "");
    EXPECT_EQ(control()->currentPage, 0);
}

// The reading order is the reader's own, because nlohmann::json keeps object keys sorted and not
// as written. The wrong kind in extFlag ends the reading without an exception, and the fields read
// before it keep their values.
TEST_F(BookRecords, ServerBookStopsAtTheFirstMissingOrWrongKey) {
    auto j = nlohmann::json::parse(R"({"categoryId":2,"name":"N","coverUrl":"c","extFlag":"x","bookId":5})");
    BookInfo b = j.get<BookInfo>();
    EXPECT_EQ(b.categoryId, 2);
    EXPECT_EQ(b.coverUrl, "c");
    EXPECT_EQ(b.bookId, 0);  // after the wrong extFlag nothing more is read
}

// Numbers beyond an int (1e10, a 130-digit id) are clamped, as the host records are.
TEST_F(BookRecords, ServerNumbersBeyondAnIntAreClamped) {
    // The numbers cover nlohmann's different storage kinds: floating point, unsigned and signed
    // 64-bit, and a digit string too long for any integer, which is parsed as a double. 4294967296
    // is 2 to the 32nd, which a plain narrowing would turn into 0.
    auto j = nlohmann::json::parse("{\"categoryId\":1e10,\"name\":\"N\",\"coverUrl\":\"c\",\"extFlag\":-3e9,"
                                   "\"bookId\":4294967296,\"pageCount\":-9223372036854775808,\"direction\":" +
                                   std::string(130, '9') + ",\"author\":\"a\",\"minAge\":2.9}");
    BookInfo b = j.get<BookInfo>();
    EXPECT_EQ(b.categoryId, INT_MAX);
    EXPECT_EQ(b.extFlag, INT_MIN);
    EXPECT_EQ(b.bookId, INT_MAX);
    EXPECT_EQ(b.pageCount, INT_MIN);
    EXPECT_EQ(b.direction, INT_MAX);
    EXPECT_EQ(b.minAge, 2);
    EXPECT_EQ(b.maxAge, 0);  // missing: the reading stops there as before

    // The same clamping must hold inside a question and for the elements of its answer list.
    auto quiz = nlohmann::json::parse(R"({"type":3e9,"questions":[{"question":"q","questionId":-1e300,)"
                                      R"("showInPage":1,"txt":"t","soundUrl":"s","kind":"k","answer":[1e10,2],)"
                                      R"("options":["a"]}]})")
                    .get<zuvo::BookQuestionDetailInfo>();
    EXPECT_EQ(quiz.type, INT_MAX);
    ASSERT_EQ(quiz.questions.size(), 1u);
    EXPECT_EQ(quiz.questions[0].questionId, INT_MIN);
    EXPECT_EQ(quiz.questions[0].answer, (std::vector<int>{INT_MAX, 2}));
}

// Each nesting level costs stack in the readers and writers: too deep a text is not read.
TEST_F(BookRecords, DeeplyNestedTextIsRefused) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    rapidjson::Document doc;
    EXPECT_FALSE(BookLoadControl::parseJson(doc, deep));
    // 500 levels still parse, so the limit lies somewhere between 500 and 100000.
    EXPECT_TRUE(BookLoadControl::parseJson(doc, std::string(500, '[') + std::string(500, ']')));

    BookInfo b;
    b.bookId = 7;
    // The id 8 stands before the nested part, so a reader that stored values while parsing would
    // show 8 here and not the old 7.
    BookLoadControl::parseBookBaseInfo(R"({"bookId":8,"x":)" + deep + "}", b);
    EXPECT_EQ(b.bookId, 7);
    zuvo::BookCollectionDetailInfo c;
    BookLoadControl::parseCollectionBookInfo(R"({"collectId":3,"items":[)" + deep + "]}", c);
    EXPECT_EQ(c.collectId, 0);
    EXPECT_TRUE(c.items.empty());
    booktest::writeFile(control()->bookFolder + "/deep.json", R"({"book":[{"page":)" + deep + "}]}");
    EXPECT_FALSE(control()->parseBookDetailInfo(control()->bookFolder + "/deep.json"));
}

// A quiz counts as present when it has at least one question. A reply that lacks the "questions"
// key still converts without throwing and leaves the quiz off.
TEST_F(BookRecords, QuizWithoutQuestionsOrUnparsedStaysOff) {
    auto* c = control();
    c->setQuiz(nlohmann::json::parse(R"({"type":1,"questions":[]})").get<zuvo::BookQuestionDetailInfo>());
    EXPECT_FALSE(c->hasQuiz);
    c->setQuiz(nlohmann::json::parse(R"({"type":1})").get<zuvo::BookQuestionDetailInfo>());
    EXPECT_FALSE(c->hasQuiz);
    auto quiz = nlohmann::json::parse(booktest::readFile(std::string(ZUVO_SOURCE_DIR) + "/samples/server/quiz/1001.json"))
                    .get<zuvo::BookQuestionDetailInfo>();
    c->setQuiz(quiz);
    ASSERT_TRUE(c->hasQuiz);
    EXPECT_EQ(c->quiz.questions[0].answer, (std::vector<int>{2}));
    EXPECT_EQ(c->quiz.questions[0].options.size(), 3u);
}

} // namespace
