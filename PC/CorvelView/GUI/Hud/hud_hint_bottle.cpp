// The HUD's hint bottle and its hint list in a frame of ten pictures.  Part
// of the THudView module (see hud_view.h).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Hud/hint_list_placement.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_view.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/label.h"
#include "engine/gui/progress_indicator.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace {

// The bottle charges for this long and runs out for this long after a hint.
const double kFullSeconds = 60.0;
const double kEmptyingSeconds = 0.79;
// Progress values of "hint_bottle".
const int32_t kProgressFull = 90;
const int32_t kProgressEmptied = 200;
// Sixty seconds make ten steps of six, and ten times 9 is kProgressFull. These values have to
// change together, or a charged bottle no longer ends on the full picture.
const int32_t kProgressPerStep = 9;
const double kSecondsPerStep = 6.0;
const uint32_t kF2 = 113;

const int32_t kHintEntries = 10;
const char* const kTitleId = "hints_list_title";
const char* const kCloseId = "close_hint_list";

// The process's charge: kept across HUDs, not saved.
double gBottleTimer = kFullSeconds;
// Both timers count upwards and are done once they reach their limit. Starting at the limits means
// a full bottle that is not running out.
double gBottleOutTimer = kEmptyingSeconds;
// Points into the GUI's widgets and is not owned here. It is null when the layout has no such
// gauge, and has to be looked up again after a GUI reload.
Gui::ProgressIndicator* gBottle = nullptr;

// The frame's pictures: node name, texture, pivot (none, or a factor of
// the texture's width and height plus an offset).
struct FramePiece {
    const char* name;
    const char* texture;
    bool pivot;
    float widthFactor, xOffset, heightFactor, yOffset;
};
// The order must match the rows of kFrame, because the same index picks a piece's description
// there and its sprite in gFrame. kPieces stays last, as it is the count.
enum { kCenter, kTop, kBottom, kLeft, kRight, kTopLeft, kTopRight, kBottomLeft, kBottomRight, kConnection, kPieces };
const FramePiece kFrame[kPieces] = {
    {"centerTexture", "GUI/Journal/HintList/Ttips_texture", false, 0, 0, 0, 0},
    {"topTexture", "GUI/Journal/HintList/Ttips_t", true, 0, 0, 1, 0},
    {"bottomTexture", "GUI/Journal/HintList/Ttips_b", false, 0, 0, 0, 0},
    {"leftTexture", "GUI/Journal/HintList/Ttips_l", true, 1, 0, 0, 0},
    {"rightTexture", "GUI/Journal/HintList/Ttips_r", false, 0, 0, 0, 0},
    {"topLeftTexture", "GUI/Journal/HintList/Ttips_t_l", true, 1, 0, 1, 0},
    {"topRightTexture", "GUI/Journal/HintList/Ttips_t_r", true, 0, 0, 1, 0},
    {"bottomLeftTexture", "GUI/Journal/HintList/Ttips_b_l", true, 1, 0, 0, 0},
    {"bottomRightTexture", "GUI/Journal/HintList/Ttips_b_r", true, 0, 0, 0, 0},
    {"connectionTexture", "GUI/Journal/HintList/connection", true, 1, -10, 0, 25},
};
// Null until CreateHintFrame has run and again after ForgetBottle, so the code that uses these
// sprites tests each one.
SceneObject2d* gFrame[kPieces] = {};

