// The property tables: our shipped tables hold together, and the loading rules hold on small
// fixture tables.
#include <algorithm>
#include <filesystem>
#include <set>

#include "Game/Data/GamePropertyReaders.h"
#include "GameTest.h"
#include "base/ResourcesDecode.h"
#include "support/ResourceEncoder.h"

using zuvo::GameControl;
using namespace gametest;

namespace {

// Adds nothing to GameTest; it gives the table tests their own suite name and serves as the base
// of the parameterised cases.
class TablesTest : public GameTest {};

// Walks the shipped data by the links between the tables, room to level to widget to piece and row
// to sound name, so a broken reference fails with the id or name at fault.
TEST_F(TablesTest, ShippedTablesLoadAndHoldTogether) {
    useShippedTables();
    GameControl* game = GameControl::getInstance();
    ASSERT_TRUE(game->initStaticData());

    const unsigned rooms = game->getRoomCount();
    ASSERT_GE(rooms, 10u);
    // Filled across all rooms, not per widget: a piece is looked up by its id alone, so the same
    // id in two widgets would make that lookup ambiguous.
    std::set<std::string> pieceIds;
    for (unsigned room = 1; room <= rooms; ++room) {
        auto row = game->getRoomPropertyByRoomId(room);
        ASSERT_TRUE(row) << room;
        EXPECT_TRUE(game->getGameSoundBySoundName(row->bgm)) << row->bgm;
        EXPECT_TRUE(game->getGameSoundBySoundName(row->disSound)) << row->disSound;
        EXPECT_EQ(game->getWidgetsIdByRoomId(room).size(), 5u) << room;
        EXPECT_FALSE(game->getRoomAnimationByRoomId(room).empty()) << room;
        // Each room has its own mascot rows, numbered base plus room. Room 3, for example, needs
        // types 2003, 4003, 5003 and 6003.
        for (unsigned base : {2000u, 4000u, 5000u, 6000u}) {
            EXPECT_FALSE(game->getNpcAnisByType(base + room).empty()) << base + room;
            for (const auto& row : game->getNpcAnisByType(base + room))
                for (const std::string& name : row->soundList) EXPECT_TRUE(game->getGameSoundBySoundName(name)) << name;
        }
        // Five levels to a room, numbered straight through: room 1 has levels 1 to 5, room 2 has 6
        // to 10, room 10 has 46 to 50. A change to that number must be made in both loops here.
        for (unsigned level = 5 * (room - 1) + 1; level <= 5 * room; ++level) {
            auto widget = game->getPuzzlingWidgetPtrByLevel(level);
            ASSERT_TRUE(widget) << level;
            EXPECT_EQ(widget->roomId, room);
            // One widget of the level is the one that is puzzled together, so two is the least
            // that leaves a skin to buy.
            EXPECT_GE(game->getWidgetsIdByLevel(level).size(), 2u) << "a level has skins to buy";
            for (const std::string& piece : widget->pieceIdList) {
                EXPECT_TRUE(pieceIds.insert(piece).second) << "piece ids are unique: " << piece;
                // The way back from a piece must end at the very same row that the level lookup
                // returned, not just at one with equal content.
                EXPECT_EQ(game->getWidgetPropertyByPieceId(piece), widget);
            }
        }
    }
    // The first widget of the guidance.
    ASSERT_TRUE(game->getWidgetPropertyByWidgetId(1011));
    EXPECT_EQ(game->getPuzzlingWidgetPtrByLevel(1)->id, 1011u);
    // Every mascot type the screens play has rows.
    for (unsigned type : {1u, 2u, 3u, 4u, 5u, 7u, 10u, 12u, 16u, 17u, 18u, 20u, 21u, 22u, 23u, 24u, 25u, 100u}) {
        EXPECT_FALSE(game->getNpcAnisByType(type).empty()) << type;
        for (const auto& row : game->getNpcAnisByType(type))
            for (const std::string& name : row->soundList) EXPECT_TRUE(game->getGameSoundBySoundName(name)) << name;
    }
    // Every widget's sounds and every mascot sound are in the sound table, and every sound's file is there.
    for (unsigned room = 1; room <= rooms; ++room)
        for (unsigned level = 5 * (room - 1) + 1; level <= 5 * room; ++level)
            for (unsigned id : game->getWidgetsIdByLevel(level))
                for (const std::string& name : game->getWidgetPropertyByWidgetId(id)->sound)
                    EXPECT_TRUE(game->getGameSoundBySoundName(name)) << name;
    // For these names a row is not enough: the path it holds must also lead to an existing file.
    for (const char* name : {"MAP_BGM", "MAP_INDRODUCE_BGM", "SOUND_CLICK_BTN", "SOUND_TIPS_17", "SOUND_TIPS_8_1",
                             "SOUND_STORY_1", "SOUND_LEVELUP_GUIDE_1", "SOUND_LEVELUP_EFFECT", "EFFECT_13",
                             "BOX_BUY_VIP_TIPS"}) {
        auto sound = game->getGameSoundBySoundName(name);
        // Stops the test on a missing row, because the next line reads the path through the
        // pointer.
        ASSERT_TRUE(sound) << name;
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(sound->filePath)) << sound->filePath;
    }
    // Widgets that tour have a move row.
    for (unsigned id : {1051u, 4051u}) {
        ASSERT_TRUE(game->getWidgetPropertyByWidgetId(id)->isNeedMove);
        EXPECT_TRUE(game->getWidgetMoveAniById(id));
    }
    EXPECT_TRUE(game->getMedalPropertyByMedalId(1));
}

