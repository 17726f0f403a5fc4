/*
 * Collects story and tutorial records, lays each one out on the next free place of numbered pages,
 * and draws them two pages at a time over a book layout. Both kinds share one path: AddRecord and
 * AddTutorialRecord call add(), which reads the file with Convert() into gConversion, places it
 * with placeOnPage() and finishes in completeAdd(). Initialize() has to run before the overlay is
 * of use, since it builds the book and reads the page geometry. While the overlay is open,
 * Update() feeds the stored pointer event to the book, whose click handlers change the spread, the
 * tab or the open flag that Render() then reads. Hint slots live beside the pages, and a story
 * record's arrival withdraws the hint of the same path.
 */
#include "CorvelView/Journal/journal_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/Journal/journal_hint.h"
#include "CorvelView/Journal/journal_hint_parameters.h"
#include "CorvelView/Journal/journal_page.h"
#include "CorvelView/Journal/journal_settings.h"
#include "CorvelView/Journal/journal_xml_parser.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/image.h"
#include "engine/gui/label.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_ortho.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace TJournalView {

namespace {

const char* const kBookLayout = "GUI/Journal/base.gui";
const char* const kBookScene = "scene_journal";
const char* const kScript = "GUI/Journal/journalScript";
const char* const kExitButton = "exit_journal";
const char* const kNextButton = "next_page";
const char* const kPrevButton = "prev_page";
const char* const kTutorialTab = "tutorial";
// The record layouts' scene when there is no window to follow.
const uint32_t kScreenWidth = 1024;
const uint32_t kScreenHeight = 768;

// One kind of record (story or tutorial): its names, pages and the place the
// next record goes.
struct TRecordKind {
    const bool tutorial;
    // Names in order of arrival. A name can be listed without having a layout on any page, so this
    // is not a count of what is drawn.
    std::vector<std::string> names;
    // Sized once by the constructor and never resized, so page pointers given out by
    // GetRecordPage() and GetTutorialPage() keep pointing at live pages, even after clear().
    std::vector<TJournalPage> pages;
    // The page that receives the next record.
    int32_t fillIndex = 0;
    // Pixels below the page origin where the next record starts.
    int32_t pageOffset = 0;
    // The left page of the spread the overlay shows.
    int32_t currentSpread = 0;

    TRecordKind(bool isTutorial, int32_t pageCount) : tutorial(isTutorial), pages(size_t(pageCount)) {}