// Gives null both without a GUI and without such a widget, which lets callers handle the two cases
// with one test.
Gui::Widget* findWidget(const std::string& id)
{
    Gui::GuiManager* gui = THudView::GetGui();
    return gui ? gui->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

// What the bottle shows for its timers: emptied while it runs out, else
// one step per six seconds of charge.
int32_t currentProgress()
{
    // Tested first because a spent hint sets both timers to 0: the charge alone would give
    // progress 0, while the bottle has to show 200 until it has run out.
    if (gBottleOutTimer < kEmptyingSeconds)
        return kProgressEmptied;
    // The division is cut to whole steps: 59 seconds give 9 steps and progress 81. The limit
    // matters since the last update may carry the timer a little past 60.
    return kProgressPerStep * int32_t(std::min(gBottleTimer, kFullSeconds) / kSecondsPerStep);
}

void setProgress(int32_t progress)
{
    if (gBottle)
        gBottle->setProgress(progress);
}

template <class F>
void onClick(const std::string& id, F function)
{
    if (Gui::GuiManager* gui = THudView::GetGui())
        gui->attachWidgetCallback(Gui::WidgetId(id), new Gui::WidgetClickReaction<F>(function), true);
}

// Without a string base the result is an empty text. The pointer from c_str() is used up within
// the same expression, so a string returned by value would still be alive during the conversion.
std::wstring localized(const char* key)
{
    StringBase* strings = StringBase::existing();
    return PhysFsExt::utf8ToUcs2(strings ? strings->getString(Name<StringBase>(key)).c_str() : "");
}

// The label's text is laid out by the GUI's update: the first pass hands the
// text to its node, the second reads the node's new size back.
void layOut()
{
    if (Gui::GuiManager* gui = THudView::GetGui()) {
        gui->update(0.0);
        gui->update(0.0);
    }
}

void notEnoughEnergy()
{
    TSoundPlayer::PlaySfx("SFX/sfx_reactive", false);
    TReactiveText::Show("reactive_text/general/not_enough_energy", "reactive_small", "", "defaultState", 5.0, 0);
}

// Several pieces get the same point, such as centre, top, left and top left at the frame's top
// left corner. The pivots set in CreateHintFrame are what spread them to different sides of it.
void placeFrame(const HintList::Placement& placed)
{
    const float left = float(placed.left);
    const float right = float(placed.right);
    const float top = float(placed.top);
    const float bottom = float(placed.bottom);
    const auto place = [](int piece, float px, float py, float pz) {
        if (gFrame[piece])
            gFrame[piece]->setPosition(px, py, pz);
    };
    place(kCenter, left, top, 1.0f);
    place(kTop, left, top, 1.0f);
    place(kBottom, left, bottom, 1.0f);
    place(kLeft, left, top, 1.0f);
    place(kRight, right, top, 1.0f);
    place(kTopLeft, left, top, 1.0f);
    place(kTopRight, right, top, 1.0f);
    place(kBottomLeft, left, bottom, 1.0f);
    place(kBottomRight, right, bottom, 1.0f);
    place(kConnection, left - 10.0f, bottom - 10.0f, -1.0f);
    // Edges and centre are stretched to the frame, while the corners and the connection keep the
    // size of their textures.
    const float across = float(placed.right - placed.left);
    for (int piece : {kCenter, kTop, kBottom})
        if (gFrame[piece])
            gFrame[piece]->setWidth(across);
    // The list's height is also the distance from top to bottom, since Place moves both edges by
    // the same half step: y 500, height 48 and step 4 give 450 and 498.
    for (int piece : {kCenter, kLeft, kRight})
        if (gFrame[piece])
            gFrame[piece]->setHeight(float(placed.height));
}

}  // namespace

