#pragma once
// Readers of the property tables' rows, and the one walk every table shares.
#include <functional>
#include <string>

#include <tinyxml2.h>

#include "App/GameSoundModel.h"
#include "Game/Data/GameProperties.h"

namespace zuvo {

// What a row's reading depends on besides its attributes.
struct TableContext {
    // Widget scales are enlarged by 1.2 on tablets.
    bool isPad = false;
    // Decoration positions are fractions of this area.
    float visibleWidth = 0.f;
    float visibleHeight = 0.f;
};

// Loads the document (through the resource decoder) and hands each child of a root named
// "root" to onRow, in file order; a root of another name gives no rows. clear runs once the
// document is known to be usable, before the first row. False when the file is missing or
// unreadable, or the document has no root element.
bool walkTableRows(const std::string& file, const std::function<void()>& clear,
                   const std::function<void(tinyxml2::XMLElement*)>& onRow);

// A comma-separated attribute; empty items are dropped.
void setListProperty(std::vector<std::string>* field, const char* name, tinyxml2::XMLElement* row);

// Each reader fills every field its table names, in the table's order; absent attributes
// read as 0, false or "".
void readRow(tinyxml2::XMLElement* row, const TableContext& context, GameWidgetProperty& out);
void readRow(tinyxml2::XMLElement* row, const TableContext& context, GameRoomProperty& out);
void readRow(tinyxml2::XMLElement* row, const TableContext& context, GameMedalProperty& out);
void readRow(tinyxml2::XMLElement* row, const TableContext& context, RoomAnimation& out);
void readRow(tinyxml2::XMLElement* row, const TableContext& context, GameSoundModel& out);
void readRow(tinyxml2::XMLElement* row, const TableContext& context, GameNPCModel& out);
void readRow(tinyxml2::XMLElement* row, const TableContext& context, WidgetMoveAnimation& out);

} // namespace zuvo
