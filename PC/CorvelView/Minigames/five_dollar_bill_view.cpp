/*
 * Builds the torn-bill puzzle from its file and keeps what is seen of it: fixed pictures, pieces,
 * captions, GUI and the shake of a refused turn. Load makes the scene, scatters the pieces and
 * registers the puzzle; Initialize and Uninitialize bracket the time it is open, with Update and
 * Render in between. The state lives in file-level variables, so there is one such puzzle at a
 * time. Other modules reach the pieces by index, and saved values come in through the setters,
 * which need Load to have made the pieces first.
 */
#include "CorvelView/Minigames/five_dollar_bill_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/Minigames/five_dollar_bill_piece.h"
#include "CorvelView/Minigames/five_dollar_bill_puzzle.h"
#include "CorvelView/Minigames/five_dollar_bill_render_stage.h"
#include "CorvelView/Minigames/five_dollar_bill_xml_parser.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/progress_indicator.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/material.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "logger/logger.h"
#include "math/random.h"

namespace {

const char* const kBaseLayout = "Episode01/Minigames/FiveDollarBill/base.gui";
const char* const kBaseScene = "scene_five_dollar";
const char* const kExitButton = "exitPuzzle";

// Depths of the fixed pictures (a smaller z lies in front).
constexpr int32_t kBackgroundZ = 5;
constexpr int32_t kGlueHintZ = 4;
constexpr int32_t kBoardZ = 3;
// Behind the background at 5. The exit picture starts hidden and serves as an area: the frame gets
// it through SetExitSprite and GetExitBox measures it.
constexpr int32_t kExitZ = 6;
constexpr int32_t kCompletedZ = 1;
constexpr int32_t kOverlayZ = -3;
// The front end of no piece's range but its back: restack spreads the unplaced pieces from here
// towards -2.9, which still lies behind the overlay at -3.
constexpr int32_t kPieceZ = -2;
constexpr int32_t kPlacedZ = -1;

TFiveDollarBillPuzzle gPuzzle;
// True from the end of a successful Load until Unload. Initialize, Update and Uninitialize do
// nothing without it.
bool gBuilt = false;

// The fixed pictures, in the file's order.
enum { kBackground, kGlueHint, kBoard, kExit, kCompleted, kOverlay, kPictureCount };
TSceneSprite gPictures[kPictureCount];
SceneText* gLabel = nullptr;
// Shown with the whole bill: it asks for the click that hands out the reward.
SceneText* gCompleteCaption = nullptr;

// Sized in Load and emptied in Unload, nowhere else, so a pointer from GetPiece holds until the
// next of these calls.
std::vector<TFiveDollarBillPiece> gPieces;
std::vector<TFiveDollarBillFile::Point> gLayout;
std::vector<int32_t> gAngles;
int32_t gTolerance = 0;
int32_t gStep = 0;
// The layer the next piece laid down takes: it lies on top.
int32_t gNextLayer = 0;

std::unique_ptr<Gui::GuiManager> gBaseGui;
// Stays set after the button's click until ClearExitRequest lowers it, so a click taken in one
// update can still be read in a later one.
bool gExitRequested = false;

// A refused turn shakes the piece side to side where it rests, the swing
// dying away: seen with the sound off too.
constexpr double kShakeSeconds = 0.4;
constexpr double kShakeSwings = 3.0;
constexpr float kShakePixels = 8.0f;
constexpr double kFullTurn = 6.283185307179586;
// The index of the shaking piece, -1 for none. GetPiece answers null for -1, which is how
// stepShake and StopShaking find that there is nothing to do.
int32_t gShaking = -1;
double gShakeSeconds = 0.0;

void setShown(TSceneSprite& sprite, bool shown)
{
    if (sprite.object)
        sprite.object->setVisible(shown);
}

bool isShown(const TSceneSprite& sprite)
{
    return sprite.object && sprite.object->isVisible();
}

// The whole bill and its caption stand for every piece placed: a state
// loaded over a finished bill, with pieces still to place, takes them away.
void showCompleted(bool shown)
{
    setShown(gPictures[kCompleted], shown);
    if (gCompleteCaption)
        gCompleteCaption->setVisible(shown);
}

// A text of the localized strings hung from the overlay (so it is drawn in
// front of the pieces), in the font's colour, centred in its box.
SceneText* createText(Scene2d& scene, const char* nodeName, const TFiveDollarBillFile::Caption& caption)
{
    Material* material = nullptr;
    if (MaterialMan* materials = MaterialMan::existing())
        material = materials->loadResource("materials/quad_tex");
    SceneText* text = material ? SceneText::create(&scene, Name<SceneNode>(nodeName), material)
                               : SceneText::create(&scene, Name<SceneNode>(nodeName));
    SceneNode* parent = gPictures[kOverlay].object ? static_cast<SceneNode*>(gPictures[kOverlay].object)
                                                   : scene.getRoot();
    parent->attachChild(text);

    const char* font = caption.font.c_str();
    const char* fontPath = TFonts::GetFontPath(font);
    Font* loaded = nullptr;
    if (FontMan* fonts = FontMan::existing(); fonts && fontPath && *fontPath)
        loaded = fonts->loadResource(fontPath);
    if (loaded)
        text->setFont(loaded);
    // The text is set lower by the font's ascender, cut to a whole number: a caption at y 100 with
    // an ascender of 17 is placed at 117. Without a font the shift is 0.
    const float ascender = loaded ? static_cast<float>(static_cast<int32_t>(loaded->getAscender())) : 0.0f;
    text->setPosition(float(caption.x), float(caption.y) + ascender, float(caption.z));
    const std::string shown = StringBase::existing()
                                  ? StringBase::instance()->getString(Name<StringBase>(caption.text.c_str()))
                                  : std::string();
    text->setText(shown, TFonts::GetFontColor(font));
    text->setWidth(float(caption.width));
    text->setHeight(float(caption.height));
    text->setAlign(TAH_Center, TAV_Center);
    return text;
}

void createLabels(Scene2d& scene, const TFiveDollarBillFile& file)
{
    gLabel = createText(scene, "five_dollar_label", file.label);
    gCompleteCaption = nullptr;
    // A file without this text gets no caption. The pointer then stays null, which showCompleted
    // and IsCompleteCaptionShown allow for.
    if (!file.complete.text.empty()) {
        gCompleteCaption = createText(scene, "five_dollar_complete", file.complete);
        gCompleteCaption->setVisible(false);
    }
}

// The resting pieces' depths by their layers: each one higher lies in front,
// all of them behind the overlay's band and in front of the placed pieces.
void restack()
{
    const int32_t count = static_cast<int32_t>(gPieces.size());
    for (TFiveDollarBillPiece& piece : gPieces) {
        // Placed pieces keep the depth they have and are not counted among those below.
        if (piece.placedRight)
            continue;
        int32_t below = 0;
        for (const TFiveDollarBillPiece& other : gPieces)
            below += !other.placedRight && other.layer < piece.layer;
        // The count of lower pieces is always less than the count of all, so the fraction stays
        // under 0.9. With four pieces, none placed, the depths are -2, -2.225, -2.45 and -2.675
        // from the bottom up.
        piece.SetDepth(float(kPieceZ) - 0.9f * float(below) / float(count));
    }
}

void raise(TFiveDollarBillPiece& piece)
{
    // Changes the order only; the sprites' depths follow at the next restack, so callers run that
    // afterwards.
    piece.layer = gNextLayer++;
}

TFiveDollarBillBox boxOf(const TSceneSprite& sprite)
{
    if (!sprite.object)
        return {};
    // The place comes from the sprite's own x and y, the size from its scene object. Right and
    // bottom lie just past the picture: one at x 100 with a width of 50 spans 100 to 150.
    return {sprite.x, sprite.y, sprite.x + static_cast<int32_t>(sprite.object->getWidth()),
            sprite.y + static_cast<int32_t>(sprite.object->getHeight())};
}

// The box a widget covers on the screen; a gauge at the largest size its
// views give it, since it grows while the pieces lie still.
TFiveDollarBillBox widgetBox(Gui::Widget& widget)
{
    const Gui::Widget::ScreenRect rect = widget.getScreenRect();
    int32_t width = rect.width;
    int32_t height = rect.height;
    // A view that sets no size counts as 0, so the box is never smaller than the gauge is now.
    if (const auto* gauge = dynamic_cast<const Gui::ProgressIndicator*>(&widget))
        for (const Gui::ProgressIndicatorView& view : gauge->getProgressViews()) {
            width = std::max(width, static_cast<int32_t>(view.width_.value_or(0)));
            height = std::max(height, static_cast<int32_t>(view.height_.value_or(0)));
        }
    return {rect.x, rect.y, rect.x + width, rect.y + height};
}

void collectWidgetBoxes(Gui::Widget& widget, std::vector<TFiveDollarBillBox>& boxes)
{
    // The widget passed in is not added itself, only what lies below it. A child with an empty box
    // is left out, but its own children are still searched.
    for (size_t i = 0; i < widget.getNumChildren(); ++i) {
        Gui::Widget& child = *widget.getChild(i);
        const TFiveDollarBillBox box = widgetBox(child);
        if (!box.IsEmpty())
            boxes.push_back(box);
        collectWidgetBoxes(child, boxes);
    }
}

// Each layout position in turn takes a piece not yet placed on the layout,
// drawn at random, turned by a random angle of the table.
void shuffle()
{
    const int32_t count = static_cast<int32_t>(gPieces.size());
    for (const TFiveDollarBillFile::Point& position : gLayout) {
        int32_t index;
        // Draws again until a free piece comes up. This needs at least as many pieces as layout
        // positions and all flags clear at the start, or the loop would not end; Load provides
        // fresh pieces with the flags at 0.
        do
            index = randomInt() % count;
        while (gPieces[size_t(index)].usedInLayout);
        TFiveDollarBillPiece& piece = gPieces[size_t(index)];
        piece.usedInLayout = 1;
        piece.startX = position.x;
        piece.startY = position.y;
        // The depth of 0 is provisional: restack at the end gives each piece its own.
        piece.MoveSprite(position.x, position.y, 0);
        // The angles include 0, and a fresh piece's destRotation is 0 too, so a piece may happen
        // to start upright.
        piece.currentRotation = gAngles[size_t(randomInt() % static_cast<int32_t>(gAngles.size()))];
        piece.TurnSprite(piece.currentRotation);
    }
    // They lie in index order, the last on top.
    for (TFiveDollarBillPiece& piece : gPieces)
        raise(piece);
    restack();
}

// A saved coordinate as a whole number, held at the limits of int32_t (a
// float beyond them has no int32_t value); not a number is 0.
int32_t wholeOf(float value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    // The largest int32_t, 2147483647, has no exact float, so the test is made against the next
    // power of two. Below it the cast is defined and drops the fraction: 12.9 gives 12 and -12.9
    // gives -12.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// A saved rotation as a turn the pieces take: within one whole turn either
// way, at the nearest step of the puzzle's (a piece turned between steps
// could never come upright).
int32_t turnOf(float degrees)
{
    const int32_t turn = wholeOf(degrees) % 360;
    const int32_t step = std::abs(gStep);
    // With a step of 90, a saved 450 is first cut to 90 and stays there; 50 goes to 90, and -130
    // to -90. A saved 359 becomes 360, which IsUpright counts as equal to 0. With no step set the
    // turn is kept as it is.
    return step > 0 ? static_cast<int32_t>(std::lround(double(turn) / step)) * step : turn;
}

TFiveDollarBillPiece* pieceForSetter(int32_t index, const char* setter)
{
    // While the puzzle is not built there are no pieces, so every index is logged and refused.
    if (index >= 0 && index < static_cast<int32_t>(gPieces.size()))
        return &gPieces[size_t(index)];
    LOG_MESSAGE(3, "TFiveDollarBillView::%s: piece %i outside the %i pieces, skipped", setter, index,
                static_cast<int32_t>(gPieces.size()));
    return nullptr;
}

// The shaking piece's sideways offset `seconds` into its shake.
float shakeOffset(double seconds)
{
    // The factor falls from 1 to 0 over the shake, so the swing ends at rest. The first peak comes
    // a twelfth of the way in, at about 0.033 seconds: the sine is 1, the factor 11/12 and the
    // offset about 7.3 pixels.
    const double left = 1.0 - seconds / kShakeSeconds;
    return kShakePixels * float(std::sin(kFullTurn * kShakeSwings * seconds / kShakeSeconds) * left);
}

void stepShake(double seconds)
{
    TFiveDollarBillPiece* piece = TFiveDollarBillView::GetPiece(gShaking);
    if (!piece) {
        gShaking = -1;
        return;
    }
    gShakeSeconds += seconds;
    // Past the end the offset is exactly 0, so the last step puts the piece back on its start
    // position however long the frame was.
    const float offset = gShakeSeconds < kShakeSeconds ? shakeOffset(gShakeSeconds) : 0.0f;
    if (piece->sprite.object) {
        const Vector3 at = piece->sprite.object->getPosition();
        // Measured from the start position and not from where the sprite stands, so the offsets do
        // not add up. The depth is the one restack gave.
        piece->sprite.object->setPosition(float(piece->startX) + std::round(offset), float(piece->startY), at.z);
    }
    if (gShakeSeconds >= kShakeSeconds)
        gShaking = -1;
}

void renderGui(Gui::GuiManager* gui)
{
    if (gui)
        gui->render();
}

}  // namespace

namespace TFiveDollarBillView {

void Load()
{
    // Makes a repeated Load start clean, and leaves the puzzle unregistered if one of the early
    // returns below is taken.
    Unload();
    gPuzzle.CreateScene();
    Scene2d* scene = gPuzzle.GetScene();
    TFiveDollarBillFile file;
    if (!scene || !TFiveDollarBillXmlParser::InitFromXML(kFileName, file)) {
        LOG_MESSAGE(3, "TFiveDollarBillView::Load: the puzzle is not built");
        gPuzzle.FreeScene();
        return;
    }
    gAngles.clear();
    // A step of 90 gives 0, 90, 180 and 270; a step of -90 gives the same turns the other way. A
    // step of 100 gives 0, 100 and 200, and one beyond 360 gives none, which is refused below.
    for (int32_t angle = 0, n = std::abs(360 / file.rotationStep); angle < n; ++angle)
        gAngles.push_back(angle * file.rotationStep);
    if (gAngles.empty()) {
        LOG_MESSAGE(3, "TFiveDollarBillView::Load: a rotation step of %i leaves no angles; the puzzle is not built",
                    file.rotationStep);
        gPuzzle.FreeScene();
        return;
    }

    // In the order of the picture enum and of the file's pictures, since one index runs through
    // all three.
    const int32_t depths[kPictureCount] = {kBackgroundZ, kGlueHintZ, kBoardZ, kExitZ, kCompletedZ, kOverlayZ};
    for (int i = 0; i < kPictureCount; ++i)
        gPictures[i].Create(file.pictures[i].path.c_str(), file.pictures[i].x, file.pictures[i].y, depths[i], scene);
    // The board and the exit serve as areas to test and measure, so they start hidden; the whole
    // bill waits for showCompleted.
    setShown(gPictures[kBoard], false);
    setShown(gPictures[kExit], false);
    setShown(gPictures[kCompleted], false);
    gTolerance = file.tolerance;
    gStep = file.rotationStep;
    gLayout = file.layout;
    gPieces = std::vector<TFiveDollarBillPiece>(file.pieces.size());
    for (size_t i = 0; i < file.pieces.size(); ++i) {
        const TFiveDollarBillFile::Piece& from = file.pieces[i];
        TFiveDollarBillPiece& piece = gPieces[i];
        piece.sprite.Create(from.path.c_str(), 0, 0, kPieceZ, scene);
        if (piece.sprite.object)
            piece.sprite.object->setPivot(Vector2(float(from.pivotX), float(from.pivotY)));
        piece.destX = from.destX;
        piece.destY = from.destY;
    }
    createLabels(*scene, file);
    gNextLayer = 0;
    // The pieces' sizes are known from the first update on.
    gPuzzle.UpdateScene(0.0);
    shuffle();
    gPuzzle.SetExitSprite(&gPictures[kExit]);
    gPuzzle.UpdateScene(0.0);
    // Reached only when everything is built, so the manager is not handed a half-made puzzle.
    gBuilt = true;
    TMiniGamesManager::SetPuzzle(MiniGameId::FiveDollarBill, &gPuzzle);
}

void Unload()
{
    // The manager and the frame drop their pointers first, before the pictures these lead to are
    // released.
    TMiniGamesManager::SetPuzzle(MiniGameId::FiveDollarBill, nullptr);
    gPuzzle.SetExitSprite(nullptr);
    for (TSceneSprite& picture : gPictures)
        picture.Release();
    for (TFiveDollarBillPiece& piece : gPieces)
        piece.sprite.Release();
    gPieces.clear();
    gShaking = -1;
    gLayout.clear();
    gAngles.clear();
    // Only the pointers are dropped here: the texts hang in the scene, which is freed below.
    gLabel = nullptr;
    gCompleteCaption = nullptr;
    gPuzzle.FreeScene();
    gBuilt = false;
}

bool IsBuilt()
{
    return gBuilt;
}

TFiveDollarBillPuzzle& GetPuzzle()
{
    return gPuzzle;
}

void Initialize()
{
    if (!gBuilt)
        return;
    gPuzzle.EnterOverlays();
    gPuzzle.AddRenderStage(new TFiveDollarBillRenderStage(gPuzzle));
    gBaseGui.reset();
    if (gRenderWnd) {
        gBaseGui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kBaseScene, kBaseLayout));
        // The click only raises a flag. Leaving is up to the code that asks IsExitRequested,
        // outside the GUI's callback.
        gBaseGui->attachWidgetCallback(Gui::WidgetId(kExitButton),
                                       new Gui::WidgetClickReaction([] { gExitRequested = true; }), true);
    }
    gPuzzle.EnterSkipBar(true);
    // The setters may have changed the pieces since the puzzle was last open, and they only ever
    // hide the whole bill. Here it is shown or hidden to match the pieces.
    showCompleted(AreAllPiecesPlaced());
    gPuzzle.UpdateScene(0.0);
}

