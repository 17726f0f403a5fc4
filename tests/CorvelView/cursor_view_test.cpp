// The game cursor without a device: the kinds read from cursors.xml by name
// and position (with the entries it skips), the kind chosen in a level from
// the overlays, the V-strike timers and the object under the pointer, the
// taking mode, and the held item's picture under the pointer.

#include <cstring>
#include <string>
#include <vector>

#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "math/math_types.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "overlay_fixture.h"
#include "test_support/source_file.h"

namespace {

namespace Kind = TCursorKind;

// One entry of cursors.xml: kind name, picture, hot spot, effect files.
std::string entry(const std::string& name, const std::string& picture, int x, int y,
                  const std::vector<std::string>& effects = {})
{
    // Builds one element with the name in n, the picture in p, the hot spot in h and one f per
    // effect. Nothing is escaped, so the arguments must not contain quotes or markup.
    std::string out = "<c n=\"" + name + "\"><p src=\"" + picture + "\"/><h x=\"" + std::to_string(x) + "\" y=\"" +
                      std::to_string(y) + "\"/><e>";
    for (const std::string& effect : effects)
        out += "<f file=\"" + effect + "\"/>";
    return out + "</e></c>";
}

class CursorViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        window_->onSize(1024, 768);
        // The two pictures differ so that a test can tell Idle, which has the arrow, from the
        // other kinds, which share the round one.
        opaquePicture("gui/cursors/arrow.png", 24, 24);
        opaquePicture("gui/cursors/round.png", 32, 32);
        // The uneven 40 by 20 size lets the held-item test tell the horizontal centre, 20, from
        // the vertical one, 10.
        opaquePicture("inventory/key.png", 40, 20);
        fs.write("fx/sparks.psysl", sourceFile("content/particles/sparks.psysl"));
        fs.write(TInventoryModel::kItemsFileName, "<inventory_items><key texture=\"key.png\" tooltip=\"k\"/></inventory_items>");
        // Reads the item table written just above, which must already exist. Its single item, key,
        // is the one the tests hold.
        TInventoryModel::Initialize();
        // Every kind in table order; the taking kind carries an effect.
        std::string all;
        // Each entry's position equals its kind's number, so names and positions agree here. Idle
        // has hot spot (1, 2), the rest (16, 16), and only InteractTaking has an effect.
        for (int32_t kind = 0; kind < Kind::kCount; ++kind)
            all += entry(kindName(kind), kind == 0 ? "gui/cursors/arrow" : "gui/cursors/round", kind == 0 ? 1 : 16,
                         kind == 0 ? 2 : 16, kind == Kind::InteractTaking ? std::vector<std::string>{"fx/sparks.psysl"}
                                                                          : std::vector<std::string>{});
        cursors(all);
        TCursorView::Initialize();
    }
    void TearDown() override
    {
        // The view goes first, while the inventory it takes item pictures from is still there.
        TCursorView::Shutdown();
        TInventoryModel::Shutdown();
        OverlayFixture::TearDown();
    }

    // Replaces the file without loading it. A test that wants other entries shuts the view down,
    // calls this and initializes again.
    void cursors(const std::string& entries)
    {
        fs.write("gui/cursors/cursors.xml", "<cursors>" + entries + "</cursors>");
    }
    // The order must be that of the kind numbers, because SetUp uses the index as the entry's
    // position. The index is not checked: it has to be from 0 to 16.
    static std::string kindName(int32_t kind)
    {
        static const char* const names[] = {"Idle",        "Interact",       "View",        "GoUp",
                                            "GoDown",      "GoLeft",         "GoRight",     "InteractTaking",
                                            "Talk",        "VStrikeIdle",    "VStrikeHit",  "VStrikeMiss",
                                            "VSmellIdle",  "VSmellOverSpot", "BloodDetect", "Wait",
                                            "Kukuruza"};
        return names[kind];
    }
    // One frame with the pointer at (x, y).
    void frame(int32_t x = 500, int32_t y = 300, double dt = 0.25)
    {
        // The pointer moves before the update, so that the update works with the new position. The
        // time step also runs the V-strike timers, so tests that depend on them pass their own.
        window_->notifyMouseMove(uint32_t(x), uint32_t(y));
        TCursorView::Update(dt);
    }
    // Whether the sprite shows the texture of that resource path.
    static bool shows(SceneObject2d* sprite, const char* path)
    {
        // A missing sprite or texture counts as not shown. Otherwise the loaded textures are
        // compared by pointer, so two pictures of equal content under different paths still
        // differ.
        return sprite && sprite->getTexture() &&
               sprite->getTexture()->getTexture() == TextureMan::existing()->loadResource(path);
    }
    static bool pointerShows(const char* path) { return shows(TCursorView::GetPointerSprite(), path); }

};