    bool listed(const std::string& name) const
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Every layout destroyed, the counters back at the start.
    void clear()
    {
        // The page table keeps its size; only the contents of the pages go, so records can be
        // added again afterwards.
        names.clear();
        for (TJournalPage& page : pages) {
            page.count = 0;
            for (std::unique_ptr<Gui::GuiManager>& record : page.records)
                record.reset();
        }
        fillIndex = 0;
        pageOffset = 0;
        currentSpread = 0;
    }
};

// What holds GUI objects lives until the process ends, never destroyed by
// the exit handlers: those run in no fixed order across files, and the GUI
// objects need the GUI's own registries to still exist.  Shutdown frees the
// GUI objects themselves.
struct TJournalObjects {
    TRecordKind records{false, kRecordPages};
    TRecordKind tutorials{true, kTutorialPages};
    std::unique_ptr<Scene2d> scene;
    std::unique_ptr<Gui::GuiManager> book;
    std::unique_ptr<LuaFsmInst> script;
};

TJournalObjects& objects()
{
    // Built on the first call, so the references below can bind to its members during static
    // initialization, and they stay valid because the object is never deleted.
    static TJournalObjects* const held = new TJournalObjects();
    return *held;
}

TJournalSettings gSettings;
TRecordKind& gRecords = objects().records;
TRecordKind& gTutorials = objects().tutorials;
// An empty guiPath marks a free slot. Slots are not moved up when one is emptied, so free ones may
// lie between taken ones.
std::array<TJournalHint, kHintSlots> gHints;
// May hold a path more than once; what counts is whether a path is in it.
std::vector<std::string> gUsedHints;
TiXmlDocument gConversion;
bool gNewContent = false;

bool gShown = false;
bool gTutorialTab = false;
bool gHintClicked = false;
// The stored event stays until SetInput() replaces it or open() turns it into a move, so Update()
// hands over the same one again if no new one arrives.
int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
std::unique_ptr<Scene2d>& gScene = objects().scene;
std::unique_ptr<Gui::GuiManager>& gBook = objects().book;
std::unique_ptr<LuaFsmInst>& gScript = objects().script;

TRecordKind& activeKind()
{
    return gTutorialTab ? gTutorials : gRecords;
}

int32_t evenFloor(int32_t value)
{
    return value - (value & 1);
}

void emptySlot(TJournalHint& hint)
{
    hint.key.clear();
    hint.guiPath.clear();
    hint.order = 0;
}

std::string localizedTitle(const std::string& key)
{
    StringBase* strings = StringBase::existing();
    // Without a string base the key stands in for the title, so hints are then matched by key.
    return strings ? strings->getString(Name<StringBase>(key)) : key;
}

Gui::Widget* bookWidget(const char* id)
{
    // Null without a book, which happens when there was no window; the callers' dynamic_cast
    // passes that null through.
    return gBook ? gBook->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

void setTutorialTabChecked(bool checked)
{
    if (auto* tab = dynamic_cast<Gui::CheckBox*>(bookWidget(kTutorialTab)))
        tab->setChecked(checked);
}

// A page button enabled or disabled; a layout without it is left alone.
void enableButton(const char* id, bool enabled)
{
    auto* button = dynamic_cast<Gui::Button*>(bookWidget(id));
    if (!button)
        return;
    // The button's state is compared first because Update() asks on every open frame, and enable()
    // or disable() is to be called on a change only.
    if (enabled && !button->isEnabled())
        button->enable();
    else if (!enabled && button->isEnabled())
        button->disable();
}

// The label's text gets the font file and colour of the font it names.
void resolveLabelFont(TiXmlElement& label)
{
    TiXmlElement* text = TiXmlExt::getFirstChildChecked(&label, "text");
    // A text with its own colour counts as finished: its font attribute is left exactly as the
    // file gives it.
    if (text->Attribute("color"))
        return;
    // The name is copied out before the attribute is replaced, because both the path and the
    // colour are looked up by it.
    const std::string font = TiXmlExt::readAttrChecked<std::string>(text, "font");
    text->RemoveAttribute("font");
    text->SetAttribute("font", (std::string("/") + TFonts::GetFontPath(font.c_str())).c_str());
    char color[16];
    // Eight hex digits with leading zeros, so 0xFF00 becomes "0000FF00"; with the terminator that
    // takes 9 of the 16 bytes.
    std::snprintf(color, sizeof color, "%08X", unsigned(TFonts::GetFontColor(font.c_str())));
    text->SetAttribute("color", color);
}

// The largest bottom edge of the direct children of the page's records.
int32_t pageBottom(TJournalPage& page)
{
    // Starting from 0 means a page without widgets measures 0 and the result is never negative.
    int32_t bottom = 0;
    for (int32_t i = 0; i < page.count; ++i) {
        Gui::GuiManager* record = page.records[size_t(i)].get();
        if (!record)
            continue;
        record->update(0.0);
        const Gui::Widget& root = record->getRootWidget();
        for (size_t c = 0; c < root.getNumChildren(); ++c) {
            const Gui::Widget* child = root.getChild(c);
            bottom = std::max(bottom, child->getY() + child->getHeight());
        }
    }
    return bottom;
}

// The record's layout on the page being filled, below what is there; false
// when it did not fit and the page was closed (the record goes on the next).
bool placeOnPage(TRecordKind& kind, const std::string& name)
{
    // The caller must have checked that fillIndex is inside the table and that the page has a free
    // slot, and Convert() must have just succeeded, because the "gui" element is used below
    // without a null test.
    TJournalPage& page = kind.pages[size_t(kind.fillIndex)];
    const int32_t k = page.count;
    const int32_t step = kind.tutorial ? gSettings.tutorialStepBetweenRecords : gSettings.stepBetweenRecords;
    const int32_t height = kind.tutorial ? gSettings.tutorialPageHeight : gSettings.pageHeight;

    const TiXmlElement* layout = gConversion.FirstChildElement("gui");
    const uint32_t width = gRenderWnd ? gRenderWnd->getWidth() : kScreenWidth;
    const uint32_t screenHeight = gRenderWnd ? gRenderWnd->getHeight() : kScreenHeight;
    std::unique_ptr<Gui::GuiManager>& slot = page.records[size_t(k)];
    // Whatever manager the slot still holds is destroyed before the new layout is loaded, so the
    // two do not exist side by side.
    slot.reset();
    slot.reset(Gui::GuiManager::loadLayout(width, screenHeight, kBookScene, *layout, name));

    const Vector3& origin = (kind.fillIndex & 1) ? gSettings.rightPageTopLeft : gSettings.leftPageTopLeft;
    // The step is added for every record but the page's first. With an origin of 50, an offset of
    // 210 and a step of 10, a second record starts at 270.
    const int32_t y = int32_t(origin.y) + kind.pageOffset + (k > 0 ? step : 0);
    slot->getRootWidget().setPosition(int32_t(origin.x), y);
    slot->update(0.0);

    // Counted in before arranging and measuring, because both walk the page's first count records
    // and would otherwise miss the new one.
    page.count = k + 1;
    ArrangeRecordElements(page);
    // The measure covers the whole page, not just the new record. If pageBottom() gives 200 and
    // the step is 10, the offset goes from 0 to 210.
    kind.pageOffset += pageBottom(page) + step;
    // An offset equal to the height already counts as full. The first record stays however tall it
    // is; without that exception, one taller than a page would be turned away from page after page
    // until the table ran out.
    if (kind.pageOffset < height || page.count == 1)
        return true;
    // The record is taken back: the lower count keeps it from being drawn, its widgets are
    // removed, and the next page starts at offset 0.
    page.count = k;
    slot->removeAllWidgets(true);
    ++kind.fillIndex;
    kind.pageOffset = 0;
    return false;
}

// What a record's arrival changes besides its page.
void completeAdd(TRecordKind& kind, const std::string& name, bool silent, bool placed)
{
    gConversion.Clear();
    kind.names.push_back(name);
    if (!kind.tutorial) {
        // A hint and a story record are the same thing when their paths are equal, so a hint whose
        // record has been collected is no longer offered. Unlike SetHintDisabled(), this leaves
        // the game parameters alone.
        for (TJournalHint& hint : gHints)
            if (hint.guiPath == name)
                emptySlot(hint);
        gUsedHints.push_back(name);
    }
    // A record that found no page is listed and can be saved, but the player is not told of it, as
    // there is nothing new to see.
    if (silent || !placed)
        return;
    gNewContent = true;
    THudView::SetJournalButtonChecked(true);
    if (!kind.tutorial)
        TSoundPlayer::PlaySfx("SFX/sfx_add_thing", false);
}

void add(TRecordKind& kind, const char* rawName, bool silent)
{
    const std::string name = rawName ? rawName : "";
    const char* caller = kind.tutorial ? "TJournalView::AddTutorialRecord()" : "TJournalView::AddRecord()";
    // Tested before anything else, so adding a name again has no effect, even if it was only
    // listed the first time.
    if (kind.listed(name))
        return;
    if (!gIsEngineRunning) {
        LOG_MESSAGE(3, "%s add record when engine is dead: \"%s\"", caller, name.c_str());
        kind.names.push_back(name);
        return;
    }
    // Each turn either ends the loop or moves fillIndex on by one, here or in placeOnPage(), so
    // the loop ends at the latest when the page table does.
    for (;;) {
        if (kind.fillIndex >= int32_t(kind.pages.size())) {
            // The page table is full: the record is kept for the save, but
            // there is no page left to draw it on.
            LOG_MESSAGE(3, "%s no page left for record \"%s\"", caller, name.c_str());
            completeAdd(kind, name, silent, false);
            return;
        }
        // Five records close a page even when there is height left; placeOnPage() would otherwise
        // index past the slots.
        if (kind.pages[size_t(kind.fillIndex)].count >= TJournalPage::kMaxRecords) {
            ++kind.fillIndex;
            kind.pageOffset = 0;
            continue;
        }
        // Runs for every attempt, so a record turned away from one page is read again for the
        // next. On failure the name stays unlisted and a later call can try it again.
        if (!Convert(name.c_str())) {
            gConversion.Clear();
            return;
        }
        if (placeOnPage(kind, name))
            break;
    }
    completeAdd(kind, name, silent, true);
}

void renderPage(const TRecordKind& kind, int32_t index)
{
    // The right half of a spread can lie outside the table: with 5 tutorial pages, spread 4 asks
    // for pages 4 and 5, and 5 is skipped here.
    if (index < 0 || index >= int32_t(kind.pages.size()))
        return;
    const TJournalPage& page = kind.pages[size_t(index)];
    for (int32_t i = 0; i < page.count; ++i)
        if (Gui::GuiManager* record = page.records[size_t(i)].get())
            record->render();
}

void open(bool tutorialTab)
{
    gShown = true;
    gNewContent = false;
    // Set before activeKind() is called below, which chooses by this flag.
    gTutorialTab = tutorialTab;
    // A release stored while the book was last open must not act again.
    gInputKind = TPointerEvent::kMove;
    THudView::SetJournalButtonChecked(false);
    setTutorialTabChecked(tutorialTab);
    TRecordKind& kind = activeKind();
    // The spread is named by its left page, so filling page 5 opens spread 4 and filling page 4
    // opens spread 4 as well.
    kind.currentSpread = evenFloor(kind.fillIndex);
}

// The book's button `id` runs `function` when it takes a click, which the
// log tells.
template <class F>
void onClick(const char* id, F function)
{
    // The id is captured as a pointer, not as text, so it must outlive the book; the constants at
    // the top do. The book must exist when this is called.
    const auto logged = [id, function] {
        LOG_MESSAGE(3, "TJournalView: button \"%s\" clicked", id);
        function();
    };
    gBook->attachWidgetCallback(Gui::WidgetId(id), new Gui::WidgetClickReaction<decltype(logged)>(logged), true);
}

}  // namespace

void InitializeSystem() {}

void ShutdownSystem() {}

void Initialize()
{
    gScene.reset();
    gBook.reset();
    // Without a window there is no scene and no book, but the hint slots, script and settings are
    // still set up, so records and hints can be handled.
    if (gRenderWnd) {
        gScene = std::make_unique<Scene2d>(*gRenderWnd, kBookScene, true);
        gBook.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kBookScene, kBookLayout));
        onClick(kExitButton, [] { OnClickExit(); });
        onClick(kNextButton, [] { OnClickNextPage(); });
        onClick(kPrevButton, [] { OnClickPrevPage(); });
        onClick(kTutorialTab, [] { OnClickTutorialTab(); });
        // The page buttons follow the spread every frame; the tab is set
        // again on a reload of the book's layout.
        const auto reloaded = [] { setTutorialTabChecked(gTutorialTab); };
        gBook->attachCallback(new Gui::GuiReloadedReaction<decltype(reloaded)>(reloaded), true);
    }
    for (TJournalHint& hint : gHints)
        emptySlot(hint);
    gRecords.fillIndex = 0;
    gRecords.currentSpread = 0;
    gShown = false;
    gScript.reset();
    if (LuaFsmMan* scripts = LuaFsmMan::instance()) {
        if (LuaFsm* fsm = scripts->loadResource(kScript)) {
            gScript.reset(fsm->createInst());
            gScript->setState("journal");
        }
    }
    TJournalXmlParser::InitFromXML();
    gNewContent = false;
}