TEST_F(TablesTest, NamedSoundsComeFromTheGameTableOnceLoaded) {
    useShippedTables();
    // Zero is the answer for a sound that was not started. Asking before the load shows that names
    // are resolved through the table and nowhere else.
    EXPECT_EQ(zuvo::SoundManager::playEffect("SOUND_CLICK_BTN"), 0u) << "no table yet";
    ASSERT_TRUE(GameControl::getInstance()->initStaticData());
    EXPECT_NE(zuvo::SoundManager::playEffect("SOUND_CLICK_BTN"), 0u);
    EXPECT_EQ(zuvo::SoundManager::playEffect("NO_SUCH_SOUND"), 0u);
    zuvo::SoundManager::playBackgroundMusic("MAP_BGM");
    EXPECT_TRUE(zuvo::SoundManager::isBackgroundMusicPlaying());
    zuvo::SoundManager::stopBackgroundMusic();
    // Dropping the game also takes away the names, so the sound manager must not go on using rows
    // of a game that is gone.
    GameControl::purgeInstance();
    EXPECT_EQ(zuvo::SoundManager::playEffect("SOUND_CLICK_BTN"), 0u) << "the table left with the game";
}

TEST_F(TablesTest, AttributesReadByTheTableRules) {
    const std::string folder = tableFolder();
    // A full load stops at the first missing file, so every table gets a minimal version first and
    // the four of interest are then written over it.
    writeMinimalTables(folder);
    writeTable(folder, "widget_property.xml",
               "<w id=\"7\" scale=\"0.5\" piece_id_list=\",3,,4,\" is_need_move=\"1\" is_multiple_touch=\"true\""
               " is_ani_seq_play=\"2\" default_ani=\"a,b\" sound=\"\"/>\n"
               "<w id=\"7\" name=\"second\"/>\n"
               "<w id=\"8\" level=\"x\"/>\n");
    writeTable(folder, "sound.xml",
               "<s name=\"A\" file_path=\"first.wav\" is_loop=\"true\" is_break=\"1\" effect_play_type=\"2\" sound_type=\"3\"/>\n"
               "<s name=\"A\" file_path=\"second.wav\" is_loop=\"1\"/>\n");
    writeTable(folder, "scene_room_animation.xml",
               "<a id=\"1\" room_id=\"2\" begin_pos_x=\"0.5\" begin_pos_y=\"0.25\" end_pos_x=\"1\" anchorpoint_x=\"0.3\"/>\n");
    writeTable(folder, "NPC.xml", "<n id=\"1\" type=\"4\" play_count=\"-1\" sound_list=\"X,Y\"/>\n");

    GameControl* game = GameControl::getInstance();
    // The full load is used here because the rows under test are spread over four tables.
    ASSERT_TRUE(game->initStaticData());
    auto widget = game->getWidgetPropertyByWidgetId(7);
    ASSERT_TRUE(widget);
    // The first row with id 7 has no name and the second is called second, so an empty name tells
    // which of the two was kept.
    EXPECT_EQ(widget->name, "") << "the first row of a duplicate id is kept";
    EXPECT_FLOAT_EQ(widget->scale, 0.5f);
    // Written as ,3,,4, in the file: the empty parts at both ends and in the middle are dropped,
    // and the order is kept.
    EXPECT_EQ(widget->pieceIdList, (std::vector<std::string>{"3", "4"}));
    EXPECT_TRUE(widget->isNeedMove);
    EXPECT_FALSE(widget->isMultipleTouch) << "only the number 1 is true";
    // The file says 2 here and the word true in the line above; neither counts as set, while the 1
    // of is_need_move does.
    EXPECT_FALSE(widget->isAniSeqPlay);
    EXPECT_EQ(widget->defaultAni, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(widget->sound.empty());
    EXPECT_EQ(widget->level, 0u) << "a missing level reads 0, not the record's default";
    EXPECT_EQ(game->getWidgetPropertyByWidgetId(8)->level, 0u) << "an unparsable number reads 0";

    auto sound = game->getGameSoundBySoundName("A");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->filePath, "first.wav") << "the first row of a shared name";
    EXPECT_FALSE(sound->isLoop) << "the word true is not 1";
    EXPECT_TRUE(sound->isBreak);
    EXPECT_EQ(sound->effectPlayType, 2);
    EXPECT_EQ(sound->soundType, 3u);

    auto decorations = game->getRoomAnimationByRoomId(2);
    ASSERT_EQ(decorations.size(), 1u);
    // The table holds 0.5, and 0.5 of 750 is 375. The height works the same way with 1334, so 0.25
    // gives 333.5.
    EXPECT_FLOAT_EQ(decorations[0]->beginPosX, 375.f) << "fractions of the 750-point visible width";
    EXPECT_FLOAT_EQ(decorations[0]->beginPosY, 1334.f * 0.25f);
    EXPECT_FLOAT_EQ(decorations[0]->endPosX, 750.f);
    EXPECT_FLOAT_EQ(decorations[0]->anchorPointX, 0.3f) << "anchors are taken as written";
    // The row has no anchorpoint_y at all, and a missing number reads as 0.
    EXPECT_FLOAT_EQ(decorations[0]->anchorPointY, 0.f);

    auto npc = game->getNpcAnisByType(4);
    ASSERT_EQ(npc.size(), 1u);
    // With a 32-bit unsigned this is 4294967295. Code that wants to know whether a row plays for
    // ever has to compare with the wrapped value, as a test for less than zero can never be true.
    EXPECT_EQ(npc[0]->playCount, static_cast<unsigned>(-1)) << "-1 (for ever) wraps as the unsigned reader does";
    EXPECT_EQ(npc[0]->soundList, (std::vector<std::string>{"X", "Y"}));
}