TEST_F(CursorViewTest, KindNamesAreExactAndUnknownNamesHaveNoKind)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"Wait", 15}, {"Idle", 0}, {"Kukuruza", 16}, {"InteractTaking", 7}, {"wait", Kind::None}, {"Nope", Kind::None},
        {"", Kind::None}};
    // The match respects case: "Wait" is 15 while "wait" is None. The numbers in the table also
    // pin the first and last kinds, 0 and 16.
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(TCursorView::GetKindByName(name), kind) << name;
    // A null name is accepted and treated like an unknown one.
    EXPECT_EQ(TCursorView::GetKindByName(nullptr), Kind::None);
}

TEST_F(CursorViewTest, KindsTakePicturesByNameAndEffectsByPosition)
{
    // The path comes back as written in the file, without an extension, though the picture on disk
    // is a png.
    EXPECT_STREQ(TCursorView::GetKindTexture(Kind::Idle), "gui/cursors/arrow");
    EXPECT_EQ(TCursorView::GetKindHotX(Kind::Idle), 1);
    EXPECT_EQ(TCursorView::GetKindHotY(Kind::Idle), 2);
    EXPECT_STREQ(TCursorView::GetKindTexture(Kind::Wait), "gui/cursors/round");
    EXPECT_EQ(TCursorView::GetKindEffects(Kind::InteractTaking)->GetEffectsQuantity(), 1);
    EXPECT_EQ(TCursorView::GetKindEffects(Kind::Idle)->GetEffectsQuantity(), 0);

    // Names out of order: pictures follow the names, effects the positions.
    TCursorView::Shutdown();
    // Talk stands at position 0 and Idle at position 1. Each picture and hot spot goes to the
    // named kind, but Talk's effect lands on kind 0, which is Idle.
    cursors(entry("Talk", "gui/cursors/round", 3, 4, {"fx/sparks.psysl"}) + entry("Idle", "gui/cursors/arrow", 5, 6));
    TCursorView::Initialize();
    EXPECT_STREQ(TCursorView::GetKindTexture(Kind::Talk), "gui/cursors/round");
    EXPECT_EQ(TCursorView::GetKindHotX(Kind::Talk), 3);
    EXPECT_EQ(TCursorView::GetKindHotY(Kind::Idle), 6);
    EXPECT_EQ(TCursorView::GetKindEffects(Kind::Idle)->GetEffectsQuantity(), 1);
    EXPECT_EQ(TCursorView::GetKindEffects(Kind::Talk)->GetEffectsQuantity(), 0);
    EXPECT_STREQ(TCursorView::GetKindTexture(Kind::Wait), "") << "a kind the new file lacks kept the old picture";
}

TEST_F(CursorViewTest, EntriesThatNameNoKindLackChildrenOrComePastTheTableAreSkipped)
{
    TCursorView::Shutdown();
    // Entries 0 to 2 each test one case: an unknown name, a missing hot spot, and a path of 250
    // characters.
    std::string entries = entry("Nope", "gui/cursors/round", 1, 1) + "<c n=\"View\"><p src=\"gui/cursors/round\"/></c>" +
                          entry("Talk", std::string(250, 'a'), 7, 8);
    // 17 more, so the file holds 20 entries; the last carries an effect.
    for (int32_t i = 3; i < 20; ++i)
        entries += entry("GoUp", "gui/cursors/round", i, i, i == 19 ? std::vector<std::string>{"fx/sparks.psysl"}
                                                                       : std::vector<std::string>{});
    cursors(entries);
    TCursorView::Initialize();

    EXPECT_TRUE(log.contains("TCursorXmlParser: entry 0 of \"GUI/Cursors/cursors.xml\" names no cursor kind (\"Nope\"); skipped", 3));
    // The View entry did have a picture, but without a hot spot none of it is kept.
    EXPECT_STREQ(TCursorView::GetKindTexture(Kind::View), "");
    EXPECT_TRUE(log.contains("TCursorXmlParser: cursor \"View\" of \"GUI/Cursors/cursors.xml\" lacks its picture or hot spot; skipped", 3));
    // A path that is too long is cut to the limit rather than rejected, and the rest of its entry,
    // such as the hot spot, is still read.
    EXPECT_EQ(std::strlen(TCursorView::GetKindTexture(Kind::Talk)), size_t(TCursorView::kMaxTexturePath));
    EXPECT_EQ(TCursorView::GetKindHotX(Kind::Talk), 7);
    // Entries 17, 18 and 19 are skipped: the last GoUp read is entry 16.
    EXPECT_EQ(TCursorView::GetKindHotX(Kind::GoUp), 16);
    for (int32_t position : {17, 18, 19})
        EXPECT_TRUE(log.contains("TCursorXmlParser: entry " + std::to_string(position) +
                                     " of \"GUI/Cursors/cursors.xml\" is past the 17 cursor kinds; skipped",
                                 3));
    // The only effect was in entry 19. Skipping an entry past the table must drop its effects too,
    // not attach them to some kind.
    for (int32_t kind = 0; kind < Kind::kCount; ++kind)
        EXPECT_EQ(TCursorView::GetKindEffects(kind)->GetEffectsQuantity(), 0) << kind;
}