void Update(double seconds)
{
    if (!gBuilt)
        return;
    gPuzzle.UpdateOverlays(seconds);
    // Before the scene's update, so that the update already works with this frame's offset.
    stepShake(seconds);
    gPuzzle.UpdateScene(seconds);
    if (gBaseGui)
        gPuzzle.PassPointer(*gBaseGui, seconds);
    if (Gui::GuiManager* skip = gPuzzle.GetSkipGui())
        gPuzzle.PassPointer(*skip, seconds);
    gPuzzle.UpdateSkipBar(seconds);
    gPuzzle.CheckLevelChange();
}

void Uninitialize()
{
    if (!gBuilt)
        return;
    // Puts a piece caught in mid-swing back on its start position, so it does not stand askew when
    // the puzzle is opened again.
    StopShaking();
    gPuzzle.ClearRenderStage();
    gPuzzle.LeaveOverlays();
    gBaseGui.reset();
    gPuzzle.LeaveSkipBar();
}

int32_t GetCursorKind()
{
    return gPuzzle.GetCursorKind();
}

void Render()
{
    // The order is the stacking: the base GUI covers the HUD and is itself covered by the journal,
    // the tutorial and the options. The two depth clears keep the scene from hiding the overlays,
    // and the overlays from hiding the cursor.
    RenderSystem* system = RenderSystem::instance();
    if (Scene2d* scene = gPuzzle.GetScene())
        scene->render();
    system->clear(kClearDepth, 0, 1.0f);
    renderGui(gPuzzle.GetSkipGui());
    TReactiveText::Render();
    TMessageBoxView::Render();
    THudView::Render();
    renderGui(gBaseGui.get());
    TJournalView::Render();
    TTutorialView::Render();
    TOptionsView::Render();
    system->clear(kClearDepth, 0, 1.0f);
    TCursorView::Render();
}