TEST_F(TablesTest, TabletWidgetsAreDrawnLarger) {
    const std::string folder = tableFolder();
    writeTable(folder, "w.xml", "<w id=\"1\" scale=\"0.5\"/>\n");
    // Set before the table is parsed. The scale of 0.5 in the file then comes out as 0.6, a factor
    // of 1.2 for tablets.
    zuvo::GameManager::getInstance()->isPad = true;
    ASSERT_TRUE(GameControl::getInstance()->parseGameWidgetProperty("w.xml"));
    EXPECT_FLOAT_EQ(GameControl::getInstance()->getWidgetPropertyByWidgetId(1)->scale, 0.6f);
}

// One varied file among otherwise minimal tables, with the expected result of the load and the
// rows found afterwards. The counts are part of every case because a failed load keeps what it had
// read before the failure.
struct LoadCase {
    const char* what;
    const char* file;     // the table varied
    const char* content;  // null: the file is removed
    bool loads;
    // Found by lookup, not by table size: widgets are those of level 1, and medals is 1 or 0 for
    // whether medal 1 exists.
    std::size_t widgets, rooms, medals;  // rows afterwards
};

class LoadCases : public TablesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCases, FailuresStopTheLoadAndWrongRootsDoNot) {
    const LoadCase& c = GetParam();
    const std::string folder = tableFolder();
    writeMinimalTables(folder);
    // Written as it stands, because the root element is part of what the cases vary.
    if (c.content) testsupport::writeFile(folder + c.file, c.content);
    else std::remove((folder + c.file).c_str());

    GameControl* game = GameControl::getInstance();
    // An EXPECT and not an ASSERT, since the counts below must also be checked for the loads that
    // are meant to fail.
    EXPECT_EQ(game->initStaticData(), c.loads) << c.what;
    EXPECT_EQ(game->getWidgetsIdByLevel(1).size(), c.widgets) << c.what;
    EXPECT_EQ(game->getRoomCount(), c.rooms) << c.what;
    EXPECT_EQ(game->getMedalPropertyByMedalId(1) ? 1u : 0u, c.medals) << c.what;
}

