#include "Game/Data/GameBookControl.h"

#include <rapidjson/document.h>

#include "base/JsonDepth.h"

namespace zuvo {

GameBookControl::~GameBookControl() = default;

void GameBookControl::parseBookListJson(const std::string& text) {
    // The host's text: too deep a nesting is refused, and the parse does not recurse.
    if (!engine::jsonDepthWithin(text)) return;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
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
