#include "Main/ModuleTable.h"

#include <algorithm>

namespace zuvo {

namespace {

std::vector<ModuleEntry>& entries() {
    static std::vector<ModuleEntry> table;
    return table;
}

} // namespace

void registerModule(ModuleEntry entry) {
    auto& table = entries();
    auto same = std::find_if(table.begin(), table.end(), [&](const ModuleEntry& e) { return e.type == entry.type; });
    if (same != table.end())
        *same = std::move(entry);
    else
        table.push_back(std::move(entry));
}

void unregisterModule(int type) {
    auto& table = entries();
    table.erase(std::remove_if(table.begin(), table.end(), [&](const ModuleEntry& e) { return e.type == type; }),
                table.end());
}

const std::vector<ModuleEntry>& moduleTable() {
    registerModules();
    return entries();
}

const ModuleEntry* findModuleByScene(const std::string& className) {
    for (const ModuleEntry& e : moduleTable())
        if (std::find(e.sceneClasses.begin(), e.sceneClasses.end(), className) != e.sceneClasses.end()) return &e;
    return nullptr;
}

const ModuleEntry* findModuleByType(int type) {
    for (const ModuleEntry& e : moduleTable())
        if (e.type == type) return &e;
    return nullptr;
}

} // namespace zuvo