// The failing map cases show the order of loading: one widget, no rooms and no medals means that
// widgets come before the map and medals after it. The tests are named by index, as the
// descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Tables, LoadCases,
    ::testing::Values(
        LoadCase{"all present", "sound.xml", "<root><s name=\"A\"/></root>", true, 1, 1, 1},
        LoadCase{"a wrong root gives an empty table and the load goes on", "widget_property.xml",
                 "<table><w id=\"1011\" level=\"1\"/></table>", true, 0, 1, 1},
        LoadCase{"empty root", "map_property.xml", "<root/>", true, 1, 0, 1},
        LoadCase{"a missing file stops before the later tables", "map_property.xml", nullptr, false, 1, 0, 0},
        LoadCase{"not XML", "map_property.xml", "<root><r id=\"1\"></root", false, 1, 0, 0},
        LoadCase{"no root element", "map_property.xml", "<?xml version=\"1.0\"?>", false, 1, 0, 0}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(TablesTest, EncodedTablesAreDecodedFirst) {
    const std::string folder = tableFolder();
    // The folder is made here because no writeTable call comes before the encoded file.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(testsupport::writeEncodedFile(folder + "rooms.xml", "<root><r id=\"3\" name=\"three\"/></root>"));
    // The key and sign have to be known before the parse, or the reader would be handed the
    // encoded bytes instead of XML.
    engine::ResourcesDecode::getInstance()->setDecodeConfig(ZUVO_RES_KEY, ZUVO_RES_SIGN, true);
    ASSERT_TRUE(GameControl::getInstance()->parseGameMapProperty("rooms.xml"));
    ASSERT_TRUE(GameControl::getInstance()->getRoomPropertyByRoomId(3));
    EXPECT_EQ(GameControl::getInstance()->getRoomPropertyByRoomId(3)->name, "three");
    // The decoder is shared by the whole process. Destroying it keeps this key and sign from
    // reaching the plain tables of later tests.
    engine::ResourcesDecode::destroyInstance();
}

TEST_F(TablesTest, LookupsByRoomLevelAndPiece) {
    const std::string folder = tableFolder();
    // The ids are deliberately out of order, 30, 20, 25, so the sorted results below cannot come
    // from the order in the file. Widget 20 has no pieces, which marks it as one that is bought.
    writeTable(folder, "w.xml",
               "<w id=\"30\" level=\"2\" room_id=\"1\" piece_id_list=\"7,8\"/>\n"
               "<w id=\"20\" level=\"2\" room_id=\"1\" piece_id_list=\"\"/>\n"
               "<w id=\"25\" level=\"2\" room_id=\"1\" piece_id_list=\"8,9\"/>\n"
               "<w id=\"40\" level=\"3\" room_id=\"2\" piece_id_list=\"1\"/>\n");
    writeTable(folder, "n.xml", "<n id=\"2\" type=\"5\"/><n id=\"1\" type=\"6\"/><n id=\"3\" type=\"5\"/>\n");
    GameControl* game = GameControl::getInstance();
    ASSERT_TRUE(game->parseGameWidgetProperty("w.xml"));
    ASSERT_TRUE(game->parseGameNPC("n.xml"));

    EXPECT_EQ(game->getWidgetsIdByRoomId(1), (std::vector<unsigned>{25, 30})) << "bought widgets are left out";
    EXPECT_EQ(game->getWidgetsIdByLevel(2), (std::vector<unsigned>{20, 25, 30}));
    // Widget 20 has the lowest id of level 2 but no pieces, so the answer is 25, the lowest one
    // that can be puzzled.
    EXPECT_EQ(game->getPuzzlingWidgetPtrByLevel(2)->id, 25u);
    EXPECT_FALSE(game->getPuzzlingWidgetPtrByLevel(9));
    EXPECT_EQ(game->getWidgetPropertyByPieceId("8")->id, 25u) << "the lowest id holding the piece";
    // Pieces 8 and 80 share their first character; finding nothing shows that whole entries are
    // compared and not parts of the text.
    EXPECT_FALSE(game->getWidgetPropertyByPieceId("80"));
    EXPECT_FALSE(game->getWidgetPropertyByWidgetId(99));

    auto fives = game->getNpcAnisByType(5);
    ASSERT_EQ(fives.size(), 2u);
    EXPECT_EQ(fives[0]->id, 2u);
    EXPECT_EQ(fives[1]->id, 3u);
    EXPECT_TRUE(game->getNpcAnisByType(7).empty());

    // Starts with one entry to show that parsing appends to the list instead of clearing it. A
    // caller that reuses a vector must empty it first.
    std::vector<unsigned> ids{1};
    GameControl::parsePieceIdListProperty(",12,,13,", ids);
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 12, 13}));

    // Rows stay with whoever holds them when the table is loaded again.
    auto kept = game->getWidgetPropertyByWidgetId(30);
    writeTable(folder, "w.xml", "<w id=\"31\"/>\n");
    ASSERT_TRUE(game->parseGameWidgetProperty("w.xml"));
    // Loading again replaces the table and does not merge into it: 30 is gone although the new
    // file never mentions it. The row held in kept lives on, with both of its pieces, for as long
    // as it is held.
    EXPECT_FALSE(game->getWidgetPropertyByWidgetId(30));
    EXPECT_EQ(kept->pieceIdList.size(), 2u);
}

} // namespace
