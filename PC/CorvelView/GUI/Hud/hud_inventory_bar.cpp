// The HUD's inventory bar: its panel, slots, arrows, tooltip and the item
// taken onto the pointer.  Part of the THudView module (see hud_view.h).

#include <cstdint>
#include <string>
#include <vector>

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Hud/hud_view_config.h"
#include "CorvelView/GUI/Hud/inventory_fly_view.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/renderable_resource.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/scene_object2d.h"
#include "engine/scene_text.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace {

const char* const kPanelId = "inventory_panel";
const char* const kThresholdId = "inventory_button";
const char* const kArrowLeftId = "inventory_arrow_left";
const char* const kArrowRightId = "inventory_arrow_right";
const char* const kTooltipFont = "HUD_Tooltip_Text";

// Where slot i's tooltip goes, whatever the panel's position.
const float kTooltipStep = 69.0f;
const float kTooltipLeft = 90.0f;
const float kTooltipTop = 600.0f;
const float kTooltipTextLeft = 100.0f;
const float kTooltipTextTop = 630.0f;
const float kTooltipTextWidth = 250.0f;
const float kTooltipTextHeight = 40.0f;

Gui::Widget* gPanel = nullptr;
// The panel's y as the layout gives it, which is the upper end of its slide; the lower end is
// kScreenHeight.
int32_t gPanelOpenY = 0;
// Kept as a fraction so that slow slides add up over frames; rounding happens on the way to the
// widget.
double gPanelPosition = 0.0;
// One entry per slot; null where the layout has no button.
std::vector<Gui::Button*> gSlots;
// The item each slot shows this frame; empty for none.
std::vector<std::string> gSlotItems;
// Index of the visible item that the first slot starts from. It counts the item on the pointer
// too, which RefreshInventorySlots then skips.
int32_t gScrollOffset = 0;
std::string gDraggedItem;
// The slot the left press now down landed on and the item it showed then;
// -1 when that press landed on no item.
int32_t gPressedSlot = -1;
// Remembered by name because the slots are filled anew while the button is held and may show
// something else by then.
std::string gPressedItem;
// Whether the item on the pointer was taken out by the left press now down
// (kept until the HUD has seen its release).
bool gCarriedByPress = false;

Gui::Widget* findWidget(const char* id)
{
    Gui::GuiManager* gui = THudView::GetGui();
    return gui ? gui->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

Gui::Button* findButton(const char* id)
{
    return dynamic_cast<Gui::Button*>(findWidget(id));
}

// The number the configuration asks for, or 0 without one. GetSlotCount instead tells how many
// entries the last GUI reload made.
int32_t slotCount()
{
    const Hud::TConfig* config = THudView::GetConfig();
    return config ? int32_t(config->numVisibleItems) : 0;
}

// Slots count from 0 in the code and from 1 in the layout: slot 0 is "inventory_slot_1".
std::string slotId(int32_t slot)
{
    return "inventory_slot_" + std::to_string(slot + 1);
}

void logMissing(const char* id)
{
    LOG_MESSAGE(3, "%s: could not find widget \"%s\" in GUI layout \"%s\"", "THudView", id, THudView::kLevelLayout);
}

template <class Reaction, class F>
void attach(const std::string& id, F function)
{
    if (Gui::GuiManager* gui = THudView::GetGui())
        gui->attachWidgetCallback(Gui::WidgetId(id), new Reaction(function), true);
}

// The slot's widget with the index limited to the last slot; null when none.
Gui::Button* limitedSlot(int32_t slot)
{
    if (gSlots.empty())
        return nullptr;
    // With six slots, 9 becomes 5 and -1 becomes 0. The result can still be null if the layout has
    // no button for that slot.
    if (slot >= int32_t(gSlots.size()))
        slot = int32_t(gSlots.size()) - 1;
    if (slot < 0)
        slot = 0;
    return gSlots[size_t(slot)];
}

// Shows the item's picture as the slot's normal look.
void showItem(Gui::Button& button, const TInventoryItemModel& item)
{
    TextureMan* textures = TextureMan::existing();
    if (Texture* texture = textures ? textures->loadResource(item.GetTexture()) : nullptr)
        button.setStateView(Gui::Button::Normal, IntrusivePtr<Gui::RenderableResource>(new Gui::RenderableResource(texture)));
}

// The slot whose widget is the one at (x, y); -1 for none.
int32_t slotAt(int32_t x, int32_t y)
{
    Gui::GuiManager* gui = THudView::GetGui();
    const Gui::Widget* widget = gui ? gui->getWidgetAt(x, y) : nullptr;
    // The test on `widget` also keeps a point over nothing from matching a slot without a button,
    // as both would be null.
    for (size_t i = 0; widget && i < gSlots.size(); ++i)
        if (gSlots[i] == widget)
            return int32_t(i);
    return -1;
}

// The item goes onto the pointer.
void take(const std::string& item)
{
    // Copied before anything else, since OnClickSlot passes a reference into gSlotItems, which the
    // next refresh clears. The item stays in the inventory model; the bar merely leaves it out
    // while its name is held here.
    gDraggedItem = item;
    TCursorView::SetTakingMode(1);
    TCursorView::SetHeldItem(gDraggedItem.c_str());
    TSoundPlayer::PlaySfx("SFX/sfx_inv_item_pick", false);
    THudView::HideTooltip();
}

void forgetSlotPress()
{
    gPressedSlot = -1;
    gPressedItem.clear();
}

void setEnabled(const char* id, bool enabled)
{
    if (Gui::Button* button = findButton(id))
        enabled ? button->enable() : button->disable();
}

}  // namespace

