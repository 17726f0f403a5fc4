// The profiles screen's layouts over the main menu: the list of five slots,
// the create dialog with its name box and the delete confirmation, sharing
// one scene.  The profile records they act on are the store's
// (profiles_screen_view.cpp).

#include <cstdio>
#include <memory>
#include <string>

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/button.h"
#include "engine/gui/edit_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/hex_color.h"
#include "engine/gui/label.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"
#include "physfs_ext/physfs_ext.h"

namespace {

constexpr int32_t kSlots = 5;
const char* const kUsedColour = "FF000000";
const char* const kEmptyColour = "FF778899";
const char* const kCurrentColour = "FF911b18";
const char* const kEmptyText = "profiles/empty";
const char* const kNameBox = "edit_name";
const char* const kCreate = "create_profile";
const char* const kCloseCreate = "close_profile_create";
const char* const kCloseList = "close_profiles_list";
const char* const kListPanel = "profiles_list_background";
const char* const kNameNote = "profile_create_note";
const char* const kNameNeeded = "profiles/name_needed";
const char* const kNameTaken = "profiles/name_taken";
const char* const kListNote = "profiles_list_note";
const char* const kListFull = "profiles/list_full";

int32_t gPointerKind = TPointerEvent::kMove;
int32_t gPointerX = 0;
int32_t gPointerY = 0;
int32_t gKeyKind = 0;
uint32_t gKeyCode = 0;
int32_t gListShown = 0;
int32_t gCreateShown = 0;
int32_t gDeleteShown = 0;

// Held until the process ends and never destroyed by the exit handlers,
// which run in no fixed order across files: the GUIs need the toolkit's own
// registries to still exist.  Shutdown frees them.
struct TProfilesScreenObjects {
    std::unique_ptr<Scene2d> scene;
    std::unique_ptr<Gui::GuiManager> list;
    std::unique_ptr<Gui::GuiManager> remove;
    std::unique_ptr<Gui::GuiManager> create;
};

TProfilesScreenObjects& objects()
{
    static TProfilesScreenObjects* const held = new TProfilesScreenObjects();
    return *held;
}

template <class Kind>
Kind* widget(const std::unique_ptr<Gui::GuiManager>& gui, const std::string& id)
{
    if (!gui)
        return nullptr;
    return dynamic_cast<Kind*>(gui->getRootWidget().findChild(Gui::WidgetId(id), true));
}

std::string slotId(const char* prefix, int32_t slot)
{
    char id[32];
    std::snprintf(id, sizeof id, "%s%d", prefix, slot);
    return id;
}

void setButtonEnabled(Gui::Button* button, bool enabled)
{
    if (!button)
        return;
    if (enabled)
        button->enable();
    else
        button->disable();
}

void setSlotLabel(int32_t slot, const std::wstring& text, const char* colour)
{
    Gui::Label* label = widget<Gui::Label>(objects().list, slotId("label_slot", slot));
    if (!label)
        return;
    label->setText(text);
    label->setColor(Gui::parseHexColor(colour, 0xFF000000u));
}

std::wstring wide(const char* utf8)
{
    return PhysFsExt::utf8ToUcs2(utf8);
}

std::wstring localized(const char* key)
{
    StringBase* strings = StringBase::existing();
    return strings ? wide(strings->getString(Name<StringBase>(key)).c_str()) : std::wstring();
}

void setNameNote(const std::wstring& text)
{
    if (Gui::Label* note = widget<Gui::Label>(objects().create, kNameNote))
        note->setText(text);
}

void setListNote(const std::wstring& text)
{
    if (Gui::Label* note = widget<Gui::Label>(objects().list, kListNote))
        note->setText(text);
}

// Whether the screen point lies in the widget's rectangle: pictures count
// whole, their see-through rims too.
bool pointOn(Gui::Widget* target, int32_t x, int32_t y)
{
    if (!target || !target->isShownInTree())
        return false;
    const Gui::Widget::ScreenRect rect = target->getScreenRect();
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

std::string typedText()
{
    const Gui::EditBox* box = widget<Gui::EditBox>(objects().create, kNameBox);
    return box ? PhysFsExt::ucs2ToUtf8(box->getText().c_str()) : std::string();
}

// The name as the profile keeps it: spaces typed after it are no part of
// it, so "Ann " is the name "Ann" (and taken where that one is).
std::string typedName()
{
    std::string name = typedText();
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// The listed profiles' labels in their colour, the current one's marked:
// the mark follows the profile chosen last, which Play then takes.
void markSlot(int32_t current)
{
    const int32_t quantity = TProfilesScreenView::GetProfilesQuantity();
    for (int32_t slot = 0; slot < quantity && slot < kSlots; ++slot)
        setSlotLabel(slot, wide(TProfilesScreenView::GetRecordName(slot)),
                     slot == current ? kCurrentColour : kUsedColour);
}

void selectSlot(int32_t slot)
{
    if (!TProfilesScreenView::SwitchToSlot(slot)) {
        TProfilesScreenView::ShowCreateDialog();
        return;
    }
    markSlot(slot);
    TProfilesScreenView::HideSlotButtons();
    for (const char* prefix : {"delete_slot", "accept_slot"})
        if (Gui::Widget* button = widget<Gui::Widget>(objects().list, slotId(prefix, slot)))
            button->setVisible(true);
    TProfilesScreenView::SaveProfilesList();
    // The last profile cannot be deleted.
    setButtonEnabled(widget<Gui::Button>(objects().list, slotId("delete_slot", slot)),
                     TProfilesScreenView::GetProfilesQuantity() != 1);
}

// The profile chosen or made becomes the game's: its options and the menu
// rebuilt for it.
void useCurrentProfile()
{
    TSaveLoadView::LoadOptionsFile();
    TSaveLoadView::ApplyLoadedOptions();
    gListShown = 0;
    TMainMenuView::Reinitialize();
}

void onClickCancelDelete()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    gCreateShown = 0;
    gDeleteShown = 0;
    gListShown = 1;
}

void onClickApplyDelete()
{
    TProfilesScreenView::OnClickApplyDelete();
    gCreateShown = 0;
    gDeleteShown = 0;
    gListShown = 1;
}

void onClickCreateProfile()
{
    TSoundPlayer::PlaySfx("SFX/sfx_m_button_click", false);
    // Closing the dialog goes back to the profile selected now, not to the
    // one before the last slot click.
    TProfilesScreenView::KeepCurrentForReturn();
    TProfilesScreenView::ShowCreateDialog();
}

void onClickCreateName()
{
    TSoundPlayer::PlaySfx("SFX/sfx_m_button_click", false);
    if (widget<Gui::EditBox>(objects().create, kNameBox))
        TProfilesScreenView::CreateProfile(typedName().c_str());
    const int32_t current = TProfilesScreenView::GetCurrentIndex();
    if (current >= 0 && current < kSlots) {
        TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
        useCurrentProfile();
    }
    gCreateShown = 0;
}

void onClickCloseCreate()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    TProfilesScreenView::RestorePreviousProfile();
    gCreateShown = 0;
    gListShown = 1;
}

void onClickDeleteSlot()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    gCreateShown = 0;
    gDeleteShown = 1;
    gListShown = 0;
}