bool IsExitRequested()
{
    return gExitRequested;
}

void ClearExitRequest()
{
    gExitRequested = false;
}

int32_t GetPieceCount()
{
    return static_cast<int32_t>(gPieces.size());
}

TFiveDollarBillPiece* GetPiece(int32_t index)
{
    return index >= 0 && index < GetPieceCount() ? &gPieces[size_t(index)] : nullptr;
}

int32_t GetPieceAt(int32_t x, int32_t y)
{
    int32_t found = -1;
    for (int32_t i = 0; i < GetPieceCount(); ++i) {
        const TFiveDollarBillPiece& piece = gPieces[size_t(i)];
        // Picks the topmost unplaced piece that is opaque at the point: of two with layers 4 and 7
        // the second is found. A placed piece cannot be picked up again this way.
        if (!piece.placedRight && piece.HitTest(x, y) && (found < 0 || piece.layer > gPieces[size_t(found)].layer))
            found = i;
    }
    return found;
}

void ShowResting(int32_t index)
{
    TFiveDollarBillPiece* piece = GetPiece(index);
    if (!piece)
        return;
    // MoveToStart ends the swing of this piece anyway, so only the index is cleared; another
    // piece's shake goes on.
    if (index == gShaking)
        gShaking = -1;
    piece->MoveToStart(kPieceZ);
    // Raised before the restack, which turns the new layer into a depth in front of the other
    // resting pieces.
    raise(*piece);
    restack();
}