namespace THudView {

// Has to run once the GUI exists, because onClick does nothing without one. In a hidden-object
// scene the bottle itself spends the hint and there is no list to hook up; in the other layouts
// the bottle opens the list, whose ten buttons and close button are hooked up here as well.
void AttachBottle(TLayout layout)
{
    if (layout == TLayout::HiddenObjects) {
        onClick("bottle_blood", [] { OnBottleHintClickForHiddenObjects(); });
    } else {
        onClick(kCloseId, [] { OnClickCloseHintList(); });
        // The index is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        for (int32_t i = 0; i < kHintEntries; ++i)
            onClick("button_hint" + std::to_string(i), [i] { OnClickHint(i); });
        onClick("bottle_blood", [] { OnBottleHintClick(); });
    }
    // A missing widget and one of another type both end as null here, and the gauge is then left
    // out everywhere.
    gBottle = dynamic_cast<Gui::ProgressIndicator*>(findWidget("hint_bottle"));
    // The updates move the gauge only while the bottle charges: a full or
    // emptying bottle would show whatever its layout starts with (an empty
    // gauge in a hidden-object scene) until it is next emptied.
    if (gBottle)
        gBottle->setProgress(currentProgress());
}

// Builds the ten sprites hidden and without a position. ShowHintFrame and placeFrame do the rest
// when the list is opened, so this has to come first for the frame to appear.
void CreateHintFrame()
{
    Scene2d* scene = GetHintFrameScene();
    if (!scene)
        return;
    TextureMan* textures = TextureMan::existing();
    for (int piece = 0; piece < kPieces; ++piece) {
        const FramePiece& description = kFrame[piece];
        SceneObject2d* sprite = SceneObject2d::create(scene, Name<SceneNode>(description.name));
        scene->getRoot()->attachChild(sprite);
        if (Texture* texture = textures ? textures->loadResource(description.texture) : nullptr)
            if (texture->getNumFrames() > 0) {
                IntrusivePtr<TextureInst> instance(texture->createInst());
                sprite->setTexture(instance.get());
            }
        if (description.pivot) {
            // The sprite takes the texture's size at the scene's update.
            scene->update(0.0);
            // A connection texture 40 wide and 30 high gets the pivot (40 - 10, 0 + 25), that is
            // (30, 25). The texture must be set before this, or the factors have no size to work
            // on.
            sprite->setPivot(Vector2(description.widthFactor * sprite->getWidth() + description.xOffset,
                                     description.heightFactor * sprite->getHeight() + description.yOffset));
        }
        sprite->setVisible(false);
        gFrame[piece] = sprite;
    }
}

// With `always` the key works whatever the cheat setting says; otherwise the setting has to be 1.
void UpdateBottleShortcut(bool always)
{
    if (!always && TSystemSettings::GetUseCheats() != 1)
        return;
    // Both timers are set, so a refill while the bottle runs out also cancels the journal that
    // UpdateBottle would open, which needs a charge of exactly 0. The gauge is set by hand because
    // UpdateBottle leaves it alone for a full bottle.
    if (TInputListener::IsKeyDown(kF2, false)) {
        gBottleTimer = kFullSeconds;
        gBottleOutTimer = kEmptyingSeconds;
        setProgress(kProgressFull);
    }
}

// Moves the bottle through its cycle. After a hint both timers are 0 and the out timer runs first.
// The call that brings it to 0.79 seconds empties the gauge and, outside hidden-object scenes,
// opens the journal; from the next call on the charge grows until it is full.
void UpdateBottle(double seconds, TLayout layout)
{
    // Charging waits until the bottle has run out, which keeps the emptied picture from being
    // overwritten too early.
    if (gBottleTimer < kFullSeconds && gBottleOutTimer >= kEmptyingSeconds) {
        gBottleTimer += seconds;
        // Reached once per charge, since the next call no longer passes the test above. That is
        // why the sound and the log do not repeat.
        if (gBottleTimer >= kFullSeconds) {
            LOG_MESSAGE(3, "THudView: the hint bottle is full");
            TSoundPlayer::PlaySfx("SFX/sfx_congratulation_message_box", false);
        }
        setProgress(kProgressPerStep * int32_t(gBottleTimer / kSecondsPerStep));
        return;
    }
    if (gBottleOutTimer < kEmptyingSeconds)
        gBottleOutTimer += seconds;
    if (layout == TLayout::HiddenObjects)
        return;
    // The exact comparison works because a click assigns 0.0 and nothing is added to the charge
    // before the bottle has run out.
    if (gBottleTimer == 0.0 && gBottleOutTimer >= kEmptyingSeconds) {
        if (layout == TLayout::Level)
            LOG_MESSAGE(3, "setCurrentProgress 0");
        setProgress(0);
        TJournalView::Show();
        if (layout == TLayout::Level)
            LOG_MESSAGE(3, "Showing journal");
    }
}

// The gauge is set from the timers, which outlive the widgets, so a reload does not change the
// charge that is shown.
void OnBottleGuiReloaded()
{
    gBottle = dynamic_cast<Gui::ProgressIndicator*>(findWidget("hint_bottle"));
    if (gBottle)
        gBottle->setProgress(currentProgress());
    HideHintList();
}

// Drops pointers without deleting anything. The timers stay as they are, and the next HUD goes on
// with the same charge.
void ForgetBottle()
{
    gBottle = nullptr;
    for (SceneObject2d*& sprite : gFrame)
        sprite = nullptr;
}

// Opening the list costs no charge; that is spent in OnClickHint once an entry is chosen. The
// labels are filled and measured first, then Place works out the whole list, and at the end the
// widgets and the frame are moved and shown.
void OnBottleHintClick()
{
    if (gBottleTimer < kFullSeconds) {
        LOG_MESSAGE(3, "THudView: the hint bottle clicked, not full");
        notEnoughEnergy();
        return;
    }
    LOG_MESSAGE(3, "THudView: the hint bottle clicked, the hint list shown");
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    TJournalView::SendCheckHints();
    const int32_t x = TJournalView::GetHintListLeftBottomX();
    const int32_t y = TJournalView::GetHintListLeftBottomY();
    const int32_t step = TJournalView::GetHintListStep();
    // Each label is measured with its text; the list is then placed as a whole.
    std::vector<int32_t> entries;
    // Runs parallel to `entries`, which keeps the hint number of each row because hints without a
    // key leave gaps. If only hints 0 and 2 have keys, row 1 belongs to "button_hint2".
    std::vector<HintList::Label> rows;
    for (int32_t i = 0; i < kHintEntries; ++i) {
        const std::string key = TJournalView::GetHintKey(i);
        if (key.empty())
            continue;
        Gui::Label* label = dynamic_cast<Gui::Label*>(findWidget("label_hint" + std::to_string(i)));
        if (label) {
            LOG_MESSAGE(3, "Hint Name: %s", key.c_str());
            label->setText(localized(key.c_str()));
        }
        layOut();
        entries.push_back(i);
        // A missing label still adds a row, marked as not shown, so that the two lists keep the
        // same indices.
        rows.push_back(label ? HintList::Label{label->getWidth(), label->getHeight(), true} : HintList::Label{0, 0, false});
    }
    Gui::Label* title = dynamic_cast<Gui::Label*>(findWidget(kTitleId));
    HintList::Label titleSize{0, 0, false};
    if (title) {
        title->setText(localized(TJournalView::AreHintsEmpty() ? "journal/hint_list_title_hints_empty"
                                                               : "journal/hint_list_title_hints_not_empty"));
        layOut();
        titleSize = HintList::Label{title->getWidth(), title->getHeight(), true};
    }
    Gui::Widget* close = findWidget(kCloseId);
    // A hidden button's size is not brought up to date with its picture.
    const int32_t closeWidth = close ? close->getScreenRect().width : 0;
    const HintList::Placement placed = HintList::Place(x, y, step, rows, titleSize, closeWidth);
    for (size_t row = 0; row < entries.size(); ++row)
        if (Gui::Button* button = dynamic_cast<Gui::Button*>(findWidget("button_hint" + std::to_string(entries[row])))) {
            button->setPosition(placed.rows[row].x, placed.rows[row].y);
            button->setVisible(true);
            // Place raises negative sizes to 0, so these casts cannot wrap to huge masks.
            button->setMaskWidth(unsigned(placed.masks[row].width));
            button->setMaskHeight(unsigned(placed.masks[row].height));
        }
    if (title) {
        title->setPosition(placed.title.x, placed.title.y);
        title->setVisible(true);
    }
    if (close) {
        close->setPosition(placed.close.x, placed.close.y);
        close->setVisible(true);
    }
    ShowHintFrame();
    placeFrame(placed);
}

// The click spends the charge at once, whether or not a position was found; `found` decides just
// whether the scene shows its hint.
void OnBottleHintClickForHiddenObjects()
{
    TSoundPlayer::PlaySfx("SFX/sfx_m_button_click", false);
    if (gBottleTimer < kFullSeconds) {
        notEnoughEnergy();
        return;
    }
    Vector3 position(0.0f);
    const bool found = THiddenObjectsManager::GetHintPosition(position);
    gBottleTimer = 0.0;
    gBottleOutTimer = 0.0;
    setProgress(kProgressEmptied);
    if (found)
        THiddenObjectsSceneView::ShowHint(position.x, position.y, position.z);
}

// Spends the charge and prepares the journal, but does not open it. UpdateBottle does that when
// the bottle has run out, so the record is already added by then.
void OnClickHint(int32_t entry)
{
    TSoundPlayer::PlaySfx("SFX/sfx_detect_activation", false);
    gBottleTimer = 0.0;
    LOG_MESSAGE(3, "gBottleTimer %f", gBottleTimer);
    gBottleOutTimer = 0.0;
    LOG_MESSAGE(3, "gBottleOutTimer %f", gBottleOutTimer);
    setProgress(kProgressEmptied);
    LOG_MESSAGE(3, "Set current progress to 200");
    // Held as a copy, so the calls below all work with the same path whatever they change in the
    // journal.
    const std::string path = TJournalView::GetHintPath(entry);
    if (path.empty()) {
        LOG_MESSAGE(3, "ERROR Hint path is empty");
        return;
    }
    TJournalView::AddRecord(path.c_str(), false);
    TJournalView::SetHintDisabled(path.c_str());
    HideHintList();
    // Tutorials wait until the journal has opened on the hint's page.
    TJournalView::SetHintClicked();
}

void OnClickCloseHintList()
{
    TSoundPlayer::PlaySfx("SFX/sfx_m_button_click", false);
    HideHintList();
}

// Also called from the inventory bar, where clicking a slot or an arrow closes the list. Widgets
// that the current layout lacks are passed over.
void HideHintList()
{
    for (int32_t i = 0; i < kHintEntries; ++i)
        if (Gui::Widget* button = findWidget("button_hint" + std::to_string(i)))
            button->setVisible(false);
    if (Gui::Widget* close = findWidget(kCloseId))
        close->setVisible(false);
    if (Gui::Widget* title = findWidget(kTitleId))
        title->setVisible(false);
    HideHintFrame();
}

void ShowHintFrame()
{
    for (SceneObject2d* sprite : gFrame)
        if (sprite)
            sprite->setVisible(true);
}

void HideHintFrame()
{
    for (SceneObject2d* sprite : gFrame)
        if (sprite)
            sprite->setVisible(false);
}

// Leaves the gauge as it is. A full bottle is not redrawn by UpdateBottle, so the new state shows
// after the next AttachBottle or GUI reload.
void ResetHintBottle()
{
    gBottleTimer = kFullSeconds;
    gBottleOutTimer = kEmptyingSeconds;
}

// Seconds of charge, from 0 to 60 plus whatever the last update added beyond that.
double GetBottleTimer()
{
    return gBottleTimer;
}

double GetBottleOutTimer()
{
    return gBottleOutTimer;
}

// Gives -1 without a gauge, which none of the progress values set here can be mistaken for.
int32_t GetBottleProgress()
{
    return gBottle ? gBottle->getProgress() : -1;
}

// Gives null for a null or unknown name and for a piece that has not been created.
SceneObject2d* GetHintFrameSprite(const char* name)
{
    for (int piece = 0; piece < kPieces; ++piece)
        if (gFrame[piece] && name && std::strcmp(kFrame[piece].name, name) == 0)
            return gFrame[piece];
    return nullptr;
}

}  // namespace THudView