void onClickAcceptSlot()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    useCurrentProfile();
}

void onClickCloseList()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    useCurrentProfile();
}

void (*const kSlotHandlers[kSlots])() = {TProfilesScreenView::OnClickSlot0, TProfilesScreenView::OnClickSlot1,
                                          TProfilesScreenView::OnClickSlot2, TProfilesScreenView::OnClickSlot3,
                                          TProfilesScreenView::OnClickSlot4};

// A reload of the list's layout shows the profiles again, with no slot
// chosen.
class TListReloadListener : public Gui::GuiManagerCallback {
public:
    void onGuiReloaded(Gui::GuiManager*) override
    {
        TProfilesScreenView::HideSlotButtons();
        TProfilesScreenView::RefreshProfilesList();
    }
};

// A reload of the create dialog's layout keeps the name typed so far and,
// while the dialog shows, the focus on its edit box.
class TCreateReloadListener : public Gui::GuiManagerCallback {
public:
    void onGuiReloading(Gui::GuiManager*) override
    {
        const Gui::EditBox* box = widget<Gui::EditBox>(objects().create, kNameBox);
        typed_ = box ? box->getText() : std::wstring();
    }
    void onGuiReloaded(Gui::GuiManager*) override
    {
        Gui::EditBox* box = widget<Gui::EditBox>(objects().create, kNameBox);
        if (!box)
            return;
        box->setText(typed_);
        if (gCreateShown == 1)
            objects().create->setFocusedWidget(box);
    }

private:
    std::wstring typed_;
};