void ShakeRefused(int32_t index)
{
    // The piece shaking so far goes back to its place first. Refusing the same piece again
    // restarts its shake from the beginning, and an unknown index leaves nothing shaking.
    StopShaking();
    if (GetPiece(index)) {
        gShaking = index;
        gShakeSeconds = 0.0;
    }
}

void StopShaking()
{
    TFiveDollarBillPiece* piece = GetPiece(gShaking);
    gShaking = -1;
    if (piece && piece->sprite.object) {
        const Vector3 at = piece->sprite.object->getPosition();
        piece->sprite.object->setPosition(float(piece->startX), float(piece->startY), at.z);
    }
}

bool IsShaking(int32_t index)
{
    // The first test matters: -1 would otherwise equal the idle value of gShaking and count as
    // shaking.
    return index >= 0 && index == gShaking;
}

bool AreAllPiecesPlaced()
{
    for (const TFiveDollarBillPiece& piece : gPieces)
        if (!piece.placedRight)
            return false;
    // The loop also passes when there are no pieces, so a puzzle that is not built must be turned
    // down here.
    return gBuilt;
}

int32_t GetTolerance()
{
    return gTolerance;
}

int32_t GetRotationStep()
{
    return gStep;
}

bool IsOverBackground(int32_t x, int32_t y)
{
    return gPictures[kBackground].HitTest(x, y);
}

