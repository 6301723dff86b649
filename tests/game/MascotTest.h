#pragma once
// Shared by the mascot, guidance and pop-up suites: the game's layouts, tables written by the
// test (each sound its own file, so the playing file names the sound), a test clock for play
// energy, and helpers for taps, events and sounds.
#include <string>
#include <vector>

#include "GameTest.h"
#include "App/CommonFunction.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameWidgetControl.h"
#include "audio/AudioEngine.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace gametest {

class MascotTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        folder = writablePath() + "res/";
        engine::FileUtils::getInstance()->setSearchPaths({folder, "game", "game/doc"});
        zuvo::Antiaddiction::setClockForTesting([this] { return clock; });
        writeMinimalTables(folder);
        writeTable(folder, "NPC.xml", npcRows());
        writeSounds({"NPC_CLICK_1", "NPC_CLICK_2", "NPC_DOUBLE_CLICK", "SOUND_TIPS_17", "EFFECT_1", "ROOM_DIS_1",
                     "NPC_UNLOCK_GUIDE_1", "NPC_UNLOCK_GUIDE_3", "SOUND_LEVELUP_GUIDE_1", "SOUND_LEVELUP_GUIDE_3",
                     "SOUND_STORY_1", "SOUND_STORY_2", "SOUND_CLICK_BTN", "SOUND_CLICK_LEVEL", "NPC_SPEAK_20"});
        writeTable(folder, "widget_property.xml", widgetRows());
        ASSERT_TRUE(game()->initStaticData());
        game()->currentLevel = 2;
        game()->currentRoomId = 1;
    }
    void purgeMore() override {
        zuvo::GameWidgetControl::purgeInstance();
        zuvo::Antiaddiction::purgeInstance();
        zuvo::Antiaddiction::setClockForTesting(nullptr);
    }

    // Rows of the shipped table's shape; type 9 and 19 exist for the tests' own chains, and room
    // 3's guide voice loops so that only its "next" text ends the guide.
    virtual std::string npcRows() {
        return "<n id=\"1\" name=\"idle_1\" type=\"1\" probability=\"100\" play_count=\"-1\" next_ani_type=\"1\"/>\n"
               "<n id=\"2\" name=\"click_1\" type=\"2\" sound_list=\"NPC_CLICK_1\" probability=\"50\" play_count=\"1\" next_ani_type=\"1\"/>\n"
               "<n id=\"3\" name=\"click_2\" type=\"2\" sound_list=\"NPC_CLICK_2\" probability=\"50\" play_count=\"1\" next_ani_type=\"1\"/>\n"
               "<n id=\"4\" name=\"double_click\" type=\"3\" sound_list=\"NPC_DOUBLE_CLICK\" probability=\"100\" play_count=\"1\" next_ani_type=\"1\" effect=\"EFFECT_1\"/>\n"
               "<n id=\"5\" name=\"sleep\" type=\"4\" sound_list=\"SOUND_TIPS_17\" probability=\"100\" play_count=\"-1\" next_ani_type=\"4\"/>\n"
               "<n id=\"6\" name=\"walk_in\" type=\"7\" probability=\"100\" play_count=\"1\" next_ani_type=\"1\" is_final=\"1\"/>\n"
               "<n id=\"7\" name=\"idle_2\" type=\"9\" probability=\"100\" play_count=\"2\" next_ani_type=\"1\"/>\n"
               "<n id=\"8\" name=\"idle_3\" type=\"19\" probability=\"100\" play_count=\"0\" next_ani_type=\"1\" is_final=\"1\"/>\n"
               "<n id=\"9\" name=\"map_idle\" type=\"12\" probability=\"100\" play_count=\"-1\" next_ani_type=\"12\"/>\n"
               "<n id=\"10\" name=\"introduce\" type=\"2001\" sound_list=\"ROOM_DIS_1\" probability=\"100\" play_count=\"1\" next_ani_type=\"1\" is_final=\"1\"/>\n"
               "<n id=\"11\" name=\"unlock_guide\" type=\"6001\" sound_list=\"NPC_UNLOCK_GUIDE_1\" probability=\"100\" play_count=\"1\" next_ani_type=\"1\" is_final=\"1\"/>\n"
               "<n id=\"12\" name=\"unlock_guide\" type=\"6003\" sound_list=\"NPC_UNLOCK_GUIDE_3\" probability=\"100\" play_count=\"-1\" next_ani_type=\"1\" is_final=\"1\"/>\n"
               "<n id=\"13\" name=\"speak_20\" type=\"20\" sound_list=\"NPC_SPEAK_20\" probability=\"100\" play_count=\"1\" next_ani_type=\"1\" is_final=\"1\"/>\n";
    }
    // Rooms 1..3: widgets of levels 1..2 in room 1, level 10 in room 2, level 11 in room 3; 1012 is bought.
    virtual std::string widgetRows() {
        return "<w id=\"1011\" level=\"1\" room_id=\"1\" index=\"1\" piece_id_list=\"1,2,3\"/>\n"
               "<w id=\"1012\" level=\"1\" room_id=\"1\" index=\"1\" piece_id_list=\"\"/>\n"
               "<w id=\"1021\" level=\"2\" room_id=\"1\" index=\"2\" piece_id_list=\"4,5\"/>\n"
               "<w id=\"2011\" level=\"10\" room_id=\"2\" index=\"1\" piece_id_list=\"6,7,8,9\"/>\n"
               "<w id=\"3011\" level=\"11\" room_id=\"3\" index=\"1\" piece_id_list=\"10\"/>\n";
    }
    // Each name its own copy of a short tone, so the file playing tells the sound.
    void writeSounds(const std::vector<std::string>& names) {
        const std::string tone = testsupport::readFile(std::string(ZUVO_TEST_FIXTURES) + "/audio/tone_250ms.wav");
        std::string rows;
        for (const std::string& name : names) {
            testsupport::writeFile(folder + name + ".wav", tone);
            rows += "<s name=\"" + name + "\" file_path=\"" + name + ".wav\"/>\n";
        }
        writeTable(folder, "sound.xml", rows);
    }
    // Names of the sounds playing now.
    std::vector<std::string> playing() {
        std::vector<std::string> names;
        for (const auto& info : engine::AudioEngine::getAudioInfos()) {
            std::string name = info.filePath;
            const std::size_t slash = name.find_last_of('/');
            if (slash != std::string::npos) name = name.substr(slash + 1);
            if (name.size() > 4) name.resize(name.size() - 4);
            names.push_back(name);
        }
        return names;
    }
    bool isPlaying(const std::string& name) {
        for (const std::string& n : playing())
            if (n == name) return true;
        return false;
    }

    zuvo::GameControl* game() { return zuvo::GameControl::getInstance(); }
    engine::Node* node(engine::Node* root, const char* name) { return zuvo::CommonFunction::TLSeekNodeByName(root, name); }
    void tapOn(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        tap(n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }
    int hp() { return stored("HP") ; }
    // Energy 1 tapped: asleep, with the refill `restore` seconds away.
    void fallAsleep(int restore = 120) {
        store("HP", 1);
        store("LastTime", static_cast<int>(clock - (zuvo::Antiaddiction::kRestoreSeconds - restore)));
        zuvo::Antiaddiction::getInstance()->ClickWidget();
    }
    // Custom events of one name: the count and the boxed integers (or pointed-to ints / bools).
    struct Events {
        int count = 0;
        std::vector<int> values;
    };
    void record(const std::string& name, Events* events, char payload = 'n') {
        director()->getEventDispatcher()->addCustomEventListener(name, [events, payload](engine::EventCustom* e) {
            ++events->count;
            if (!e->getUserData()) return;
            if (payload == 'i') events->values.push_back(static_cast<engine::Integer*>(e->getUserData())->getValue());
            if (payload == 'p') events->values.push_back(*static_cast<int*>(e->getUserData()));
            if (payload == 'b') events->values.push_back(*static_cast<bool*>(e->getUserData()) ? 1 : 0);
        });
    }
    std::vector<std::string> tracked() {
        std::vector<std::string> names;
        for (const auto& call : host.callsOf("trackHabit")) names.push_back(std::get<std::string>(call.args[0]));
        return names;
    }

    std::string folder;
    long long clock = 1'800'000'000;
};

} // namespace gametest