void attach(const std::unique_ptr<Gui::GuiManager>& gui, const std::string& id, void (*handler)())
{
    gui->attachWidgetCallback(Gui::WidgetId(id), new Gui::WidgetClickReaction<void (*)()>(handler), true);
}

// The layout's GUI, scene and pointer event for the frame; each event
// reaches the screen once.
void updateLayout(Gui::GuiManager& gui, double seconds)
{
    gui.update(seconds);
    if (objects().scene)
        objects().scene->update(seconds);
    const int32_t kind = gPointerKind;
    gPointerKind = TPointerEvent::kMove;
    gui.onMouseEvent(kind, gPointerX, gPointerY, 0);
}

void renderLayout(Gui::GuiManager& gui)
{
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    if (objects().scene)
        objects().scene->render();
    gui.render();
}

}  // namespace

namespace TProfilesScreenView {

void Initialize()
{
    TProfilesScreenObjects& held = objects();
    held.list.reset();
    held.remove.reset();
    held.create.reset();
    held.scene.reset();
    gListShown = gCreateShown = gDeleteShown = 0;
    if (!gRenderWnd)
        return;
    held.scene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    held.list.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "profiles_list", "GUI/Profiles/profiles_list.gui"));
    held.remove.reset(
        Gui::GuiManager::loadLayout(*gRenderWnd, "profile_delete", "GUI/Profiles/profile_delete.gui"));
    held.create.reset(
        Gui::GuiManager::loadLayout(*gRenderWnd, "profile_create", "GUI/Profiles/profile_create.gui"));
    attach(held.remove, "cancel_delete_profile", onClickCancelDelete);
    attach(held.remove, "delete_profile", onClickApplyDelete);
    attach(held.list, kCreate, onClickCreateProfile);
    attach(held.list, kCloseList, onClickCloseList);
    attach(held.create, kCreate, onClickCreateName);
    attach(held.create, kCloseCreate, onClickCloseCreate);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        attach(held.list, slotId("slot", slot), kSlotHandlers[slot]);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        attach(held.list, slotId("delete_slot", slot), onClickDeleteSlot);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        attach(held.list, slotId("accept_slot", slot), onClickAcceptSlot);
    held.list->attachCallback(new TListReloadListener(), true);
    held.create->attachCallback(new TCreateReloadListener(), true);
    HideSlotButtons();
}

void Shutdown()
{
    TProfilesScreenObjects& held = objects();
    held.list.reset();
    held.remove.reset();
    held.create.reset();
    gListShown = gCreateShown = gDeleteShown = 0;
    held.scene.reset();
}

void HideSlotButtons()
{
    for (const char* prefix : {"delete_slot", "accept_slot"})
        for (int32_t slot = 0; slot < kSlots; ++slot)
            if (Gui::Widget* button = widget<Gui::Widget>(objects().list, slotId(prefix, slot)))
                button->setVisible(false);
}

void Update(double seconds)
{
    TProfilesScreenObjects& held = objects();
    if (gListShown == 1 && held.list) {
        const bool outside =
            gPointerKind == TPointerEvent::kLeftReleased &&
            !pointOn(widget<Gui::Widget>(held.list, kListPanel), gPointerX, gPointerY);
        // A full list's "New profile" is disabled and takes no click: the
        // note says why and what frees a slot.
        Gui::Button* create = widget<Gui::Button>(held.list, kCreate);
        if (gPointerKind == TPointerEvent::kLeftReleased && create && !create->isEnabled() &&
            pointOn(create, gPointerX, gPointerY))
            setListNote(localized(kListFull));
        updateLayout(*held.list, seconds);
        const bool room = GetProfilesQuantity() < kSlots;
        setButtonEnabled(widget<Gui::Button>(held.list, kCreate), room);
        if (room)
            setListNote(std::wstring());
        if (outside)
            CloseProfilesList();
    } else if (gDeleteShown == 1 && held.remove) {
        updateLayout(*held.remove, seconds);
    } else if (gCreateShown == 1 && held.create) {
        // A disabled button takes no click: the note says what it waits for.
        if (gPointerKind == TPointerEvent::kLeftReleased) {
            for (const char* id : {kCreate, kCloseCreate}) {
                Gui::Button* button = widget<Gui::Button>(held.create, id);
                if (button && !button->isEnabled() && pointOn(button, gPointerX, gPointerY))
                    ExplainRefusedName();
            }
        }
        updateLayout(*held.create, seconds);
        // The stored key goes in once too; a reaction above may have closed
        // the dialog, which then takes no key.
        const int32_t kind = gKeyKind;
        const uint32_t code = gKeyCode;
        gKeyKind = 0;
        gKeyCode = 0;
        if (gCreateShown == 1 && held.create)
            held.create->onKeyEvent(kind, static_cast<int>(code));
        // The first profile cannot be skipped.
        setButtonEnabled(widget<Gui::Button>(held.create, kCloseCreate),
                         TProfilesListXmlParser::ProfilesListExists());
        // A name that can be made needs no note.
        if (HasEnteredName() > 0 && IsNameTaken() == 0)
            setNameNote(std::wstring());
    }
}

