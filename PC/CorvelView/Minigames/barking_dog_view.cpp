/*
 * Runs the yard, where a figure steps from tile to tile looking for a dog whose bark tells how far
 * away it is. Initialize reads the layout, makes the sprites and draws both places; OnClick starts
 * a move, and Update advances the move, bark, talk and run in that order, so what one step starts
 * a later one can pick up in the same frame. The steps share elapsed counters and the visible dog
 * picture as their state. Uninitialize releases the sprites before the scene is freed.
 */
#include "CorvelView/Minigames/barking_dog_view.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/barking_dog_layout.h"
#include "CorvelView/Minigames/barking_dog_puzzle.h"
#include "CorvelView/Minigames/barking_dog_render_stage.h"
#include "CorvelView/Minigames/barking_dog_xml_parser.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/gui/gui_manager.h"
#include "engine/material.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "logger/logger.h"
#include "math/random.h"
#include "particle/particle_system_component.h"

namespace {

const char* const kBarkHint = "/Episode01/Minigames/BarkingDog/bark_hint";
const char* const kLightMaterial = "materials/quad_tex_add";
const char* const kClouds[] = {
    "particles/backgrounds/ep1_barking_dog_clouds_01.psysl", "particles/backgrounds/ep1_barking_dog_clouds_02.psysl",
    "particles/backgrounds/ep1_barking_dog_clouds_03.psysl", "particles/backgrounds/ep1_barking_dog_clouds_04.psysl"};
const char* const kGlow = "particles/backgrounds/ep1_barking_dog_glow_01.psysl";
const double kCloudsPreSimulation = 7.0;
// The figure's depth while it stands on or walks between cells.
const float kFigureZ = -4.0f;
// What the figure says to a click the yard cannot follow: a tile that is not
// beside it (or its own), and the barking dog beside the yard.
const char* const kOneStepRemark = "puzzles/barking_dog/one_step";
const char* const kDogRemark = "puzzles/barking_dog/dog_hides";
const char* const kRemarkVariant = "reactive_small";
// Long enough to read a line of ten words.
const double kRemarkSeconds = 4.0;
// The tutorial's arrow (GUI/Tutorial/tutorials.xml); turned to point down,
// its tip lies 32 pixels left of and 2 above its position.
const char* const kNoteArrow = "GUI/Tutorial/arrow";
const int32_t kNoteArrowTipX = 32;
const int32_t kNoteArrowTipY = 2;
// How far into a tile the note's arrow points, from the tile's top.
const int32_t kNoteArrowDepth = 40;

TBarkingDogPuzzle gPuzzle;
TBarkingDogLayout gLayout;
// True once the file was read and found playable. While false, Update skips the yard's steps and
// clicks are refused, but the overlays and the skip bar still run.
bool gBuilt = false;
// Index into gLayout.cells per matrix place, -1 where no cell is listed.
std::vector<int32_t> gGrid;
TSceneSprite gBarkHint;
SceneObject2d* gParticleHolder = nullptr;
TParticleEffectsGroup gCloudEffects;
TParticleEffectsGroup gGlowEffects;

// The figure's logical cell. OnClick changes it at the click, before the sprite has walked there.
int32_t gFigureRow = 0;
int32_t gFigureCol = 0;
int32_t gDogRow = 0;
int32_t gDogCol = 0;
// Stays true until the Update after the arrival, when updateMove puts the sprites on their exact
// target.
bool gMoving = false;
// A move runs while this is below gLayout.moveTime; OnClick starts one by setting it to 0.
float gMoveElapsed = 0.0f;
float gOrigin[3] = {};
float gTarget[3] = {};
// Arrivals on a cell without the dog since the dog was last placed.
int32_t gWrongMoves = 0;
// Counts while the barking picture shows; updateBark sets it back to 0 otherwise. gRunElapsed
// works the same way with the running picture.
double gBarkElapsed = 0.0;
double gRunElapsed = 0.0;
// Rests at gLayout.talkTime. Setting it to 0 starts the tutorial note while gFirstBark is set, and
// the finding otherwise.
double gTalkElapsed = 0.0;
bool gFirstBark = false;
// The note was asked for and its arrow still points where the note's file
// puts it: a note may wait (behind the keeper's bubble) before it shows.
bool gNoteToPoint = false;
// Set when the finding starts, which stops clicks; gSolved follows when the talk time is over.
bool gFound = false;
bool gSolved = false;

TBarkingDogCell* cellAt(int32_t row, int32_t col)
{
    if (row < 0 || row >= gLayout.rows || col < 0 || col >= gLayout.cols)
        return nullptr;
    // Places are stored row by row: with 5 columns, row 2 and column 3 give index 13.
    const int32_t index = gGrid[static_cast<size_t>(row * gLayout.cols + col)];
    return index < 0 ? nullptr : &gLayout.cells[static_cast<size_t>(index)];
}

bool isPlayable(int32_t row, int32_t col)
{
    const TBarkingDogCell* cell = cellAt(row, col);
    return cell && cell->fake == 0;
}

int32_t distance(int32_t rowA, int32_t colA, int32_t rowB, int32_t colB)
{
    // Counts steps without diagonals, so (1, 1) to (2, 3) is 3. Fake cells in between are not
    // considered, and a real walk may be longer.
    return std::abs(rowA - rowB) + std::abs(colA - colB);
}

void setVisible(TSceneSprite& sprite, bool visible)
{
    // A sprite may have no object, as with the mask of a fake cell; these helpers then do nothing.
    if (sprite.object)
        sprite.object->setVisible(visible);
}

bool isVisible(const TSceneSprite& sprite)
{
    return sprite.object && sprite.object->isVisible();
}

void moveTo(TSceneSprite& sprite, float x, float y, float z)
{
    if (sprite.object)
        sprite.object->setPosition(x, y, z);
}

void create(TSceneSprite& sprite, bool visible)
{
    sprite.Create(gPuzzle.GetScene());
    setVisible(sprite, visible);
}

void createPivoted(TBarkingDogPivotedSprite& picture)
{
    create(picture.sprite, false);
    if (picture.sprite.object)
        picture.sprite.object->setPivot(Vector2(picture.pivotX, picture.pivotY));
}

void showBark(int32_t shown)
{
    // Barks are numbered from 1, so 0 or a number above kBarks hides all the pictures.
    for (int32_t i = 0; i < TBarkingDogLayout::kBarks; ++i)
        setVisible(gLayout.barks[i], i + 1 == shown);
}

// One of the dog's pictures, or none.
void showDog(TSceneSprite* shown)
{
    // The comparison is by address: pass one of these three members, or null to hide them all.
    for (TSceneSprite* dog : {&gLayout.dogIdle, &gLayout.dogBark, &gLayout.dogRun})
        setVisible(*dog, dog == shown);
}

// A random playable cell; `accept` decides on it.
template <class Accept>
void drawCell(int32_t& row, int32_t& col, const Accept& accept)
{
    // Draws again until a cell fits, so the layout must hold at least one playable cell that
    // `accept` takes, or the loop does not end.
    do {
        row = randomInt() % gLayout.rows;
        col = randomInt() % gLayout.cols;
    } while (!isPlayable(row, col) || !accept(row, col));
}

// A tile the figure can step onto with one click: playable and beside it.
bool isReachable(int32_t row, int32_t col)
{
    // A distance of exactly 1 leaves out the figure's own tile (0) and the diagonal ones (2).
    return isPlayable(row, col) && distance(row, col, gFigureRow, gFigureCol) == 1;
}

// Clicks on the yard are followed: nothing runs that holds them back.
bool takesClicks()
{
    // A bark does not hold clicks back, so the player may walk on while the dog still barks.
    return gBuilt && !gFound && !isVisible(gLayout.dogRun) && !gMoving;
}

// The playable cell whose hit picture holds the point, if any.
bool cellHit(int32_t x, int32_t y, int32_t& row, int32_t& col)
{
    // The masks are normally hidden, so visibility is not asked for here, unlike in isOverDog.
    // When nothing is hit, row and col hold no usable cell.
    for (row = 0; row < gLayout.rows; ++row)
        for (col = 0; col < gLayout.cols; ++col)
            if (isPlayable(row, col) && cellAt(row, col)->mask.HitTest(x, y))
                return true;
    return false;
}

// The dog shows at the point, idle or barking.
bool isOverDog(int32_t x, int32_t y)
{
    for (const TSceneSprite* dog : {&gLayout.dogIdle, &gLayout.dogBark})
        if (isVisible(*dog) && dog->HitTest(x, y))
            return true;
    return false;
}

// The first tile the figure can step onto, in row then column order.
bool firstReachable(int32_t& row, int32_t& col)
{
    for (row = 0; row < gLayout.rows; ++row)
        for (col = 0; col < gLayout.cols; ++col)
            if (isReachable(row, col))
                return true;
    return false;
}

// The note just shown points its arrow down into a tile the figure can step
// onto, wherever the figure stands.
void pointNoteAtAStep()
{
    int32_t row = 0;
    int32_t col = 0;
    if (!firstReachable(row, col))
        return;
    const TSceneSprite& mask = cellAt(row, col)->mask;
    const int32_t width = mask.object ? static_cast<int32_t>(mask.object->getWidth()) : 0;
    // A mask at x 200, y 300 and 80 wide puts the tip at (240, 340), and so the arrow at (272,
    // 342). Without an object the width counts as 0 and the tip lies on the left edge.
    const int32_t tipX = mask.x + width / 2;
    const int32_t tipY = mask.y + kNoteArrowDepth;
    TTutorialView::SetArrow(kNoteArrow, tipX + kNoteArrowTipX, tipY + kNoteArrowTipY);
}

void placeFigure()
{
    // Any playable cell will do for the figure. The dog's place is measured from this one, so
    // placeFigure must run before placeDog.
    drawCell(gFigureRow, gFigureCol, [](int32_t, int32_t) { return true; });
    const TSceneSprite& cell = cellAt(gFigureRow, gFigureCol)->mask;
    const float z = static_cast<float>(gLayout.figure.sprite.z);
    moveTo(gLayout.figure.sprite, float(cell.x), float(cell.y), z);
    setVisible(gLayout.figure.sprite, true);
    moveTo(gLayout.talk.sprite, float(cell.x), float(cell.y), z);
    setVisible(gLayout.talk.sprite, false);
    moveTo(gLayout.light.sprite, float(cell.x), float(cell.y), float(cell.z));
    setVisible(gLayout.light.sprite, true);
}

void placeDog()
{
    // At least three steps lie between the two: with the figure on (1, 1), the dog may take (2, 3)
    // but not (2, 2).
    drawCell(gDogRow, gDogCol,
             [](int32_t row, int32_t col) { return distance(row, col, gFigureRow, gFigureCol) >= 3; });
    const TSceneSprite& cell = cellAt(gDogRow, gDogCol)->mask;
    // The hint and the found picture go with the dog, so they mark its cell after every new
    // placement.
    moveTo(gBarkHint, float(cell.x), float(cell.y), float(cell.z));
    moveTo(gLayout.dogFound, float(cell.x), float(cell.y), float(gLayout.dogFound.z));
}

// The bark for the current distance: its picture and its sound.
void bark()
{
    const int32_t d = TBarkingDogView::GetDistance();
    showBark(d);
    // Distances outside 1 to 6 have neither picture nor sound: at 8, showBark has hidden the
    // pictures and nothing is played.
    if (d >= 1 && d <= TBarkingDogLayout::kBarks)
        TSoundPlayer::PlayTrackedSfx(gLayout.barkSounds[d - 1].c_str());
}

void placeFigureSprites(float x, float y)
{
    moveTo(gLayout.figure.sprite, x, y, kFigureZ);
    moveTo(gLayout.talk.sprite, x, y, kFigureZ);
}

void createSprites()
{
    for (TSceneSprite* sprite : {&gLayout.background, &gLayout.clouds, &gLayout.bloodBank})
        create(*sprite, true);
    // These stay hidden until a step of the game, or the frame in the case of the exit, shows
    // them.
    for (TSceneSprite* sprite : {&gLayout.exitMask, &gLayout.dogFound, &gLayout.dogIdle, &gLayout.dogBark,
                                 &gLayout.dogRun})
        create(*sprite, false);
    for (TSceneSprite& sprite : gLayout.barks)
        create(sprite, false);
    createPivoted(gLayout.light);
    if (gLayout.light.sprite.object)
        if (MaterialMan* materials = MaterialMan::existing())
            gLayout.light.sprite.object->setMaterial(materials->loadResource(kLightMaterial));
    createPivoted(gLayout.figure);
    createPivoted(gLayout.talk);
    // Starts with -1 in each place, so that a place without a cell element reads as no cell in
    // cellAt.
    gGrid.assign(static_cast<size_t>(gLayout.rows * gLayout.cols), -1);
    for (size_t i = 0; i < gLayout.cells.size(); ++i) {
        TBarkingDogCell& cell = gLayout.cells[i];
        // The row and column must lie inside the matrix, as the index is used unchecked. If two
        // elements name the same place, the later one takes it.
        gGrid[static_cast<size_t>(cell.row * gLayout.cols + cell.col)] = static_cast<int32_t>(i);
        // A fake cell stays in the grid but gets no sprite.
        if (cell.fake != 0)
            continue;
        create(cell.mask, false);
        if (cell.mask.object)
            cell.mask.object->setPivot(Vector2(cell.pivotX, cell.pivotY));
    }
    gPuzzle.SetExitSprite(&gLayout.exitMask);
}

void releaseSprites()
{
    // The frame holds a pointer into gLayout, so it is taken back before the sprites are released
    // and the layout is replaced.
    gPuzzle.SetExitSprite(nullptr);
    for (TSceneSprite* sprite : {&gLayout.background, &gLayout.exitMask, &gLayout.clouds, &gLayout.bloodBank,
                                 &gLayout.dogFound, &gLayout.dogIdle, &gLayout.dogBark, &gLayout.dogRun,
                                 &gLayout.light.sprite, &gLayout.figure.sprite, &gLayout.talk.sprite, &gBarkHint})
        sprite->Release();
    for (TSceneSprite& sprite : gLayout.barks)
        sprite.Release();
    for (TBarkingDogCell& cell : gLayout.cells)
        cell.mask.Release();
    // With zero rows and columns, cellAt answers null for any place and does not touch the emptied
    // grid.
    gLayout = TBarkingDogLayout();
    gGrid.clear();
}

// Step 3 to 5: the figure walking, its arrival, and the move's end.
void updateMove(double seconds)
{
    if (gMoveElapsed < gLayout.moveTime) {
        gMoveElapsed += static_cast<float>(seconds);
        // Whole percent, capped at 100 for a frame that overshoots: 0.25 of 0.5 seconds gives 50,
        // and a way of 81 pixels is then 40 along, as the division drops the fraction.
        const int32_t percent = std::min(100, static_cast<int32_t>(gMoveElapsed / gLayout.moveTime * 100.0f));
        const int32_t offsetX = static_cast<int32_t>(std::fabs(gTarget[0] - gOrigin[0])) * percent / 100;
        const int32_t offsetY = static_cast<int32_t>(std::fabs(gTarget[1] - gOrigin[1])) * percent / 100;
        // One axis moves while the other is held at its origin, which suits steps between
        // neighbours in a row or column.
        if (gTarget[0] != gOrigin[0])
            placeFigureSprites(gOrigin[0] + (gTarget[0] > gOrigin[0] ? offsetX : -offsetX), gOrigin[1]);
        if (gTarget[1] != gOrigin[1])
            placeFigureSprites(gOrigin[0], gOrigin[1] + (gTarget[1] > gOrigin[1] ? offsetY : -offsetY));
        if (gMoveElapsed < gLayout.moveTime)
            return;
        // This part runs once per move, in the frame the time is reached. Setting the talk counter
        // to 0 lets updateTalk start the finding in this same Update.
        if (gFigureRow == gDogRow && gFigureCol == gDogCol) {
            gTalkElapsed = 0.0;
            // The dog is found: the end of a first bark still running must
            // not take the finding for the tutorial's turn.
            gFirstBark = false;
            return;
        }
        // checkWrongTurns reads this count at the end of the same Update.
        ++gWrongMoves;
        bark();
        showDog(&gLayout.dogBark);
        gBarkElapsed = 0.0;
        return;
    }
    // One Update after the arrival, the sprites are set on the exact target, which removes the
    // rounding, and the light follows. From here takesClicks can accept a new step.
    if (gMoving) {
        gMoving = false;
        placeFigureSprites(gTarget[0], gTarget[1]);
        moveTo(gLayout.light.sprite, gTarget[0], gTarget[1], gTarget[2]);
        LOG_MESSAGE(3, "TBarkingDogView: move ended on (%i, %i)", gFigureRow, gFigureCol);
    }
}

void updateBark(double seconds)
{
    // Without a barking dog the counter is held at 0, so the next bark gets its full time.
    if (!(isVisible(gLayout.dogBark) && gBarkElapsed < gLayout.barkTime)) {
        gBarkElapsed = 0.0;
        return;
    }
    gBarkElapsed += seconds;
    if (gBarkElapsed < gLayout.barkTime)
        return;
    TSoundPlayer::StopTrackedSfx();
    showBark(0);
    showDog(&gLayout.dogIdle);
    // The opening bark is over: updateTalk, which runs next, shows the tutorial note instead of a
    // finding.
    if (gFirstBark)
        gTalkElapsed = 0.0;
}

void updateTalk(double seconds)
{
    if (gTalkElapsed < gLayout.talkTime) {
        gTalkElapsed += seconds;
        if (gFirstBark) {
            // Must be read before Show: if a note is already up, its arrow is left alone.
            gNoteToPoint = !TTutorialView::IsShown();
            TTutorialView::Show("barking_dog");
            // Ends the talk at once, so the branch below for the finding is not entered for the
            // note.
            gTalkElapsed = gLayout.talkTime;
            gFirstBark = false;
        } else {
            showBark(0);
            if (!gFound)
                LOG_MESSAGE(3, "TBarkingDogView: dog found on (%i, %i)", gFigureRow, gFigureCol);
            // This branch repeats in each frame of the talk; the check above keeps the log to one
            // line.
            gFound = true;
            setVisible(gLayout.bloodBank, false);
            setVisible(gLayout.dogFound, true);
            showDog(nullptr);
            // From now on CanLeave refuses the exit.
            gPuzzle.SetFinished(true);
            TReactiveText::Show("puzzles/barking_dog/last_text", "reactive_small", nullptr, "defaultState", 3.0, 0);
            // Reaching the time ends the finding: frames the game counts at
            // their longest add up to it exactly and never pass it.
            if (gTalkElapsed >= gLayout.talkTime) {
                TReactiveText::RemoveAll();
                gSolved = true;
            }
        }
    }
    if (gTalkElapsed >= gLayout.talkTime) {
        setVisible(gLayout.figure.sprite, true);
        setVisible(gLayout.talk.sprite, false);
    }
}

void updateRun(double seconds)
{
    if (!(isVisible(gLayout.dogRun) && gRunElapsed < gLayout.runTime)) {
        gRunElapsed = 0.0;
        return;
    }
    gRunElapsed += seconds;
    // The dog goes on to bark at its new place; updateBark has kept its counter at 0 during the
    // run.
    if (gRunElapsed >= gLayout.runTime)
        showDog(&gLayout.dogBark);
}

void checkWrongTurns()
{
    // A limit of 0 or less keeps the dog where it is. With a limit of 3, the third wrong arrival
    // moves it.
    if (gLayout.wrongTurns <= 0 || gWrongMoves < gLayout.wrongTurns)
        return;
    placeDog();
    gWrongMoves = 0;
    // The running picture also makes takesClicks refuse steps until updateRun replaces it.
    showDog(&gLayout.dogRun);
}

}  // namespace