void Shutdown()
{
    // The record layouts and the book go first, ahead of the scene they were loaded for. The page
    // tables themselves remain, so Initialize() can be called again.
    gRecords.clear();
    gTutorials.clear();
    gUsedHints.clear();
    gConversion.Clear();
    gBook.reset();
    gScript.reset();
    // The scene listens to the window: it goes before the window does.
    gScene.reset();
    gShown = false;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

bool Update(double seconds)
{
    if (!gShown) {
        const TJournalPage& second = gRecords.pages[1];
        // True when the second page holds exactly one record, which is the moment the first page
        // has been closed. The parameter is written before the tutorial is shown, so later closed
        // frames do not show it again.
        if (gRecords.fillIndex == 1 && second.count == 1 &&
            std::string(TGameParameters::GetParameter("journal_tutorial_shown")) != "yes") {
            TGameParameters::SetParameter("journal_tutorial_shown", "yes");
            TTutorialView::ShowTutorial("journal");
        }
        return false;
    }
    if (gBook) {
        gBook->update(seconds);
        gBook->onMouseEvent(gInputKind, gInputX, gInputY, 0);
    }
    // The click may have closed the book or changed the tab.
    const TRecordKind& kind = activeKind();
    enableButton(kPrevButton, kind.currentSpread != 0);
    // Pages up to currentSpread + 1 are already in view. With fillIndex 1 and spread 0 the test is
    // 0 < 0 and the button is off; with fillIndex 2 it is 0 < 1 and the button is on.
    enableButton(kNextButton, kind.currentSpread < kind.fillIndex - 1);
    return true;
}

void Render()
{
    if (!gShown)
        return;
    // Only depth is cleared, so the picture drawn earlier stays in the colour buffer while its
    // depth no longer hides the book.
    if (RenderSystem* renderer = RenderSystem::instance())
        renderer->clear(kClearDepth, 0, 0.0f);
    if (gScene)
        gScene->render();
    if (gBook)
        gBook->render();
    // Drawn after the book so that the records lie on top of its pages.
    const TRecordKind& kind = activeKind();
    renderPage(kind, kind.currentSpread);
    renderPage(kind, kind.currentSpread + 1);
}

bool IsShown()
{
    return gShown;
}

void Show()
{
    gHintClicked = false;
    open(false);
}

void ShowTutorialPage()
{
    open(true);
}

void SendCheckHints()
{
    if (gScript)
        gScript->executeEvent("onCheckHints", LuaEventArgs::quote("").c_str());
}

void SetHintClicked()
{
    gHintClicked = true;
}

bool WasHintClicked()
{
    return gHintClicked;
}

void OnClickExit()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    gNewContent = false;
    gShown = false;
    // Writing "no" ends the "none" state this tests for, so closing the book again does not repeat
    // the reactive text.
    if (std::string(TGameParameters::GetParameter("journal_tutorial_first_time_view")) == "none" &&
        TSystemSettings::GetCurrentEpisode() == 1) {
        TGameParameters::SetParameter("journal_tutorial_first_time_view", "no");
        TReactiveText::Show("reactive_text/vr_street_1/enter", "reactive_corvel",
                            "Episode01/VoiceOvers/ep1_vr_street_1/corvel_what_happened_here", "epi1_announce", 3.0, 0);
    }
}