void Render()
{
    TProfilesScreenObjects& held = objects();
    if (gListShown == 1 && held.list)
        renderLayout(*held.list);
    else if (gCreateShown == 1 && held.create)
        renderLayout(*held.create);
    else if (gDeleteShown == 1 && held.remove)
        renderLayout(*held.remove);
}

int32_t IsShown()
{
    if (gCreateShown == 1 || gDeleteShown == 1)
        return 1;
    return gListShown;
}

int32_t IsCreateDialogShown()
{
    return gCreateShown;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gPointerKind = kind;
    gPointerX = x;
    gPointerY = y;
}

void SetCharInput(int32_t kind, uint32_t code)
{
    gKeyKind = kind;
    gKeyCode = code;
}

int32_t HasEnteredName()
{
    if (!widget<Gui::EditBox>(objects().create, kNameBox))
        return 0;
    // Every character typed counts towards the name's length; one of
    // spaces alone is no name.
    const std::string typed = typedText();
    return typed.find_first_not_of(' ') == std::string::npos ? 0 : static_cast<int32_t>(typed.size());
}

int32_t IsNameTaken()
{
    if (!widget<Gui::EditBox>(objects().create, kNameBox))
        return 0;
    // Byte for byte in UTF-8: names are stored in it, and a widening by the
    // C library's locale would lose every character outside ASCII.
    const std::string name = typedName();
    for (int32_t i = 0; i < GetProfilesQuantity(); ++i)
        if (name == GetRecordName(i))
            return 1;
    return 0;
}

void EnableCreateButton(bool enabled)
{
    setButtonEnabled(widget<Gui::Button>(objects().create, kCreate), enabled);
}

void OnEnterName()
{
    onClickCreateName();
}

void ShowProfilesList()
{
    setListNote(std::wstring());
    RefreshProfilesList();
    gListShown = 1;
}

void CloseProfilesList()
{
    if (gListShown != 1)
        return;
    onClickCloseList();
}

void ExplainRefusedName()
{
    if (HasEnteredName() == 0)
        setNameNote(localized(kNameNeeded));
    else if (IsNameTaken() == 1)
        setNameNote(localized(kNameTaken));
}

void ShowCreateDialog()
{
    setNameNote(std::wstring());
    gCreateShown = 1;
    gListShown = 0;
    if (Gui::EditBox* box = widget<Gui::EditBox>(objects().create, kNameBox)) {
        box->setText(L"");
        objects().create->setFocusedWidget(box);
    }
}

void RefreshProfilesList()
{
    const int32_t quantity = GetProfilesQuantity();
    for (int32_t slot = 0; slot < quantity; ++slot)
        setSlotLabel(slot, wide(GetRecordName(slot)), kUsedColour);
    if (quantity < kSlots) {
        const std::wstring empty = localized(kEmptyText);
        for (int32_t slot = quantity; slot < kSlots; ++slot)
            setSlotLabel(slot, empty, kEmptyColour);
    }
    if (quantity >= 1) {
        const std::string current = GetCurrentProfileName();
        for (int32_t slot = 0; slot < quantity; ++slot) {
            if (current == GetRecordName(slot)) {
                SetCurrentIndex(slot);
                break;
            }
        }
    }
    const int32_t current = GetCurrentIndex();
    if (current < 0 || current >= kSlots)
        return;
    kSlotHandlers[current]();
    // Selecting an empty slot may have moved the current index.
    const int32_t marked = GetCurrentIndex();
    if (marked >= 0 && marked < kSlots)
        setSlotLabel(marked, wide(GetRecordName(marked)), kCurrentColour);
}

void OnClickSlot0() { selectSlot(0); }
void OnClickSlot1() { selectSlot(1); }
void OnClickSlot2() { selectSlot(2); }
void OnClickSlot3() { selectSlot(3); }
void OnClickSlot4() { selectSlot(4); }

}  // namespace TProfilesScreenView