bool IsOverGlueTarget(int32_t x, int32_t y)
{
    // The whole box counts, transparent pixels included, where the background and the board are
    // tested with HitTest. Hiding the hint does not change the answer.
    const TFiveDollarBillBox ring = boxOf(gPictures[kGlueHint]);
    return x >= ring.left && x < ring.right && y >= ring.top && y < ring.bottom;
}

bool IsOverBoard(int32_t x, int32_t y)
{
    return gPictures[kBoard].HitTest(x, y);
}

bool IsOverWidget(int32_t x, int32_t y)
{
    const Gui::GuiManager* skip = gPuzzle.GetSkipGui();
    return (gBaseGui && gBaseGui->isEnabledWidgetAt(x, y)) || (skip && skip->isEnabledWidgetAt(x, y));
}

TFiveDollarBillBox GetTableBox()
{
    return boxOf(gPictures[kBackground]);
}

TFiveDollarBillBox GetOverlayBox()
{
    return boxOf(gPictures[kOverlay]);
}

TFiveDollarBillBox GetBoardBox()
{
    return boxOf(gPictures[kBoard]);
}

TFiveDollarBillBox GetExitBox()
{
    return boxOf(gPictures[kExit]);
}

std::vector<TFiveDollarBillBox> GetWidgetBoxes()
{
    std::vector<TFiveDollarBillBox> boxes;
    if (gBaseGui)
        collectWidgetBoxes(gBaseGui->getRootWidget(), boxes);
    if (Gui::GuiManager* skip = gPuzzle.GetSkipGui())
        collectWidgetBoxes(skip->getRootWidget(), boxes);
    return boxes;
}