TEST_F(CursorViewTest, AFileWithoutItsRootIsLoggedAndReadsNothing)
{
    TCursorView::Shutdown();
    // The entry itself is valid; only the root's name is wrong, and that is enough for it to be
    // ignored.
    fs.write("gui/cursors/cursors.xml", "<pointers>" + entry("Idle", "gui/cursors/arrow", 1, 1) + "</pointers>");
    TCursorView::Initialize();
    EXPECT_TRUE(log.contains(
        "TCursorXmlParser: could not parse file \"GUI/Cursors/cursors.xml\": TiXmlExt::ElementException caught", 3));
    EXPECT_STREQ(TCursorView::GetKindTexture(Kind::Idle), "");
    // An update must still work when no kind has a picture, and the choice of kind does not depend
    // on the table having been read.
    frame();
    EXPECT_EQ(TCursorView::GetKind(), Kind::Idle);
}

TEST_F(CursorViewTest, InALevelTheObjectsKindShowsUnlessAnOverlayCoversTheLevel)
{
    // The object carries the kind to show. In these tests (150, 150) lies on it and (600, 600)
    // lies off it.
    levelObject(Kind::Talk);
    frame(150, 150);
    frame(150, 150);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Talk);
    EXPECT_TRUE(pointerShows("gui/cursors/round"));
    frame(600, 600);
    frame(600, 600);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Idle) << "nothing under the pointer";
    EXPECT_TRUE(pointerShows("gui/cursors/arrow"));
    // The sprite's pivot is Idle's hot spot, (1, 2), so that this point of the picture, not its
    // corner, lies at the pointer.
    const Vector2 pivot = TCursorView::GetPointerSprite()->getPivot();
    EXPECT_EQ(pivot.x, 1.0f);
    EXPECT_EQ(pivot.y, 2.0f);

    // A message box over the level: idle whatever lies under the pointer.
    messageBoxes({{"b", "button_close_small"}});
    TMessageBoxView::Initialize();
    TMessageBoxView::Show("b");
    // Without a box on screen the Idle check below would say nothing about overlays.
    ASSERT_TRUE(TMessageBoxView::IsShown());
    frame(150, 150);
    frame(150, 150);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Idle);
    // Taking the box away while the pointer stays put shows that the object's kind was only
    // covered, not lost.
    TMessageBoxView::Shutdown();
    frame(150, 150);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Talk) << "the object's kind returns once the box is gone";
}

TEST_F(CursorViewTest, AKindOutsideTheTableShowsIdle)
{
    // The table ends at 16, so 99 stands for an object with a kind too large.
    levelObject(99);
    frame(150, 150);
    frame(150, 150);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Idle);
    // The same fallback from the other side: a negative kind must not be used as an index either.
    TCursorView::SetKind(-3);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Idle);
}

TEST_F(CursorViewTest, AVStrikeHitShowsForASecondAndAMissStartedMeanwhileFollowsIt)
{
    levelObject(Kind::Talk);
    frame(150, 150);
    TCursorView::StartVStrikeHit();
    // Half of the hit's second is used up, and it already wins over the object's Talk.
    frame(150, 150, 0.5);
    EXPECT_EQ(TCursorView::GetKind(), Kind::VStrikeHit);
    TCursorView::StartVStrikeMiss();
    // The hit has now run for 0.75 seconds. The miss started in between waits and does not cut it
    // short.
    frame(150, 150, 0.25);
    EXPECT_EQ(TCursorView::GetKind(), Kind::VStrikeHit);
    // This brings the hit to 0.5 + 0.25 + 0.25 = 1 second. The miss takes over in the very update
    // in which the hit runs out, with no frame of Talk between them.
    frame(150, 150, 0.25);
    EXPECT_EQ(TCursorView::GetKind(), Kind::VStrikeMiss) << "the hit's second is over";
    // The miss was started 0.25 + 0.25 + 0.5 = 1 second ago but has shown for only half of that,
    // and the object's kind is already back.
    frame(150, 150, 0.5);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Talk);

    // A hit drops a miss that is still waiting.
    TCursorView::StartVStrikeMiss();
    TCursorView::StartVStrikeHit();
    // One step uses up the whole hit. A miss still waiting would show now, as it did above, so
    // Talk proves that it was dropped.
    frame(150, 150, 1.0);
    EXPECT_EQ(TCursorView::GetKind(), Kind::Talk);
}

