// The game's own content files, each read the way the game reads it: the
// input is at once the hidden-object list and a hidden-object game file
// (read into the manager's tables, its random slots drawn), the four puzzle
// files (the barking dog's also checked for play), the HUD configuration and
// the journal settings.  Each reader takes the root it knows and refuses the
// others.  The sample content stands behind the files; draws come from a
// counter that starts again with every input, so a run repeats.
#include <cstddef>
#include <cstdint>

#include "CorvelView/GUI/Hud/hud_view_config.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"
#include "CorvelView/Journal/journal_xml_parser.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Minigames/barking_dog_layout.h"
#include "CorvelView/Minigames/barking_dog_xml_parser.h"
#include "CorvelView/Minigames/five_dollar_bill_xml_parser.h"
#include "CorvelView/Minigames/secret_message_xml_parser.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "fuzz_support.h"
#include "math/random.h"

namespace {

int32_t gDraw = 0;
int32_t countedDraw() { return gDraw++; }

void readHiddenObjectFiles(FuzzSupport& support, const uint8_t* data, size_t size)
{
    namespace M = THiddenObjectsManager;
    support.write("episode01/hiddenobjects/hob_list.xml", data, size);
    THiddenObjectsXmlParser::Initialize();
    // The game file of one HOB, whatever the list said.
    M::SetHobCount(1);
    M::SetHobName(0, "fuzz");
    M::SetHobPath(0, "fuzz/hob.xml");
    support.write("fuzz/hob.xml", data, size);
    M::Initialize();
    // The queries read the file again: only for a file that gave a round.
    if (M::GetRoundObjectCount(0, 0) > 0) {
        for (int32_t round = 0; round < M::kMaxRounds; ++round)
            THiddenObjectsXmlParser::GetHiddenObjectsQuantityFromXml(0, round);
        THiddenObjectsXmlParser::GetRandomObjectFromGroup(0, "group_custom");
    }
    M::Shutdown();
}

void readPuzzleFiles(FuzzSupport& support, const uint8_t* data, size_t size)
{
    support.write("fuzz/puzzle.xml", data, size);
    {
        TBarkingDogLayout layout;
        if (TBarkingDogXmlParser::Read(layout, "fuzz/puzzle.xml"))
            TBarkingDogXmlParser::IsPlayable(layout);
    }
    {
        TFiveDollarBillFile file;
        TFiveDollarBillXmlParser::InitFromXML("fuzz/puzzle.xml", file);
    }
    {
        static TSecretMessageTables tables;
        tables = TSecretMessageTables();
        TSecretMessageXmlParser::InitFromXML("fuzz/puzzle.xml", tables);
    }
    {
        static TSkeletonHieroglyphTables tables;
        tables = TSkeletonHieroglyphTables();
        TSkeletonHieroglyphXmlParser::InitFromXML("fuzz/puzzle.xml", tables);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(true);
    static bool started = [&support] {
        support.useContentMaterials();
        TSystemSettings::SetCurrentEpisode(1);
        LuaFsmMan::initialize();
        setRandomSource(&countedDraw);
        return true;
    }();
    (void)started;
    gDraw = 0;
    readHiddenObjectFiles(support, data, size);
    readPuzzleFiles(support, data, size);
    support.write("gui/hud/config.xml", data, size);
    Hud::TConfig hud;
    support.write("gui/journal/journal_settings.xml", data, size);
    TJournalXmlParser::InitFromXML();
    return 0;
}
