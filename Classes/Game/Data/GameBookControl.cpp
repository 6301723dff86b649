#include "Game/Data/GameBookControl.h"

#include <new>

#include <rapidjson/document.h>

namespace zuvo {

GameBookControl* GameBookControl::s_instance = nullptr;

GameBookControl* GameBookControl::getInstance() {
    if (!s_instance) s_instance = new (std::nothrow) GameBookControl();
    return s_instance;
}

void GameBookControl::purgeInstance() {
    if (!s_instance) return;
    GameBookControl* old = s_instance;
    s_instance = nullptr;
    old->release();
}

GameBookControl::~GameBookControl() {
    if (s_instance == this) s_instance = nullptr;
}

void GameBookControl::parseBookListJson(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return;
    books.clear();
    for (const rapidjson::Value& element : doc.GetArray()) {
        // The host's text is not trusted to hold objects and values of the right kinds.
        if (!element.IsObject()) continue;
        GameBookModel book;
        for (auto member = element.MemberBegin(); member != element.MemberEnd(); ++member) {
            const std::string name(member->name.GetString(), member->name.GetStringLength());
            if (name == "sourceId" && member->value.IsInt()) {
                book.sourceId = member->value.GetInt();
            } else if (name == "image" && member->value.IsString()) {
                book.image.assign(member->value.GetString(), member->value.GetStringLength());
            }
        }
        books.push_back(std::move(book));
    }
}

} // namespace zuvo
