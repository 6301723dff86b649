/*
 * Walks a property table's XML and copies each row's attributes into a typed record. walkTableRows
 * owns the document and calls back once per row; the readRow overloads do the copying and are
 * chosen by the type of the record passed in. The type of each field in turn decides how
 * setProperty converts the attribute, so changing a field's type changes how its text is read.
 * Only widget scales and room decoration positions are adjusted by the context; the other values
 * are stored as the table gives them.
 */
#include "Game/Data/GamePropertyReaders.h"

#include <memory>

#include "App/CommonFunction.h"
#include "App/SetProperty.h"

namespace zuvo {

// Both failure returns come before clear, so a failed load leaves the caller's old rows in place.
// True means the document was usable, even if it gave no rows.
bool walkTableRows(const std::string& file, const std::function<void()>& clear,
                   const std::function<void(tinyxml2::XMLElement*)>& onRow) {
    // The document is freed on return and its elements with it, so onRow must copy what it needs
    // and not keep the row pointer.
    std::unique_ptr<tinyxml2::XMLDocument> doc(CommonFunction::getXMLDocument(file));
    if (!doc) return false;
    tinyxml2::XMLElement* root = doc->RootElement();
    if (!root) return false;
    clear();
    // Another root name is a table without rows, not a failure.
    if (std::string(root->Name()) != "root") return true;
    // Takes every direct child element whatever its name; text and XML comments between rows are
    // passed over, and deeper elements are not visited.
    for (tinyxml2::XMLElement* row = root->FirstChildElement(); row; row = row->NextSiblingElement()) onRow(row);
    return true;
}

// Replaces the field's former content. The items stay text: "101,102" gives the strings "101" and
// "102", and "a,,b" gives only "a" and "b".
void setListProperty(std::vector<std::string>* field, const char* name, tinyxml2::XMLElement* row) {
    std::string text;
    setProperty(&text, name, row);
    *field = CommonFunction::stringSplit(text, ",");
}

void readRow(tinyxml2::XMLElement* row, const TableContext& context, GameWidgetProperty& out) {
    setProperty(&out.id, "id", row);
    setProperty(&out.name, "name", row);
    setProperty(&out.level, "level", row);
    setProperty(&out.type, "type", row);
    setProperty(&out.roomId, "room_id", row);
    setProperty(&out.index, "index", row);
    setProperty(&out.scale, "scale", row);
    // Must come after scale is read. Each call reads the attribute anew, so the factor is applied
    // once even when a record is reused: 0.5 in the table becomes about 0.6 on a tablet.
    if (context.isPad) out.scale = static_cast<float>(static_cast<double>(out.scale) * 1.2);
    setListProperty(&out.pieceIdList, "piece_id_list", row);
    setProperty(&out.rarity, "rarity", row);
    setProperty(&out.buyCoins, "buy_coins", row);
    setProperty(&out.buyKeys, "buy_keys", row);
    setProperty(&out.defaultAniType, "default_ani_type", row);
    setListProperty(&out.defaultAni, "default_ani", row);
    setProperty(&out.touchAniType, "touch_ani_type", row);
    setListProperty(&out.touchAni, "touch_ani", row);
    setProperty(&out.isAniSeqPlay, "is_ani_seq_play", row);
    setProperty(&out.isMultipleTouch, "is_multiple_touch", row);
    setProperty(&out.isNeedMove, "is_need_move", row);
    setListProperty(&out.sound, "sound", row);
    setProperty(&out.isSoundSeqPlay, "is_sound_seq_play", row);
    setProperty(&out.achievement, "achievement", row);
    setProperty(&out.lockImage, "lock_image", row);
    setProperty(&out.unlockImage, "unlock_image", row);
}

// The context is not used here, but the shared signature lets a caller pick the reader by record
// type alone.
void readRow(tinyxml2::XMLElement* row, const TableContext&, GameRoomProperty& out) {
    setProperty(&out.id, "id", row);
    setProperty(&out.name, "name", row);
    setProperty(&out.level, "level", row);
    // Taken as written; it is not compared with the number of widget rows that name this room.
    setProperty(&out.widgetsNum, "widgets_num", row);
    setProperty(&out.leftCloudNum, "left_cloud_num", row);
    setProperty(&out.rightCloudNum, "right_cloud_num", row);
    setProperty(&out.type, "type", row);
    setProperty(&out.zuvoScale, "zuvo_scale", row);
    setProperty(&out.disSound, "dis_sound", row);
    setProperty(&out.bgm, "bgm", row);
    setProperty(&out.achievement, "achievement", row);
}

// The three image attributes go to separate fields, and nothing here picks among them or checks
// that the files exist.
void readRow(tinyxml2::XMLElement* row, const TableContext&, GameMedalProperty& out) {
    setProperty(&out.id, "id", row);
    setProperty(&out.name, "name", row);
    setProperty(&out.locationId, "location_id", row);
    setProperty(&out.type, "type", row);
    setProperty(&out.medalType, "medal_type", row);
    setProperty(&out.medalRestriction, "medal_restriction", row);
    setProperty(&out.defaultAni, "default_ani", row);
    setProperty(&out.touchAni, "touch_ani", row);
    setProperty(&out.sound, "sound", row);
    setProperty(&out.achievement, "achievement", row);
    setProperty(&out.lockImage, "lock_image", row);
    setProperty(&out.unlock1Image, "unlock1_image", row);
    setProperty(&out.perfectunlockImage, "perfectunlock_image", row);
}

void readRow(tinyxml2::XMLElement* row, const TableContext& context, RoomAnimation& out) {
    setProperty(&out.id, "id", row);
    setProperty(&out.name, "name", row);
    setProperty(&out.roomId, "room_id", row);
    setProperty(&out.aniType, "ani_type", row);
    setProperty(&out.aniName, "ani_name", row);
    setProperty(&out.actionType, "action_type", row);
    setProperty(&out.anchorPointX, "anchorpoint_x", row);
    setProperty(&out.anchorPointY, "anchorpoint_y", row);
    setProperty(&out.beginPosX, "begin_pos_x", row);
    setProperty(&out.beginPosY, "begin_pos_y", row);
    // Turns fractions into points, each axis with its own extent: 0.5 of a visible width of 1024
    // gives 512. The context must hold the real visible size before the table is read, since a
    // width left at 0 puts every decoration at x 0.
    out.beginPosX *= context.visibleWidth;
    out.beginPosY *= context.visibleHeight;
    setProperty(&out.endPosX, "end_pos_x", row);
    setProperty(&out.endPosY, "end_pos_y", row);
    // The end point needs the same conversion as the start, or the move would run between two
    // different units.
    out.endPosX *= context.visibleWidth;
    out.endPosY *= context.visibleHeight;
    setProperty(&out.minTime, "min_time", row);
    setProperty(&out.maxTime, "max_time", row);
    setProperty(&out.minNum, "min_num", row);
    setProperty(&out.maxNum, "max_num", row);
    setProperty(&out.minScale, "min_scale", row);
    setProperty(&out.maxScale, "max_scale", row);
    setProperty(&out.filePath, "file_path", row);
}

void readRow(tinyxml2::XMLElement* row, const TableContext&, GameSoundModel& out) {
    setProperty(&out.name, "name", row);
    setProperty(&out.filePath, "file_path", row);
    setProperty(&out.isLoop, "is_loop", row);
    // The attribute is read as an unsigned number and then converted, as the record takes an int;
    // starting at 0 gives a defined value in any case.
    unsigned playType = 0;
    setProperty(&playType, "effect_play_type", row);
    out.effectPlayType = static_cast<int>(playType);
    setProperty(&out.isBreak, "is_break", row);
    setProperty(&out.soundType, "sound_type", row);
}

// type and nextAniType are stored as bare numbers; no check is made that a row of the next type
// exists.
void readRow(tinyxml2::XMLElement* row, const TableContext&, GameNPCModel& out) {
    setProperty(&out.id, "id", row);
    setProperty(&out.name, "name", row);
    setProperty(&out.type, "type", row);
    setListProperty(&out.soundList, "sound_list", row);
    setProperty(&out.probability, "probability", row);
    setProperty(&out.playCount, "play_count", row);
    setProperty(&out.nextAniType, "next_ani_type", row);
    setProperty(&out.isFinal, "is_final", row);
    setProperty(&out.effect, "effect", row);
}

// Unlike the RoomAnimation reader, this one does not multiply positions by the visible size, so
// the code that plays the move has to interpret them.
void readRow(tinyxml2::XMLElement* row, const TableContext&, WidgetMoveAnimation& out) {
    setProperty(&out.id, "id", row);
    setProperty(&out.name, "name", row);
    setProperty(&out.scaleMin, "scale_min", row);
    setProperty(&out.scaleMax, "scale_max", row);
    setProperty(&out.scaleTime, "scale_time", row);
    setProperty(&out.delayTime, "delay_time", row);
    setProperty(&out.beginPosX, "begin_pos_x", row);
    setProperty(&out.beginPosY, "begin_pos_y", row);
    setProperty(&out.endPosX, "end_pos_x", row);
    setProperty(&out.endPosY, "end_pos_y", row);
    setProperty(&out.moveRate, "move_rate", row);
    setProperty(&out.scaleTo, "scale_to", row);
    setProperty(&out.fadeOutTime, "fade_out_time", row);
    setProperty(&out.fadeInTime, "fade_in_time", row);
}

} // namespace zuvo