void HideGlueHint()
{
    setShown(gPictures[kGlueHint], false);
}

bool IsGlueHintShown()
{
    return isShown(gPictures[kGlueHint]);
}

void ShowCompletedBill()
{
    showCompleted(true);
}

bool IsCompletedBillShown()
{
    return isShown(gPictures[kCompleted]);
}

bool IsCompleteCaptionShown()
{
    return gCompleteCaption && gCompleteCaption->isVisible();
}

void SaveState()
{
    for (int32_t i = 0; i < GetPieceCount(); ++i) {
        const TFiveDollarBillPiece& piece = gPieces[size_t(i)];
        // Coordinates and rotations travel as floats, which hold whole numbers exactly up to
        // 16777216. The layers are not among the saved values, so loading leaves the stacking
        // order as it is.
        TSaveLoadView::SaveFiveDollarPiece(i, piece.placedRight, float(piece.currentRotation), float(piece.currentX),
                                           float(piece.currentY), float(piece.destRotation), float(piece.destX),
                                           float(piece.destY), float(piece.startX), float(piece.startY));
    }
    TSaveLoadView::SaveFiveDollarSkipStep(gPuzzle.GetSkipStep());
}

void SetPiecePlacedRight(int32_t index, int32_t placed)
{
    if (TFiveDollarBillPiece* piece = pieceForSetter(index, "SetPiecePlacedRight")) {
        piece->placedRight = placed != 0 ? 1 : 0;
        // One unplaced piece is enough to take the whole bill away. A placed one does not bring it
        // back, since the others may not have been set yet; Initialize decides that.
        if (!piece->placedRight)
            showCompleted(false);
    }
}