void OnClickNextPage()
{
    TSoundPlayer::PlaySfx("SFX/sfx_journal_page_turn", false);
    TRecordKind& kind = activeKind();
    kind.currentSpread += 2;
    // Turning past the filled pages falls back to the last spread: from spread 2 with fillIndex 3,
    // 4 is too far and becomes 2 again.
    if (kind.currentSpread > kind.fillIndex)
        kind.currentSpread = evenFloor(kind.fillIndex);
}

void OnClickPrevPage()
{
    TSoundPlayer::PlaySfx("SFX/sfx_journal_page_turn", false);
    TRecordKind& kind = activeKind();
    kind.currentSpread = std::max(0, kind.currentSpread - 2);
}

void OnClickTutorialTab()
{
    TSoundPlayer::PlaySfx("SFX/sfx_journal_switch_button", false);
    // The spreads are left alone. Each kind keeps its own, so switching back shows the pages that
    // were open before.
    gTutorialTab = !gTutorialTab;
}

void AddRecord(const char* name, bool silent)
{
    add(gRecords, name, silent);
}

void AddTutorialRecord(const char* name, bool silent)
{
    add(gTutorials, name, silent);
}

bool Convert(const char* path)
{
    gConversion.Clear();
    const XmlFileReader::Result result =
        XmlFileReader::read(XML_FILE_READER_CALLER, "TJournalView", path, [](const TiXmlDocument& document) {
            // The document passed in is const, so the fonts are resolved in a copy, which stays in
            // gConversion for placeOnPage() to load from.
            gConversion = document;
            TiXmlElement* gui = TiXmlExt::getFirstChildChecked(&gConversion, "gui");
            // Covers direct children of "gui" only; a label nested deeper keeps its attributes as
            // written.
            for (TiXmlElement* child = gui->FirstChildElement(); child; child = child->NextSiblingElement())
                if (child->ValueStr() == "label")
                    resolveLabelFont(*child);
        });
    return result == XmlFileReader::Result::Read;
}