TEST_F(CursorViewTest, TakingModeShowsTheTakingKindAndItsEffectUntilItEnds)
{
    frame();
    TCursorView::SetTakingMode(1);
    frame();
    // Taking mode leaves the chosen kind alone and only overrides the shown one, so the two
    // getters differ while it lasts.
    EXPECT_EQ(TCursorView::GetKind(), Kind::Idle);
    EXPECT_EQ(TCursorView::GetShownKind(), Kind::InteractTaking);
    EXPECT_TRUE(pointerShows("gui/cursors/round"));
    // The pointer is kept and used again after the mode ends: the effect is switched off through
    // its generator, not destroyed.
    ParticleMesh::Component* effect = TCursorView::GetKindEffects(Kind::InteractTaking)->GetEffect(0);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->getEmitter()->getGenerator()->isEnabled());
    TCursorView::SetTakingMode(0);
    // The shown kind, the picture and the effect are checked after an update, which is what
    // carries out the end of the mode.
    frame();
    EXPECT_EQ(TCursorView::GetShownKind(), Kind::Idle);
    EXPECT_TRUE(pointerShows("gui/cursors/arrow"));
    EXPECT_FALSE(effect->getEmitter()->getGenerator()->isEnabled());
}

TEST_F(CursorViewTest, AHeldItemIsDrawnCentredUnderThePointerUntilDropped)
{
    TCursorView::SetHeldItem("key");
    // The sprite is brought up to date by this update, with the pointer at (300, 200).
    frame(300, 200);
    SceneObject2d* held = TCursorView::GetHeldItemSprite();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isVisible());
    EXPECT_TRUE(shows(held, "inventory/key.png"));
    // Half of the 40 by 20 picture, which centres it on the pointer, unlike the cursor's picture
    // with its hot spot from the file.
    EXPECT_EQ(held->getPivot().x, 20.0f);
    EXPECT_EQ(held->getPivot().y, 10.0f);
    EXPECT_EQ(held->getPosition().z, 0.1f);
    EXPECT_EQ(TCursorView::GetPointerSprite()->getPosition().x, 300.0f);
    EXPECT_EQ(TCursorView::GetHeldItem(), "key");

    // An item the inventory lacks keeps the picture held before.
    TCursorView::SetHeldItem("ghost");
    // The same sprite is checked as before: an unknown item neither hides it nor changes its
    // texture.
    frame(300, 200);
    EXPECT_TRUE(held->isVisible());
    EXPECT_TRUE(shows(held, "inventory/key.png"));

    TCursorView::DropHeldItem();
    EXPECT_TRUE(held->isVisible()) << "the picture goes at the next update";
    frame(300, 200);
    EXPECT_FALSE(held->isVisible());
    EXPECT_EQ(TCursorView::GetHeldItem(), "");
}

TEST_F(CursorViewTest, InitializeDropsTheHeldItemAndTakingModeButKeepsTheTimers)
{
    TCursorView::SetHeldItem("key");
    TCursorView::SetTakingMode(1);
    TCursorView::StartVStrikeHit();
    TCursorView::Shutdown();
    TCursorView::Initialize();
    // Read before any update, so it is Initialize or Shutdown that cleared the item, not a frame.
    EXPECT_EQ(TCursorView::GetHeldItem(), "");
    frame(500, 300, 0.5);
    // Had taking mode survived, it would compete with the hit here and show InteractTaking in the
    // last check.
    EXPECT_EQ(TCursorView::GetShownKind(), Kind::VStrikeHit);
    EXPECT_FALSE(TCursorView::GetHeldItemSprite()->isVisible());
    // The second half-second completes the hit started before the restart, so its time was neither
    // cleared nor begun again.
    frame(500, 300, 0.5);
    EXPECT_EQ(TCursorView::GetShownKind(), Kind::Idle);
}

}  // namespace