void SetPieceCurrent(int32_t index, float rotation, float x, float y)
{
    if (TFiveDollarBillPiece* piece = pieceForSetter(index, "SetPieceCurrent")) {
        piece->currentRotation = turnOf(rotation);
        // Of these values only the rotation shows on screen. The current x and y are just stored;
        // the sprite's place comes from SetPieceStart.
        piece->TurnSprite(piece->currentRotation);
        piece->currentX = wholeOf(x);
        piece->currentY = wholeOf(y);
    }
}

void SetPieceDest(int32_t index, float rotation, float x, float y)
{
    if (TFiveDollarBillPiece* piece = pieceForSetter(index, "SetPieceDest")) {
        // Brought to the same steps as the current rotation, so that the exact comparison in
        // IsUpright can succeed.
        piece->destRotation = turnOf(rotation);
        piece->destX = wholeOf(x);
        piece->destY = wholeOf(y);
    }
}

void SetPieceStart(int32_t index, float x, float y)
{
    if (TFiveDollarBillPiece* piece = pieceForSetter(index, "SetPieceStart")) {
        piece->startX = wholeOf(x);
        piece->startY = wholeOf(y);
        // The depth depends on placedRight, so SetPiecePlacedRight has to run before this call.
        // For an unplaced piece the restack then replaces the depth by the one for its layer.
        piece->MoveToStart(piece->placedRight ? kPlacedZ : kPieceZ);
        restack();
    }
}

void SetSkipStep(int32_t value)
{
    gPuzzle.SetSkipStep(value);
}

void ResetSkipStep()
{
    gPuzzle.ResetSkipStep();
}

}  // namespace TFiveDollarBillView
