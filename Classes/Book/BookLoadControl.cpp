/*
 * Holds the state of the book being read and fills it from three sources: the host's JSON, the
 * description file of the book, and server replies. startPlay or switchToBook sets the book and
 * folder first; parseBookDetailInfo then loads the pages and brings the current page into range.
 * Host and file data go through rapidjson helpers that skip a missing or mistyped key and keep the
 * old value. Server replies go through nlohmann readers that stop at the first bad key and log it.
 */
#include "Book/BookLoadControl.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/JsonRead.h"
#include "App/ZuvoLog.h"
#include "base/JsonDepth.h"
#include "files/FileUtils.h"
#include "scene/Application.h"

namespace zuvo {

BookLoadControl::BookLoadControl() {
    std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // Drops one trailing slash, so "/data/files/" becomes "/data/files" and the default has no
    // slash at its end.
    if (!writable.empty() && writable.back() == '/') writable.pop_back();
    bookFolder = writable;
    auto* app = engine::Application::getInstance();
    if (app && app->getTargetPlatform() == engine::Platform::IPad) orientation = 2;
    // parseBookBaseInfo changes this flag when the JSON has an "unLock" key, so a host that sends
    // none gets an unlocked book.
    book.unLock = true;
}

void BookLoadControl::startPlay(const std::string& bookJson, const std::string& folder, int startPage,
                                const std::string& collectionJson) {
    // Parses into the existing record: a key absent from the JSON keeps the value it had, and text
    // that is not a JSON object changes nothing.
    parseBookBaseInfo(bookJson, book);
    if (!collectionJson.empty() && collectionJson != "null") parseCollectionBookInfo(collectionJson, collection);
    bookFolder = folder;
    // A page before the first makes no sense; the upper bound is applied once the pages are known.
    currentPage = startPage < 0 ? 0 : startPage;
    Interface::getInstance()->openBook(book.bookId, book.collectId, startPage);
}

void BookLoadControl::switchToBook(const BookInfo& next, const std::string& folder) {
    book = next;
    // The server reader of BookInfo fills downloadUrl but not playUrl, so a recommended book
    // arrives here with an empty playUrl.
    if (book.playUrl.empty()) book.playUrl = book.downloadUrl;
    bookFolder = folder;
    currentPage = 0;
    // Pages and quiz belong to the previous book. parseBookDetailInfo overwrites just the keys it
    // finds, so without this reset old pages could survive into the new book.
    detail = BookDetailInfo();
    hasQuiz = false;
    quiz = BookQuestionDetailInfo();
    // The series is kept when the next book belongs to it: with series 7 loaded, a book with
    // collectId 7 keeps it and one with 8 clears it. An id of 0 means no series and clears it too.
    if (next.collectId == 0 || next.collectId != collection.collectId) collection = BookCollectionDetailInfo();
    backFromReading = false;
    showLastPage = false;
    Interface::getInstance()->openBook(book.bookId, book.collectId, 0);
}

namespace {

using rapidjson::Value;

// The base of all rapidjson reads here. It tests for an object first because FindMember asserts on
// any other kind, and returns null for a missing key. The pointer leads into the document and is
// valid only while that lives.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

void readText(const Value& o, const char* key, std::string& out) {
    // Copied by length, so text with an embedded zero character is not cut short.
    if (auto* v = member(o, key); v && v->IsString()) out.assign(v->GetString(), v->GetStringLength());
}

void readInt(const Value& o, const char* key, int& out) {
    // IsInt is false for fractions, text and numbers beyond the int range; all of these leave out
    // unchanged.
    if (auto* v = member(o, key); v && v->IsInt()) out = v->GetInt();
}

// A number outside the int range would make the conversion undefined: it is clamped.
int clampToInt(double d) {
    // NaN is the one value unequal to itself. It would pass both range tests below and reach the
    // cast, so it becomes 0 here.
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

// Numbers that the host may send as text or as a number.
void readIntOrText(const Value& o, const char* key, int& out) {
    auto* v = member(o, key);
    if (!v) return;
    // Text "12" and the number 12 both give 12; a fraction such as 12.7 is cut to 12, and 1e10
    // ends at 2147483647.
    if (v->IsString()) out = CommonFunction::str2i(v->GetString());
    else if (v->IsInt()) out = v->GetInt();
    else if (v->IsNumber()) out = clampToInt(v->GetDouble());
}

void readFloat(const Value& o, const char* key, float& out) {
    if (auto* v = member(o, key); v && v->IsNumber()) out = static_cast<float>(v->GetDouble());
}

void readDouble(const Value& o, const char* key, double& out) {
    if (auto* v = member(o, key); v && v->IsNumber()) out = v->GetDouble();
}

void readTrue(const Value& o, const char* key, bool& out) {
    // A key that is present always decides: anything but a JSON true, even 1 or the text "true",
    // gives false. A missing key leaves out alone.
    if (auto* v = member(o, key)) out = v->IsTrue();
}

// Page descriptions store every number as text.
void pageInt(const Value& o, const char* key, int& out) {
    // A real JSON number is ignored here: "tag": "5" sets 5, while "tag": 5 leaves the default,
    // which is -1 for a sprite.
    if (auto* v = member(o, key); v && v->IsString()) out = CommonFunction::str2i(v->GetString());
}

void pageFloat(const Value& o, const char* key, float& out) {
    if (auto* v = member(o, key); v && v->IsString()) out = CommonFunction::str2f(v->GetString());
}

void pageFlag(const Value& o, const char* key, bool& out) {
    // Any text other than exactly "yes" clears the flag; a missing key or a value that is not text
    // keeps it.
    if (auto* v = member(o, key); v && v->IsString()) out = std::string(v->GetString()) == "yes";
}

void pagePoint(const Value& o, const char* key, float& x, float& y) {
    if (auto* p = member(o, key); p && p->IsObject()) {
        // Each coordinate is read on its own, so a point with just "x" keeps the old y.
        pageFloat(*p, "x", x);
        pageFloat(*p, "y", y);
    }
}

template <typename Fn>
void forEach(const Value& o, const char* key, Fn fn) {
    // A missing key or a value that is not an array counts as an empty list, so callers need no
    // check of their own.
    if (auto* a = member(o, key); a && a->IsArray()) {
        for (const auto& e : a->GetArray()) fn(e);
    }
}

std::string toText(const Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void readPages(const Value& list, std::vector<BookPageInfo>& pages) {
    // The caller must pass an array, as GetArray asserts otherwise. The old pages are dropped
    // first, so a second call replaces the list instead of adding to it.
    pages.clear();
    for (const auto& e : list.GetArray()) {
        // Entries without a "page" key are skipped, so a position in pages can be lower than the
        // position in the JSON.
        if (auto* page = member(e, "page")) {
            BookPageInfo info;
            BookLoadControl::paseBookPageInfo(*page, info);
            pages.push_back(std::move(info));
        }
    }
}

} // namespace

bool BookLoadControl::parseJson(rapidjson::Document& doc, const std::string& text) {
    // Refused before parsing: walking a deeper tree (writers, readers) would run the stack out.
    if (!engine::jsonDepthWithin(text)) {
        // Leaves the document as a plain null, so a caller that looks at it finds no members.
        doc.SetNull();
        return false;
    }
    // The iterative parser keeps its own stack on the heap instead of recursing for each nested
    // level.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return !doc.HasParseError();
}

void BookLoadControl::parseBookBaseInfo(const std::string& text, BookInfo& b) {
    rapidjson::Document doc;
    if (!parseJson(doc, text) || !doc.IsObject()) return;
    parseBookBaseInfo(doc, b);
}

void BookLoadControl::parseBookBaseInfo(const rapidjson::Value& o, BookInfo& b) {
    // Read ahead of "direction", which is chosen by bookId at the end of this method.
    readIntOrText(o, "bookId", b.bookId);
    readIntOrText(o, "categoryId", b.categoryId);
    readIntOrText(o, "extFlag", b.extFlag);
    readIntOrText(o, "type", b.type);
    readIntOrText(o, "collectId", b.collectId);
    readText(o, "name", b.name);
    readText(o, "coverUrl", b.coverUrl);
    readText(o, "summary", b.summary);
    readText(o, "playUrl", b.playUrl);
    readText(o, "author", b.author);
    readText(o, "itemName", b.itemName);
    readText(o, "traceId", b.traceId);
    readText(o, "downloadUrl", b.downloadUrl);
    readText(o, "logo", b.logo);
    readFloat(o, "width", b.width);
    readFloat(o, "height", b.height);
    readInt(o, "pageCount", b.pageCount);
    readInt(o, "minAge", b.minAge);
    readInt(o, "maxAge", b.maxAge);
    readInt(o, "version", b.version);
    readInt(o, "index", b.index);
    readInt(o, "clickCount", b.clickCount);
    readInt(o, "status", b.status);
    readInt(o, "plcurrency", b.plcurrency);
    readTrue(o, "unLock", b.unLock);
    // The host's direction value is not trusted: one book reads in landscape, all others portrait.
    if (auto* d = member(o, "direction"); d && !d->IsNull()) b.direction = b.bookId == 51380 ? 0 : 1;
}

void BookLoadControl::parseCollectionBookInfo(const std::string& text, BookCollectionDetailInfo& c) {
    rapidjson::Document doc;
    if (!parseJson(doc, text) || !doc.IsObject()) return;
    const Value& o = doc;
    // Unlike the book reader, the integers of a series must be JSON numbers; an id sent as text is
    // ignored.
    readInt(o, "categoryId", c.categoryId);
    readText(o, "name", c.name);
    readText(o, "coverUrl", c.coverUrl);
    readInt(o, "extFlag", c.extFlag);
    readInt(o, "collectId", c.collectId);
    readInt(o, "count", c.count);
    readText(o, "bannerUrl", c.bannerUrl);
    readInt(o, "type", c.type);
    readText(o, "introduction", c.introduction);
    readInt(o, "clickCount", c.clickCount);
    readInt(o, "subscribeCount", c.subscribeCount);
    readDouble(o, "price", c.price);
    readText(o, "serialize", c.serialize);
    readText(o, "recommend", c.recommend);
    readText(o, "imageUrl", c.imageUrl);
    readText(o, "backImage", c.backImage);
    readText(o, "explainAudio", c.explainAudio);
    readInt(o, "subscribe", c.subscribe);
    readDouble(o, "originalPrice", c.originalPrice);
    readTrue(o, "isCommonStyle", c.isCommonStyle);
    readInt(o, "status", c.status);
    if (auto* items = member(o, "items"); items && items->IsArray()) {
        // Cleared only once a new array is at hand, so JSON without "items" keeps the earlier
        // books.
        c.items.clear();
        for (const auto& e : items->GetArray()) {
            BookInfo item;
            // The item is written out and parsed again as text of its own. An element that is not
            // an object leaves a default book, which is still added, so positions match the JSON.
            parseBookBaseInfo(toText(e), item);
            // Overrides any id in the item itself. switchToBook compares this id to decide whether
            // the series stays loaded, so collectId must be read before the items.
            item.collectId = c.collectId;
            c.items.push_back(std::move(item));
        }
    }
    if (auto* ids = member(o, "dimensionIdList"); ids && ids->IsArray()) {
        c.dimensionIdList.clear();
        for (const auto& e : ids->GetArray()) {
            if (e.IsInt()) c.dimensionIdList.push_back(e.GetInt());
        }
    }
}

// Loads the description file into detail. False means the text could not be parsed, and detail is
// then untouched. True says nothing about pages: valid JSON without any also gives true.
bool BookLoadControl::parseBookDetailInfo(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document doc;
    if (!parseJson(doc, text)) return false;
    const Value& o = doc;
    readText(o, "image", detail.image);
    if (auto* v = member(o, "background_sound"); v && !v->IsNull() && v->IsString()) detail.background_sound = v->GetString();
    pageInt(o, "page_count", detail.page_count);
    // Plain pages are taken first and serve as the fallback if the enciphered list below yields
    // nothing.
    if (auto* pages = member(o, "book"); pages && pages->IsArray() && !pages->Empty()) readPages(*pages, detail.pages);
    readText(o, "encryptKey", detail.encryptKey);
    if (auto* v = member(o, "detail"); v && v->IsString()) {
        detail.detail = v->GetString();
        // Needs encryptKey, which is why that is read just above. If the result parses to a
        // non-empty array, its pages replace the plain ones, since readPages clears the list;
        // otherwise those stay.
        std::string plain = Interface::getInstance()->decodeBookDetailInfo(detail.detail, detail.encryptKey);
        rapidjson::Document deciphered;
        if (parseJson(deciphered, plain) && deciphered.IsArray() && !deciphered.Empty()) readPages(deciphered, detail.pages);
    }
    // startPlay could not check the start page against a page count, so the upper bound is applied
    // here.
    clampCurrentPage();
    return true;
}

void BookLoadControl::clampCurrentPage() {
    // Counts the pages actually read, not the page_count stated in the file. With 10 pages, a
    // start page of 12 becomes 9; with no pages the result is 0.
    int count = static_cast<int>(detail.pages.size());
    if (currentPage >= count) currentPage = count > 0 ? count - 1 : 0;
    if (currentPage < 0) currentPage = 0;
}

void BookLoadControl::setQuiz(const BookQuestionDetailInfo& q) {
    quiz = q;
    // Derived from the list, so an empty quiz counts as none and BookEndScene opens the end screen
    // directly.
    hasQuiz = !quiz.questions.empty();
}

// Fills one page description. Each set is an array of wrapper objects whose inner key holds the
// content. Lists are appended to, so p must be fresh, as it is in readPages; a second call on the
// same record would double them.
void BookLoadControl::paseBookPageInfo(const rapidjson::Value& o, BookPageInfo& p) {
    pageInt(o, "index", p.index);
    readText(o, "sound", p.sound);
    readText(o, "image", p.image);
    readText(o, "pagetype", p.pagetype);
    pageFlag(o, "interrupt", p.interrupt);
    pageFloat(o, "begin_delay", p.begin_delay);
    pageFloat(o, "end_delay", p.end_delay);

    forEach(o, "spriteset", [&](const Value& e) {
        auto* s = member(e, "sprite");
        // A wrapper without a sprite object adds nothing. Sprites end up in one flat list, unlike
        // the groups below, which keep one list per wrapper.
        if (!s || !s->IsObject()) return;
        BookPageSpriteModel m;
        readText(*s, "image", m.image);
        readText(*s, "sound", m.sound);
        if (auto* pos = member(*s, "position"); pos && pos->IsObject()) {
            pageFloat(*pos, "x", m.x);
            pageFloat(*pos, "y", m.y);
            // The order is text that may hold a fraction, so it passes through a float and is cut
            // to an int: "2.7" gives 2. Starting from m.z keeps the default when "z" is missing.
            float z = static_cast<float>(m.z);
            pageFloat(*pos, "z", z);
            m.z = clampToInt(z);
        }
        pagePoint(*s, "anchorPoint", m.anchorX, m.anchorY);
        pageInt(*s, "tag", m.tag);
        pageFloat(*s, "opacity", m.opacity);
        pageFloat(*s, "rotation", m.rotation);
        pageFloat(*s, "scale", m.scale);
        pageFlag(*s, "touchenable", m.touchenable);
        p.sprites.push_back(std::move(m));
    });

    forEach(o, "animationgroupset", [&](const Value& e) {
        auto* groups = member(e, "animationgroup");
        // A wrapper without the inner key is skipped, but one whose value is not an array still
        // adds an empty list. The particle and skeletal sets below follow the same rule.
        if (!groups) return;
        std::vector<BookPageAnimationGroupItemModel> list;
        if (groups->IsArray()) {
            for (const auto& g : groups->GetArray()) {
                BookPageAnimationGroupItemModel group;
                readText(g, "event", group.event);
                readText(g, "animationtype", group.animationtype);
                pageInt(g, "spritetag", group.spritetag);
                pageFloat(g, "times", group.times);
                forEach(g, "animationset", [&](const Value& a) {
                    auto* anim = member(a, "animation");
                    // A broken animation is left out, yet its group is still added, even with no
                    // animations at all.
                    if (!anim || !anim->IsObject()) return;
                    BookPageAnimationModel m;
                    readText(*anim, "style", m.style);
                    readText(*anim, "category", m.category);
                    if (auto* prop = member(*anim, "property"); prop && prop->IsObject()) {
                        auto& q = m.property;
                        pageFloat(*prop, "delay", q.delay);
                        pageFloat(*prop, "duration", q.duration);
                        pageFloat(*prop, "angle", q.angle);
                        pageFloat(*prop, "opacity", q.opacity);
                        pageFloat(*prop, "scaleX", q.scaleX);
                        pageFloat(*prop, "scaleY", q.scaleY);
                        pageInt(*prop, "framecount", q.framecount);
                        pagePoint(*prop, "endposition", q.x, q.y);
                        pagePoint(*prop, "controlPoint_1", q.controlPoint1X, q.controlPoint1Y);
                        pagePoint(*prop, "controlPoint_2", q.controlPoint2X, q.controlPoint2Y);
                    }
                    group.animations.push_back(std::move(m));
                });
                list.push_back(std::move(group));
            }
        }
        p.animationGroups.push_back(std::move(list));
    });

    forEach(o, "particleset", [&](const Value& e) {
        auto* items = member(e, "skeletal");
        if (!items) return;
        std::vector<BookPageParticleItemModel> list;
        if (items->IsArray()) {
            for (const auto& it : items->GetArray()) {
                BookPageParticleItemModel m;
                readText(it, "image", m.image);
                readText(it, "category", m.category);
                readText(it, "particle", m.particle);
                pagePoint(it, "position", m.x, m.y);
                list.push_back(std::move(m));
            }
        }
        p.particles.push_back(std::move(list));
    });

    forEach(o, "skeletalset", [&](const Value& e) {
        auto* items = member(e, "skeletal");
        if (!items) return;
        std::vector<BookPageSkeletalItemModel> list;
        if (items->IsArray()) {
            for (const auto& it : items->GetArray()) {
                BookPageSkeletalItemModel m;
                readText(it, "editorplatform", m.editorplatform);
                readText(it, "texturefile", m.texturefile);
                readText(it, "datafile", m.datafile);
                readText(it, "sound", m.sound);
                pageInt(it, "tag", m.tag);
                pageFloat(it, "opacity", m.opacity);
                pageFloat(it, "scale", m.scale);
                pageFlag(it, "touchenable", m.touchenable);
                pageFlag(it, "isalphadetection", m.isalphadetection);
                pagePoint(it, "position", m.x, m.y);
                list.push_back(std::move(m));
            }
        }
        p.skeletals.push_back(std::move(list));
    });

    forEach(o, "skanimationgroupset", [&](const Value& e) {
        auto* items = member(e, "skanimationgroup");
        if (!items) return;
        std::vector<BookPageSKAnimationGroupItemModel> list;
        if (items->IsArray()) {
            for (const auto& it : items->GetArray()) {
                BookPageSKAnimationGroupItemModel m;
                readText(it, "event", m.event);
                readText(it, "animationtype", m.animationtype);
                readText(it, "armature", m.armature);
                readText(it, "category", m.category);
                pageInt(it, "spritetag", m.spritetag);
                // Here the fields sit directly in each array element, and "animation" is a text,
                // not a nested object as in the animation groups above.
                forEach(it, "animationset", [&](const Value& a) {
                    BookPageSKAnimationModel sk;
                    readText(a, "animation", sk.animation);
                    pageFloat(a, "playtimes", sk.playtimes);
                    pageFloat(a, "delay", sk.delay);
                    m.animations.push_back(std::move(sk));
                });
                list.push_back(std::move(m));
            }
        }
        p.skAnimationGroups.push_back(std::move(list));
    });
}

// --- server readers ---------------------------------------------------------

namespace {
void logReadFailure(const nlohmann::json::exception& e) {
    ZLOGD("message: %s\nexception id: %d", e.what(), e.id);
}

// A server number outside the int range (1e10, a 130-digit id) is clamped: a plain
// conversion would be undefined. Other kinds convert (or throw) as get_to does.
void getInt(const nlohmann::json& v, int& out) {
    // Text and other kinds that cannot convert make get_to throw, which the from_json functions
    // catch.
    if (v.is_number()) out = jsonread::toInt(v);
    else v.get_to(out);
}

void getInt(const nlohmann::json& j, const char* key, int& out) { getInt(j.at(key), out); }

void getInts(const nlohmann::json& j, const char* key, std::vector<int>& out) {
    const auto& list = j.at(key);
    // Checked by hand because size() also works on null and objects, so a null would pass as an
    // empty list. 302 is the library's own id for a value of the wrong type.
    if (!list.is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not an array", &list);
    // Converted into a local list first, so a bad element that throws midway leaves out as it was.
    std::vector<int> values(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) getInt(list[i], values[i]);
    out = std::move(values);
}
} // namespace

void from_json(const nlohmann::json& j, BookInfo& b) {
    try {
        // The order decides what survives a bad reply: if "author" is missing, name and bookId are
        // set, but unLock stays as it was and downloadUrl is not read. collectId and playUrl are
        // not read here at all.
        getInt(j, "categoryId", b.categoryId);
        j.at("name").get_to(b.name);
        j.at("coverUrl").get_to(b.coverUrl);
        getInt(j, "extFlag", b.extFlag);
        getInt(j, "bookId", b.bookId);
        getInt(j, "pageCount", b.pageCount);
        getInt(j, "direction", b.direction);
        j.at("author").get_to(b.author);
        getInt(j, "minAge", b.minAge);
        getInt(j, "maxAge", b.maxAge);
        getInt(j, "type", b.type);
        getInt(j, "version", b.version);
        getInt(j, "clickCount", b.clickCount);
        j.at("unLock").get_to(b.unLock);
        j.at("downloadUrl").get_to(b.downloadUrl);
        getInt(j, "status", b.status);
        j.at("traceId").get_to(b.traceId);
        getInt(j, "plcurrency", b.plcurrency);
    } catch (const nlohmann::json::exception& e) {
        logReadFailure(e);
    }
}

void from_json(const nlohmann::json& j, BookQuestionInfo& q) {
    try {
        j.at("question").get_to(q.question);
        getInt(j, "questionId", q.questionId);
        getInt(j, "showInPage", q.showInPage);
        j.at("txt").get_to(q.txt);
        j.at("soundUrl").get_to(q.soundUrl);
        j.at("kind").get_to(q.kind);
        getInts(j, "answer", q.answer);
        // Read into a local list, so a failure on one option leaves the question's earlier options
        // whole.
        std::vector<std::string> options;
        j.at("options").get_to(options);
        q.options = std::move(options);
    } catch (const nlohmann::json::exception& e) {
        logReadFailure(e);
    }
}

void from_json(const nlohmann::json& j, BookQuestionDetailInfo& quiz) {
    try {
        getInt(j, "type", quiz.type);
        const auto& list = j.at("questions");
        if (!list.is_array()) throw nlohmann::json::type_error::create(302, "questions is not an array", &list);
        // Reached after the type and array checks, so a reply that fails them keeps the old
        // questions.
        quiz.questions.clear();
        // The question reader catches its own JSON errors, so a faulty question is added with the
        // fields read so far and the rest of the quiz still loads.
        for (const auto& e : list) quiz.questions.push_back(e.get<BookQuestionInfo>());
    } catch (const nlohmann::json::exception& e) {
        logReadFailure(e);
    }
}

} // namespace zuvo
