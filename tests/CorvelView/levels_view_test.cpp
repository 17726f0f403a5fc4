// The level files read into the object views: every look of every state as
// the file gives it, the derived over and down looks, the masks, and the
// faulty texts and masks left out.

#include <gtest/gtest.h>

#include <string>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/InteractiveObjects/interactive_object_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "level_files.h"
#include "test_support/log_capture.h"
#include "test_support/sprite_fixture.h"

namespace {

namespace View = TInteractiveObjectsView;

// Builds on the sprite fixture and adds what reading levels needs: the episode number and the
// script machinery. The views are not made in SetUp, because each test writes its own level files
// first and then calls show().
class LevelViewsTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp would only return from that function; this wrapper
        // stops here too, so nothing is started on a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(SpriteFixture::SetUp());
        TSystemSettings::SetCurrentEpisode(1);
        LuaFsmMan::initialize();
    }
    // The views point at the models, so they are shut down before the models are freed. The base
    // fixture goes last, mirroring its place in SetUp.
    void TearDown() override
    {
        View::Shutdown();
        TInteractiveObjectsModel::Free();
        TLevelsXmlParser::FreeLocationsXmlFileTexts();
        LuaFsmMan::shutdown();
        SpriteFixture::TearDown();
    }
    // Reads the levels and shows level 0.
    void show()
    {
        // Lets show() be called again within a test: the old views are dropped before the models
        // under them are replaced. After that the models are allocated for the number of levels
        // and filled, and only then are the views of level 0 built from them.
        View::Shutdown();
        TLevelsXmlParser::Initialize();
        TLevelsManager::Initialize();
        TInteractiveObjectsModel::Allocate(TLevelsManager::GetLevelsQuantity());
        TLevelsXmlParser::InitializeLevelModels();
        View::SetCurrentLevel(0);
        View::Initialize();
    }

    LogCapture log_;
};

TEST_F(LevelViewsTest, EveryLookAndTheMaskAreShownAsTheFileGivesThem)
{
    LevelFiles::writeSample(fs_, LevelFiles::kOtherNames);
    show();
    const TInteractiveObjectView& key = View::GetSlot(0);
    ASSERT_EQ(key.GetModel(), TInteractiveObjectsModel::GetObject(0, 0));
    // The cursor kind is looked up by name, so the checks do not depend on its number.
    const int32_t take = TCursorView::GetKindByName("Take");

    // The index is the state's place in the file. Within a state, looks[0] is the normal look,
    // looks[1] the over look and looks[2] the down look.
    const TInteractiveObjectStateLooks& lying = key.GetLooks(0);
    const TInteractiveObjectLook& normal = lying.looks[0];
    EXPECT_STREQ(normal.texturePath, "levels/key.png");
    EXPECT_EQ(normal.isAnimationSet, 0);
    EXPECT_STREQ(normal.materialPath, "materials/glow.mat");
    EXPECT_DOUBLE_EQ(normal.pivotX, 0.5);
    EXPECT_DOUBLE_EQ(normal.pivotY, 0.25);
    EXPECT_EQ(normal.x, 120);
    EXPECT_EQ(normal.y, 340);
    EXPECT_EQ(normal.cursorKind, take);
    EXPECT_EQ(normal.isVSmellSpot, 1);
    EXPECT_DOUBLE_EQ(normal.fadeIn, 0.5);
    EXPECT_DOUBLE_EQ(normal.fadeOut, 0.75);
    EXPECT_EQ(normal.particlesImmediateStop, 1);
    EXPECT_STREQ(normal.textKey, "texts/key");
    EXPECT_STREQ(normal.textFont, "small");
    EXPECT_DOUBLE_EQ(normal.textX, 4.0);
    EXPECT_DOUBLE_EQ(normal.textZ, 6.0);
    EXPECT_EQ(normal.horizontalAlignment, 1);
    EXPECT_EQ(normal.verticalAlignment, 2);
    EXPECT_DOUBLE_EQ(normal.textWidth, 80.0);
    EXPECT_DOUBLE_EQ(normal.textHeight, 20.0);

    // The over look takes the normal look's settings but its texture, and no text.
    const TInteractiveObjectLook& over = lying.looks[1];
    // The flag tells a look that exists from an empty one; the down look of the same state,
    // checked below, has it at 0.
    EXPECT_EQ(over.loaded, 1);
    EXPECT_STREQ(over.texturePath, "levels/key_over.png");
    EXPECT_STREQ(over.materialPath, "materials/glow.mat");
    EXPECT_DOUBLE_EQ(over.pivotY, 0.25);
    EXPECT_EQ(over.cursorKind, take);
    EXPECT_EQ(over.isVSmellSpot, 1);
    EXPECT_DOUBLE_EQ(over.fadeOut, 0.75);
    EXPECT_EQ(over.particlesImmediateStop, 1);
    EXPECT_STREQ(over.textKey, "");
    EXPECT_EQ(lying.looks[2].loaded, 0) << "a down look the file does not give";

    // A state without "state_texture" keeps its index and shows nothing; the
    // state after it has its own looks: an animation set, and a down look
    // that never is one.
    EXPECT_FALSE(key.GetLooks(1).IsLoaded());
    const TInteractiveObjectStateLooks& spinning = key.GetLooks(2);
    EXPECT_STREQ(spinning.looks[0].texturePath, "anims/key.animset");
    EXPECT_EQ(spinning.looks[0].isAnimationSet, 1);
    EXPECT_EQ(spinning.looks[0].cursorKind, 0) << "no \"state_cursor\": kind 0";
    EXPECT_STREQ(spinning.looks[2].texturePath, "levels/key_down.png");
    EXPECT_EQ(spinning.looks[2].isAnimationSet, 0);

    // The mask belongs to the object and not to one of its states. It has its own position, (100,
    // 300), while the normal look of the first state is at (120, 340).
    const TInteractiveObjectLook& mask = key.GetMaskLook();
    EXPECT_EQ(mask.loaded, 1);
    EXPECT_STREQ(mask.texturePath, "levels/key_mask.png");
    EXPECT_EQ(mask.x, 100);
    EXPECT_EQ(mask.y, 300);
    EXPECT_EQ(mask.z, 1);
    EXPECT_EQ(mask.cursorKind, take);
    EXPECT_EQ(mask.isVSmellSpot, 1);

    // The door has states without looks and no mask.
    const TInteractiveObjectView& door = View::GetSlot(1);
    EXPECT_EQ(door.GetModel(), TInteractiveObjectsModel::GetObject(0, 1));
    EXPECT_FALSE(door.GetLooks(0).IsLoaded());
    EXPECT_EQ(door.GetMaskLook().loaded, 0);
    // The sample level has two objects, so the slot after them must have no model.
    EXPECT_EQ(View::GetSlot(2).GetModel(), nullptr);
}