namespace TBarkingDogView {

void Load()
{
    // gPuzzle has static lifetime, so the manager can hold its address from here on.
    TMiniGamesManager::SetPuzzle(MiniGameId::BarkingDog, &gPuzzle);
}

TBarkingDogPuzzle& GetPuzzle()
{
    return gPuzzle;
}

void Initialize()
{
    gPuzzle.EnterOverlays();
    TSoundPlayer::StopAllMusic(0.5);
    gPuzzle.AddRenderStage(new TBarkingDogRenderStage);
    gPuzzle.CreateScene();
    Scene2d* scene = gPuzzle.GetScene();
    if (scene) {
        gParticleHolder = SceneObject2d::create(scene, Name<SceneNode>(""));
        gParticleHolder->setPosition(0.0f, 0.0f, -4.0f);
        scene->getRoot()->attachChild(gParticleHolder);
        for (const char* clouds : kClouds) {
            const int32_t slot = gCloudEffects.AddEffect(clouds, kCloudsPreSimulation, 1);
            // A negative slot means there is no effect to attach; the puzzle goes on without it.
            if (ParticleMesh::Component* effect = slot >= 0 ? gCloudEffects.GetEffect(slot) : nullptr)
                gParticleHolder->attachComponent(effect);
        }
    }
    gBarkHint.Create(kBarkHint, 0, 0, 0, scene);
    setVisible(gBarkHint, false);

    gLayout = TBarkingDogLayout();
    // IsPlayable is asked only when Read succeeded. Everything below that draws cells relies on
    // both.
    gBuilt = TBarkingDogXmlParser::Read(gLayout) && TBarkingDogXmlParser::IsPlayable(gLayout);
    gMoving = false;
    gFound = false;
    gSolved = false;
    gPuzzle.SetFinished(false);
    if (gBuilt) {
        createSprites();
        // The order matters: the sprites and the grid must exist before anything is placed, and
        // the figure stands before the dog is drawn.
        placeFigure();
        placeDog();
        // A full counter means that no move is under way; at 0, updateMove would treat the start
        // as a walk and count an arrival.
        gMoveElapsed = gLayout.moveTime;
        const TSceneSprite& cell = cellAt(gFigureRow, gFigureCol)->mask;
        gTarget[0] = gOrigin[0] = float(cell.x);
        gTarget[1] = gOrigin[1] = float(cell.y);
        gTarget[2] = gOrigin[2] = float(cell.z);
        showDog(&gLayout.dogBark);
        gFirstBark = true;
        gNoteToPoint = false;
        gBarkElapsed = 0.0;
        gWrongMoves = 0;
        // At rest, so that the note waits for the end of the opening bark.
        gTalkElapsed = gLayout.talkTime;
        // Needs both places, since the distance between them selects the bark.
        bark();
        LOG_MESSAGE(3, "TBarkingDogView: figure starts on (%i, %i)", gFigureRow, gFigureCol);
        if (gLayout.light.sprite.object) {
            const int32_t slot = gGlowEffects.AddEffect(kGlow, 0.0, 1);
            if (ParticleMesh::Component* effect = slot >= 0 ? gGlowEffects.GetEffect(slot) : nullptr)
                gLayout.light.sprite.object->attachComponent(effect);
        }
    } else {
        LOG_MESSAGE(3, "TBarkingDogView: \"%s\" gives no playable puzzle; nothing to play",
                    TBarkingDogXmlParser::kFileName);
    }
    gPuzzle.EnterSkipBar();
}

void Update(double seconds)
{
    gPuzzle.UpdateOverlays(seconds);
    gPuzzle.UpdateScene(seconds);
    if (Gui::GuiManager* skip = gPuzzle.GetSkipGui())
        gPuzzle.PassPointer(*skip, seconds);
    gPuzzle.UpdateSkipBar(seconds);
    if (gBuilt) {
        updateMove(seconds);
        updateBark(seconds);
        updateTalk(seconds);
        // Checked after updateTalk, so a note that appears at once is pointed in the same frame;
        // one that has to wait is checked again in each Update.
        if (gNoteToPoint && TTutorialView::IsShown()) {
            pointNoteAtAStep();
            gNoteToPoint = false;
        }
        updateRun(seconds);
        // Comes last, so a run started here is counted from the next Update.
        checkWrongTurns();
    }
    gPuzzle.CheckLevelChange();
}

void Uninitialize()
{
    TSoundPlayer::PlayCurrentLevelMusic();
    // The stage goes first, as it draws from the scene and overlays taken down below.
    gPuzzle.ClearRenderStage();
    TReactiveText::Shutdown();
    TMessageBoxView::Shutdown();
    TSoundPlayer::StopTrackedSfx();
    // Sprites and effects are let go while the scene they were made in still exists; FreeScene
    // comes after them.
    releaseSprites();
    gCloudEffects.StopAll();
    gCloudEffects.Clear(1);
    gGlowEffects.StopAll();
    gGlowEffects.Clear(1);
    // Only forgotten here: the holder was attached to the scene's root.
    gParticleHolder = nullptr;
    gBuilt = false;
    TTutorialView::Shutdown();
    gPuzzle.LeaveSkipBar();
    gPuzzle.FreeScene();
    gPuzzle.SetFinished(false);
}

int32_t GetCursorKind()
{
    const int32_t kind = gPuzzle.GetExitCursorKind();
    // The exit's cursor comes first. The way is shown only when a click could be followed and no
    // overlay or HUD is under the pointer.
    if (kind != TCursorKind::Idle || !takesClicks() || TJournalView::IsShown() || TMessageBoxView::IsShown() ||
        TTutorialView::IsShown() || THudView::IsCursorOverHud() != 0)
        return kind;
    // Over a tile the figure can step onto, the pointer shows the way.
    int32_t row = 0;
    int32_t col = 0;
    if (!cellHit(TCursorView::GetX(), TCursorView::GetY(), row, col) || !isReachable(row, col))
        return kind;
    // A reachable tile differs in either row or column, not both. From (2, 2), the tile (1, 2)
    // gives GoUp and (2, 3) gives GoRight.
    if (row < gFigureRow)
        return TCursorKind::GoUp;
    if (row > gFigureRow)
        return TCursorKind::GoDown;
    return col < gFigureCol ? TCursorKind::GoLeft : TCursorKind::GoRight;
}

void Render()
{
    if (Scene2d* scene = gPuzzle.GetScene())
        scene->render();
    // Clears the depth the scene left behind, so that it cannot hide the interface drawn next; the
    // second clear does the same for the cursor.
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    if (Gui::GuiManager* skip = gPuzzle.GetSkipGui())
        skip->render();
    TMessageBoxView::Render();
    THudView::Render();
    TJournalView::Render();
    TReactiveText::Render();
    TTutorialView::Render();
    TOptionsView::Render();
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    TCursorView::Render();
}

void OnClick(int32_t x, int32_t y)
{
    if (!takesClicks())
        return;
    int32_t row = 0;
    int32_t col = 0;
    if (cellHit(x, y, row, col)) {
        // A click the yard cannot follow still gets an answer.
        if (!isReachable(row, col)) {
            LOG_MESSAGE(3, "TBarkingDogView: click on (%i, %i) refused: out of reach from (%i, %i)", row, col,
                        gFigureRow, gFigureCol);
            TReactiveText::Show(kOneStepRemark, kRemarkVariant, nullptr, "defaultState", kRemarkSeconds, 0);
            return;
        }
        const TBarkingDogCell* cell = cellAt(row, col);
        LOG_MESSAGE(3, "TBarkingDogView: figure moves from (%i, %i) to (%i, %i)", gFigureRow, gFigureCol, row, col);
        // GetDistance answers for the new cell from this moment, although the walk has just begun.
        gFigureRow = row;
        gFigureCol = col;
        gTarget[0] = float(cell->mask.x);
        gTarget[1] = float(cell->mask.y);
        gTarget[2] = float(cell->mask.z);
        // The walk starts from where the sprite really stands, not from a cell's listed place.
        if (const SceneObject2d* figure = gLayout.figure.sprite.object) {
            const Vector3& at = figure->getPosition();
            gOrigin[0] = at.x;
            gOrigin[1] = at.y;
            gOrigin[2] = at.z;
        }
        gMoveElapsed = 0.0f;
        gMoving = true;
        // Cuts off the sound of a bark still playing; the bark's picture keeps its own time in
        // updateBark.
        TSoundPlayer::StopTrackedSfx();
        return;
    }
    // Tiles were tested first, so the dog answers only where no playable cell is hit.
    if (isOverDog(x, y))
        TReactiveText::Show(kDogRemark, kRemarkVariant, nullptr, "defaultState", kRemarkSeconds, 0);
}

const void* TargetAt(int32_t x, int32_t y)
{
    int32_t row = 0;
    int32_t col = 0;
    // The address points into gLayout.cells and is good until the layout is replaced.
    if (cellHit(x, y, row, col))
        return cellAt(row, col);
    // Both pictures answer with the same address, so the target stays the same when the dog
    // changes from barking to idle during a press.
    return isOverDog(x, y) ? &gLayout.dogIdle : nullptr;
}

int32_t GetDistance()
{
    return distance(gFigureRow, gFigureCol, gDogRow, gDogCol);
}

bool IsBuilt()
{
    return gBuilt;
}

bool IsMoving()
{
    return gMoving;
}

bool IsDogRunning()
{
    return isVisible(gLayout.dogRun);
}

bool IsDogBarking()
{
    return isVisible(gLayout.dogBark);
}

bool IsFound()
{
    return gFound;
}

bool IsSolved()
{
    return gSolved;
}

int32_t GetShownBark()
{
    for (int32_t i = 0; i < TBarkingDogLayout::kBarks; ++i)
        if (isVisible(gLayout.barks[i]))
            return i + 1;
    return 0;
}

int32_t GetFigureRow()
{
    return gFigureRow;
}

int32_t GetFigureCol()
{
    return gFigureCol;
}

int32_t GetDogRow()
{
    return gDogRow;
}

int32_t GetDogCol()
{
    return gDogCol;
}

bool GetCellPosition(int32_t row, int32_t col, int32_t& x, int32_t& y)
{
    const TBarkingDogCell* cell = cellAt(row, col);
    // On false, x and y are left as the caller set them.
    if (!cell || cell->fake != 0)
        return false;
    x = cell->mask.x;
    y = cell->mask.y;
    return true;
}

void SetCellMasksVisible(bool visible)
{
    // Changes only what is drawn: cellHit does not look at the masks' visibility.
    for (TBarkingDogCell& cell : gLayout.cells)
        if (cell.fake == 0)
            setVisible(cell.mask, visible);
}

void SetBarkHintVisible(bool visible)
{
    setVisible(gBarkHint, visible);
}

bool IsBarkHintVisible()
{
    return isVisible(gBarkHint);
}

void SaveState()
{
    // Only the skip step is stored; the places of the figure and the dog are drawn afresh by
    // Initialize.
    TSaveLoadView::SaveBarkingDogSkipStep(gPuzzle.GetSkipStep());
}

void SetSkipStep(int32_t value)
{
    gPuzzle.SetSkipStep(value);
}

int32_t GetSkipStep()
{
    return gPuzzle.GetSkipStep();
}

void ResetSkipStep()
{
    gPuzzle.ResetSkipStep();
}

}  // namespace TBarkingDogView