namespace THudView {

// Must run after a GUI is loaded and before the slots are used, because the old widget pointers no
// longer belong to it. Missing widgets are logged and the bar goes on without them.
void OnGuiReloaded()
{
    gPanel = findWidget(kPanelId);
    if (gPanel) {
        // Read while the panel still stands where the layout put it. Taken after a slide, the y
        // would make a half closed position count as open.
        gPanelOpenY = gPanel->getY();
        gPanelPosition = gPanelOpenY;
    } else {
        logMissing(kPanelId);
    }
    if (Gui::Widget* threshold = findWidget(kThresholdId))
        SetPanelThreshold(threshold->getY());
    else
        logMissing(kThresholdId);
    gSlots.clear();
    const int32_t n = slotCount();
    for (int32_t i = 0; i < n; ++i) {
        const std::string id = slotId(i);
        Gui::Widget* widget = findWidget(id.c_str());
        Gui::Button* button = dynamic_cast<Gui::Button*>(widget);
        if (!widget)
            logMissing(id.c_str());
        else if (!button)
            LOG_MESSAGE(3, "%s: widget \"%s\" in GUI layout \"%s\" is not a button!", "THudView", id.c_str(),
                        kLevelLayout);
        // Added even when null, so that an index in gSlots is always the slot's number.
        gSlots.push_back(button);
    }
}

void AttachInventoryReactions()
{
    const int32_t n = slotCount();
    for (int32_t i = 0; i < n; ++i) {
        // Click and drag share one handler, so either gesture takes the item. The slot number is
        // captured by value because it has to outlast the loop.
        const auto take = [i] { OnClickSlot(i); };
        attach<Gui::WidgetClickReaction<decltype(take)>>(slotId(i), take);
        attach<Gui::WidgetDragReaction<decltype(take)>>(slotId(i), take);
    }
    for (int32_t i = 0; i < n; ++i) {
        const auto enter = [i] { OnMouseEnterSlot(i); };
        attach<Gui::WidgetMouseEnterReaction<decltype(enter)>>(slotId(i), enter);
    }
    for (int32_t i = 0; i < n; ++i) {
        const auto leave = [] { HideTooltip(); };
        attach<Gui::WidgetMouseLeaveReaction<decltype(leave)>>(slotId(i), leave);
    }
    const auto left = [] { OnClickArrowLeft(); };
    attach<Gui::WidgetClickReaction<decltype(left)>>(kArrowLeftId, left);
    const auto right = [] { OnClickArrowRight(); };
    attach<Gui::WidgetClickReaction<decltype(right)>>(kArrowRightId, right);
}

// Starts the bar closed, with the panel at the bottom edge of the screen. This is also where
// gSlotItems gets its size; until then clicks on slots find no item.
void ResetInventoryBar()
{
    if (gPanel)
        gPanelPosition = kScreenHeight;
    gScrollOffset = 0;
    gSlotItems.assign(size_t(slotCount()), std::string());
    gDraggedItem.clear();
    forgetSlotPress();
    gCarriedByPress = false;
}

// Rebuilds what the slots show from the model, the scroll offset and the item on the pointer.
// Clicks and tooltips read gSlotItems as filled here, so they agree with the pictures.
void RefreshInventorySlots()
{
    const int32_t count = TInventoryModel::GetVisibleItemsQuantity();
    // Carries over from slot to slot. With items A, B, C, D, offset 1 and B on the pointer, slot 0
    // skips index 1 and shows C, slot 1 looks at 1 + 1 + 1 and shows D, and slot 2 stays empty.
    int32_t skipped = 0;
    for (size_t i = 0; i < gSlots.size(); ++i) {
        if (i < gSlotItems.size())
            gSlotItems[i].clear();
        Gui::Button* button = gSlots[i];
        if (!button)
            continue;
        button->clearStateViews();
        button->removeAllResources();
        // The item on the pointer leaves no gap: the next one moves up.
        for (;;) {
            const int32_t index = gScrollOffset + int32_t(i) + skipped;
            if (index < 0 || index >= count)
                break;
            const TInventoryItemModel* item = TInventoryModel::GetInventoryItem(index);
            if (!item)
                break;
            const std::string name = item->GetName();
            if (!gDraggedItem.empty() && name == gDraggedItem) {
                ++skipped;
                continue;
            }
            showItem(*button, *item);
            if (i < gSlotItems.size())
                gSlotItems[i] = name;
            // An item still flying to the bar already holds its slot, but the button stays hidden
            // until it has arrived.
            button->setVisible(!TInventoryFlyView::IsItemFlying(name.c_str()));
            break;
        }
    }
}

// Moves the panel towards its open or closed end and stops it there, so this can run on every
// update. At speed 400 an update of 0.02 seconds moves it 8 pixels; without a configuration the
// speed is 0 and it stands still.
void UpdatePanelSlide(double seconds)
{
    if (!gPanel)
        return;
    const Hud::TConfig* config = GetConfig();
    const double speed = config ? config->openCloseSpeed : 0.0;
    const double direction = IsInventoryPanelOpen() ? -1.0 : 1.0;
    gPanelPosition += direction * speed * seconds;
    if (gPanelPosition > kScreenHeight)
        gPanelPosition = kScreenHeight;
    if (gPanelPosition < gPanelOpenY)
        gPanelPosition = gPanelOpenY;
    // Adding 0.5 before the cut rounds to the nearest pixel: 512.6 becomes 513.
    gPanel->setY(int32_t(gPanelPosition + 0.5));
}

void UpdateArrowStates()
{
    const int32_t count = TInventoryModel::GetVisibleItemsQuantity();
    const int32_t n = slotCount();
    // With 10 items and 6 slots the last offset is 4, and the arrow goes off there. With exactly
    // as many items as slots, offset 0 is already the end.
    setEnabled(kArrowRightId, !(count < n || gScrollOffset == count - n));
    setEnabled(kArrowLeftId, gScrollOffset != 0);
}

// Called when the widgets go away. The scroll offset and the item on the pointer are kept until
// ResetInventoryBar.
void ForgetInventoryBar()
{
    gPanel = nullptr;
    gSlots.clear();
    gSlotItems.clear();
}

// An empty slot still closes the hint list. If another item is already on the pointer, it is
// replaced and shows up in the bar again at the next refresh.
void OnClickSlot(int32_t slot)
{
    HideHintList();
    if (slot < 0 || size_t(slot) >= gSlotItems.size() || gSlotItems[size_t(slot)].empty())
        return;
    take(gSlotItems[size_t(slot)]);
}

// Records where a left press began, for FollowSlotPress to judge later. A press made with an item
// already on the pointer is not recorded, so it cannot start a second drag.
void NoteSlotPress(int32_t x, int32_t y)
{
    forgetSlotPress();
    gCarriedByPress = false;
    const int32_t slot = slotAt(x, y);
    if (slot < 0 || size_t(slot) >= gSlotItems.size() || gSlotItems[size_t(slot)].empty() || !gDraggedItem.empty())
        return;
    gPressedSlot = slot;
    gPressedItem = gSlotItems[size_t(slot)];
}

// Turns a press that leaves its slot into a drag. While the pointer stays on the slot nothing
// happens, and a release there is left to the slot's click reaction. A release elsewhere still
// takes the item, which covers a pointer so fast that no move was seen in between.
void FollowSlotPress(int32_t kind, int32_t x, int32_t y, bool leftDown)
{
    if (gPressedSlot < 0)
        return;
    const bool released = kind == TPointerEvent::kLeftReleased;
    // A new press, or a button that is up without its release having come through here, means the
    // recorded press is over.
    if (kind == TPointerEvent::kLeftPressed || (!released && !leftDown)) {
        forgetSlotPress();
        return;
    }
    if (slotAt(x, y) == gPressedSlot) {
        // Let go where it was pressed, it is the slot's click.
        if (released)
            forgetSlotPress();
        return;
    }
    // Copied because forgetSlotPress clears gPressedItem.
    const std::string item = gPressedItem;
    forgetSlotPress();
    // The item may have left the inventory while the button was down.
    if (!gDraggedItem.empty() || !TInventoryModel::IsItemInInventory(item.c_str()))
        return;
    HideHintList();
    take(item);
    gCarriedByPress = true;
    LOG_MESSAGE(3, "THudView: \"%s\" dragged out of the inventory bar", item.c_str());
}

// Both parts are needed: an item dropped during the press empties gDraggedItem while the flag
// stays set until EndSlotPress.
bool IsCarriedByPress()
{
    return gCarriedByPress && !gDraggedItem.empty();
}

// Has to come after the screen had its chance to read the drop, or the item would be gone before
// it could be used. An item taken by a click does not set the flag and stays on the pointer.
void EndSlotPress()
{
    forgetSlotPress();
    if (!gCarriedByPress)
        return;
    gCarriedByPress = false;
    // Nothing read the drop (a screen that takes no items): an item let go
    // does not stay on the pointer, it goes back to the bar.
    if (!gDraggedItem.empty())
        DropDraggedItem();
}

// The sound plays for empty slots as well; the tooltip needs an item, its background and its text.
void OnMouseEnterSlot(int32_t slot)
{
    TSoundPlayer::PlaySfx("SFX/sfx_tutorial", false);
    // The tooltip names what the slot shows, which skips the dragged item.
    if (slot < 0 || size_t(slot) >= gSlotItems.size() || gSlotItems[size_t(slot)].empty())
        return;
    const TInventoryItemModel* item = TInventoryModel::GetItem(gSlotItems[size_t(slot)].c_str());
    SceneObject2d* background = GetTooltipBackground();
    SceneText* text = GetTooltipText();
    if (!item || !background || !text)
        return;
    // Slot 2 puts the background at 69 * 2 + 90 = 228 and the text at 238.
    background->setPosition(kTooltipStep * float(slot) + kTooltipLeft, kTooltipTop, 0.0f);
    background->setVisible(true);
    StringBase* strings = StringBase::existing();
    const std::string tooltip = strings ? strings->getString(Name<StringBase>(item->GetTooltip())) : "";
    text->setPosition(kTooltipStep * float(slot) + kTooltipTextLeft, kTooltipTextTop, -1.0f);
    text->setWidth(kTooltipTextWidth);
    text->setHeight(kTooltipTextHeight);
    text->setAlign(TAH_Center, TAV_Center);
    text->setText(PhysFsExt::utf8ToUcs2(tooltip.c_str()), TFonts::GetFontColor(kTooltipFont));
    text->setVisible(true);
}

void HideTooltip()
{
    if (SceneObject2d* background = GetTooltipBackground())
        background->setVisible(false);
    if (SceneText* text = GetTooltipText())
        text->setVisible(false);
}

// Relies on UpdateArrowStates to disable this arrow at offset 0, as the limit tested here is the
// upper one, for a list that has shrunk.
void OnClickArrowLeft()
{
    HideHintList();
    TSoundPlayer::PlaySfx("SFX/sfx_m_button_click", false);
    --gScrollOffset;
    if (gScrollOffset > TInventoryModel::GetVisibleItemsQuantity())
        gScrollOffset = 0;
}

void OnClickArrowRight()
{
    HideHintList();
    TSoundPlayer::PlaySfx("SFX/sfx_m_button_click", false);
    const int32_t count = TInventoryModel::GetVisibleItemsQuantity();
    const int32_t n = slotCount();
    // With fewer items than slots, count - n would be negative and would become the offset below.
    if (count < n)
        return;
    ++gScrollOffset;
    if (gScrollOffset > count - n)
        gScrollOffset = count - n;
}

// Null means an empty pointer. The text belongs to gDraggedItem, so it must not be kept past the
// next take or drop.
const char* GetDraggedItem()
{
    return gDraggedItem.empty() ? nullptr : gDraggedItem.c_str();
}

// Undoes take(). The model is not touched, so an item that is still in the inventory returns to
// the bar at the next refresh.
void DropDraggedItem()
{
    TSoundPlayer::PlaySfx("SFX/sfx_item_drop", false);
    gDraggedItem.clear();
    TCursorView::SetTakingMode(0);
    TCursorView::DropHeldItem();
}

// Follows the panel as it slides, unlike the tooltip's fixed place. An index outside the bar gives
// the nearest slot's position, and a slot without a button gives 0.
int32_t GetSlotX(int32_t slot)
{
    const Gui::Button* button = limitedSlot(slot);
    return button ? button->getAbsoluteX() : 0;
}

int32_t GetSlotY(int32_t slot)
{
    const Gui::Button* button = limitedSlot(slot);
    return button ? button->getAbsoluteY() : 0;
}

// The index is limited first, so a number past the end answers for the last slot.
bool HasSlotWidget(int32_t slot)
{
    return limitedSlot(slot) != nullptr;
}

int32_t GetSlotCount()
{
    return int32_t(gSlots.size());
}

// Gives an empty string both for an empty slot and for an index out of range.
std::string GetSlotItem(int32_t slot)
{
    return slot >= 0 && size_t(slot) < gSlotItems.size() ? gSlotItems[size_t(slot)] : std::string();
}

int32_t GetScrollOffset()
{
    return gScrollOffset;
}

// The position before rounding, which can differ from the widget's y by up to half a pixel.
double GetPanelPosition()
{
    return gPanelPosition;
}

}  // namespace THudView
