#pragma once
// Small lookups the coin centre's views share: a named node in a loaded layout, a label's
// text, a local string, and a view that removes itself from inside its own button's click.
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "scene/Node.h"
#include "ui/Text.h"

namespace zuvo::coinview {

inline engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

inline engine::Node* seek(engine::Node* root, const std::string& name) { return seek(root, name.c_str()); }

// Only plain labels: a node of another kind keeps its text.
inline void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

inline std::string local(const char* key) { return GameDataManager::getInstance()->getLocalString(key); }

// Kept alive to the end of the frame, since the click that removes it is still running.
inline void removeSelf(engine::Node* node) {
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

} // namespace zuvo::coinview