TEST_F(LevelViewsTest, AStateTextsFirstChildGivesOnlyTheKeyAndFaultyPartsAreLeftOut)
{
    // The level text is cut in two so that a second "text_font" can be put between the halves.
    // Elements such as "o", "st" and "s" have short names here where the level tests write
    // "object", "states" and "state", and both forms are read.
    const std::string head =
        "<level><bg/><o n=\"sign\"><st><s n=\"a\"><state_texture p=\"sign.png\"/><state_text>"
        "<text_font k=\"texts/sign\"/>";
    const std::string tail =
        "<text_position x=\"1\" y=\"2\" z=\"3\"/><text_alignment h=\"middle\" v=\"top\"/></state_text></s></st>"
        "<c n=\"a\"/><sc n=\"s.lua\"/><m t=\"mask.png\"><mask_cursor n=\"Idle\"/></m></o></level>";
    fs_.write("episode01/locations/locationslist.xml",
              "<locations_list><l n=\"hall\" f=\"hall.xml\"/></locations_list>");

    // Only the key's child named "text_font": the text has no font and is left out.
    fs_.write("hall.xml", head + tail);
    show();
    // The whole text is dropped, its key included, so the look has an empty key and not a key
    // without a font.
    EXPECT_STREQ(View::GetSlot(0).GetLooks(0).looks[0].textKey, "");
    EXPECT_TRUE(log_.contains("TLevelsXmlParser: the text \"texts/sign\" in \"hall\" lacks \"text_font\"; left out", 3));
    // The alignment is reported although the text itself is left out.
    EXPECT_TRUE(log_.contains("Allignment \"middle\" is not supported", 3));
    EXPECT_TRUE(log_.contains("TLevelsXmlParser: the mask of \"sign\" in \"hall\" has no \"mask_position\"; skipped", 3));
    // The mask has a texture and a cursor, but without a position it is not loaded at all.
    EXPECT_EQ(View::GetSlot(0).GetMaskLook().loaded, 0);

    // A second "text_font" gives the font.
    fs_.write("hall.xml", head + "<text_font f=\"small\"/>" + tail);
    // Reads the changed file from the start, replacing the views of the first pass, so the look is
    // fetched again below.
    show();
    const TInteractiveObjectLook& look = View::GetSlot(0).GetLooks(0).looks[0];
    EXPECT_STREQ(look.textKey, "texts/sign");
    EXPECT_STREQ(look.textFont, "small");
    // The unsupported "middle" leaves the alignment at 0 and does not cost the text its place: the
    // key, the font and the position are all kept.
    EXPECT_EQ(look.horizontalAlignment, 0);
    EXPECT_DOUBLE_EQ(look.textY, 2.0);
}

}  // namespace