void ArrangeRecordElements(TJournalPage& page)
{
    for (int32_t i = 0; i < page.count; ++i) {
        Gui::GuiManager* record = page.records[size_t(i)].get();
        if (!record)
            continue;
        record->update(0.0);
        Gui::Widget& root = record->getRootWidget();
        // Goes from the first child down, so each widget sees the final position of the one before
        // it. With a step of 5, a label at 0 and 20 high puts the next widget at 25; if that is a
        // label 30 high, the third goes to 60. The first child, images, and widgets after anything
        // but a label keep their place.
        for (size_t c = 1; c < root.getNumChildren(); ++c) {
            const Gui::Widget* previous = root.getChild(c - 1);
            Gui::Widget* child = root.getChild(c);
            if (dynamic_cast<const Gui::Label*>(previous) && !dynamic_cast<Gui::Image*>(child))
                child->setY(previous->getY() + previous->getHeight() + gSettings.stepBetweenRecordElements);
        }
    }
}

void SetHintEnabled(const char* key, const char* guiPath, int32_t order)
{
    const std::string path = guiPath ? guiPath : "";
    if (IsHintUsed(path.c_str()))
        return;
    const std::string title = localizedTitle(key ? key : "");
    for (TJournalHint& hint : gHints) {
        // Titles are compared after localization, so two different keys with the same visible text
        // compete for one slot.
        if (hint.guiPath.empty() || localizedTitle(hint.key) != title)
            continue;
        // A lower order takes the slot over in place: against a listed 3, an offer of 2 replaces
        // it and another 3 is dropped. Either way the search ends here, so the title does not get
        // a second slot.
        if (hint.order > order) {
            hint.key = key ? key : "";
            hint.guiPath = path;
            hint.order = order;
        }
        return;
    }
    // The same page may already be on offer under another title; it is not listed twice.
    for (const TJournalHint& hint : gHints)
        if (hint.guiPath == path)
            return;
    for (TJournalHint& hint : gHints) {
        if (hint.guiPath.empty()) {
            hint.key = key ? key : "";
            hint.guiPath = path;
            hint.order = order;
            return;
        }
    }
}

void SetHintDisabled(const char* guiPath)
{
    const std::string path = guiPath ? guiPath : "";
    for (TJournalHint& hint : gHints)
        if (hint.guiPath == path)
            emptySlot(hint);
    // Done whether or not the hint was on offer, so a hint withdrawn early is refused by
    // SetHintEnabled() later.
    gUsedHints.push_back(path);
    if (const char* parameter = TJournalHintParameters::Find(path.c_str()))
        TGameParameters::SetParameter(parameter, "off");
}

std::string GetHintKey(int32_t i)
{
    return i >= 0 && i < kHintSlots ? gHints[size_t(i)].key : std::string();
}

std::string GetHintPath(int32_t i)
{
    return i >= 0 && i < kHintSlots ? gHints[size_t(i)].guiPath : std::string();
}

bool AreHintsEmpty()
{
    return std::all_of(gHints.begin(), gHints.end(), [](const TJournalHint& hint) { return hint.key.empty(); });
}

bool IsHintUsed(const char* guiPath)
{
    const std::string path = guiPath ? guiPath : "";
    return std::find(gUsedHints.begin(), gUsedHints.end(), path) != gUsedHints.end();
}

bool HasNewContent()
{
    // The mark is hidden, not cleared: once a second record is placed, it shows again unless the
    // book has been opened or closed since.
    if (gRecords.fillIndex == 0 && gRecords.pages[0].count == 1)
        return false;
    return gNewContent;
}

void Save()
{
    // Goes by the names, not the pages, so records that were only listed are saved too, in their
    // order of arrival.
    for (const std::string& name : gRecords.names)
        TSaveLoadView::SaveJournalRecord(name.c_str());
    SaveTutorialRecords();
}

void SaveTutorialRecords()
{
    for (const std::string& name : gTutorials.names)
        TSaveLoadView::SaveTutorialRecord(name.c_str());
}

const std::vector<std::string>& GetRecords()
{
    return gRecords.names;
}

const std::vector<std::string>& GetTutorialRecords()
{
    return gTutorials.names;
}

const TJournalPage* GetRecordPage(int32_t page)
{
    return page >= 0 && page < kRecordPages ? &gRecords.pages[size_t(page)] : nullptr;
}

const TJournalPage* GetTutorialPage(int32_t page)
{
    return page >= 0 && page < kTutorialPages ? &gTutorials.pages[size_t(page)] : nullptr;
}

int32_t GetRecordFillIndex()
{
    // Equals kRecordPages when the last page has been closed, so it is not necessarily a page
    // GetRecordPage() will return.
    return gRecords.fillIndex;
}

int32_t GetTutorialFillIndex()
{
    return gTutorials.fillIndex;
}

int32_t GetCurrentSpread(bool tutorial)
{
    // Answers for the kind asked about, whichever tab is in view.
    return tutorial ? gTutorials.currentSpread : gRecords.currentSpread;
}

bool IsTutorialTab()
{
    return gTutorialTab;
}

const TiXmlDocument& GetConversionDocument()
{
    return gConversion;
}

TJournalSettings& GetSettings()
{
    // Handed out writable, so changes made through it apply to records placed or arranged
    // afterwards; those already on a page are not moved by the change itself.
    return gSettings;
}

int32_t GetHintListLeftBottomX()
{
    return gSettings.hintListLeftBottomX;
}

int32_t GetHintListLeftBottomY()
{
    return gSettings.hintListLeftBottomY;
}

int32_t GetHintListStep()
{
    return gSettings.hintListStep;
}

}  // namespace TJournalView
