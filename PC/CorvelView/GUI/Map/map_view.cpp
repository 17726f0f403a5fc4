/*
 * Runs the map screen from a main page with region headers, a close page and a table of region
 * pages, all kept in module-level state. The current region's name selects which region page is
 * updated and drawn; button reactions change that name, hide the map or pass the click to one of
 * two Lua state machines. Opening a region or location records its name in a fixed list, which
 * serves saving and also the restoring of a page after its layout is reloaded. Initialize empties
 * these lists, so opened names have to be added after it.
 */
#include "CorvelView/GUI/Map/map_view.h"

#include <physfs.h>

#include <cstring>
#include <memory>
#include <string>

#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/game_globals.h"
#include "bounded_text/bounded_text.h"
#include "engine/gui/check_box.h"
#include "engine/gui/group.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace {

// Also the prefix of region pages: "brindle" is loaded from "GUI/Mini-Map/brindle.gui".
const char* const kFolder = "GUI/Mini-Map/";
const char* const kMainLayout = "GUI/Mini-Map/map.gui";
const char* const kCloseLayout = "GUI/Mini-Map/map_button_close.gui";
const char* const kPageScene = "scene_map";
const char* const kHeadersScript = "GUI/Mini-Map/headersScript";
const char* const kRegionsScript = "GUI/Mini-Map/regionsScript";
const char* const kClickSound = "SFX/sfx_button_click";

// The regions the code knows, with the button of every region page that
// switches to them.
struct KnownRegion {
    const char* name;
    const char* button;
    void (*reaction)();
};
// Region name and button id are separate keys: the first is compared with the opened regions, the
// second with widget ids. That is why "saltmarsh" stands beside "to_saltmarshe".
const KnownRegion kKnownRegions[] = {
    {"old_marrow", "to_old_marrow", &TMapView::OnClickToOldMarrow},
    {"brindle", "to_brindle", &TMapView::OnClickToBrindle},
    {"saltmarsh", "to_saltmarshe", &TMapView::OnClickToSaltmarshe},
};

using Name = char[TMapView::kNameSlot];

// A slot is free when the name is empty and the page is null. The name is filled in only after the
// page has loaded, so a named slot has a page.
struct RegionSlot {
    std::string name;
    std::unique_ptr<Gui::GuiManager> gui;
};

bool gIsVisible = false;
// Whether the render's start and end lines were logged since the map last
// showed: logged every frame they would repeat the same state.
bool gRenderLogged = false;
// The last input given to SetInput; Update passes it on again each frame until it is replaced.
int32_t gInputKind = 0;
int32_t gInputX = 0;
int32_t gInputY = 0;
// Only the first gRegionsCount entries count; emptying the list resets the number and leaves the
// old text in place.
Name gRegions[TMapView::kMaxRegions];
int32_t gRegionsCount = 0;
Name gLocations[TMapView::kMaxLocations];
int32_t gLocationsCount = 0;
// May name a region that has no page, in which case no region page is updated or drawn.
std::string gCurrentRegion;
std::unique_ptr<Gui::GuiManager> gMain;
std::unique_ptr<Gui::GuiManager> gClose;
RegionSlot gSlots[TMapView::kRegionPages];
std::unique_ptr<LuaFsmInst> gHeaders;
std::unique_ptr<LuaFsmInst> gRegionsMachine;

std::string text(const char* name)
{
    return name ? name : "";
}

// Compares whole names, and upper and lower case differ.
bool listed(const Name* names, int32_t count, const std::string& name)
{
    for (int32_t i = 0; i < count; ++i)
        if (name == names[i])
            return true;
    return false;
}

// Appends the name to a list of fixed slots; a name that does not fit a slot
// or a full list is refused with a log line.
bool append(Name* names, int32_t& count, int32_t capacity, const std::string& name, const char* what)
{
    // The slot also holds the terminating zero, so the longest name accepted has kNameSlot - 1
    // characters. Refusing a longer one keeps a cut name out of the list, where later lookups
    // would not match it.
    if (name.size() >= size_t(TMapView::kNameSlot)) {
        LOG_MESSAGE(3, "TMapView: %s name \"%s\" is longer than %i characters, refused", what, name.c_str(),
                    TMapView::kNameSlot - 1);
        return false;
    }
    if (count >= capacity) {
        LOG_MESSAGE(3, "TMapView: no room for %s \"%s\" (%i opened), refused", what, name.c_str(), capacity);
        return false;
    }
    copyTextBounded(names[count], name.c_str(), "TMapView");
    ++count;
    return true;
}

// A GUI of a layout in the resources; null when there is no window or no
// such layout.
std::unique_ptr<Gui::GuiManager> loadPage(const std::string& path, const char* sceneName)
{
    // The existence test uses the lower-cased path, while the loader gets the path as it was
    // given.
    if (!gRenderWnd || !PhysFsExt::exists(PhysFsExt::lowerCasePath(path.c_str()).c_str()))
        return nullptr;
    return std::unique_ptr<Gui::GuiManager>(Gui::GuiManager::loadLayout(*gRenderWnd, sceneName, path));
}

std::unique_ptr<LuaFsmInst> createScript(const char* name)
{
    LuaFsmMan* scripts = LuaFsmMan::existing();
    // A missing manager or script gives null, which sendEvent accepts, so the map works on without
    // its scripts.
    LuaFsm* fsm = scripts ? scripts->loadResource(name) : nullptr;
    if (!fsm)
        return nullptr;
    std::unique_ptr<LuaFsmInst> instance(fsm->createInst());
    instance->setState("default");
    return instance;
}

Gui::Widget* find(Gui::GuiManager& gui, const std::string& id)
{
    return gui.getRootWidget().findChild(Gui::WidgetId(id), true);
}

Gui::CheckBox* findCheckBox(Gui::GuiManager& gui, const std::string& id)
{
    // Null both for a missing widget and for one that is not a check box, so callers need a single
    // test.
    return dynamic_cast<Gui::CheckBox*>(find(gui, id));
}

template <class F>
void onClick(Gui::GuiManager& gui, const std::string& id, F function)
{
    gui.attachWidgetCallback(Gui::WidgetId(id), new Gui::WidgetClickReaction<F>(function), true);
}

template <class F>
void forEachPage(F function)
{
    for (RegionSlot& slot : gSlots)
        if (slot.gui)
            function(*slot.gui);
}

// Every group directly under the root of the GUI.
template <class F>
void forEachTopGroup(Gui::GuiManager& gui, F function)
{
    Gui::Widget& root = gui.getRootWidget();
    for (size_t i = 0; i < root.getNumChildren(); ++i)
        if (auto* group = dynamic_cast<Gui::Group*>(root.getChild(i)))
            function(*group);
}

void playClick()
{
    TSoundPlayer::PlaySfx(kClickSound, false);
}

void sendEvent(LuaFsmInst* machine, const std::string& name, const char* event)
{
    if (!machine)
        return;
    // The state named after the region or location is entered first, so that the event meets that
    // state's handler. For "brindle" the machine goes to state "brindle" and then gets the event
    // with the quoted name as its argument.
    machine->setState(name.c_str());
    machine->executeEvent(event, LuaEventArgs::quote(name).c_str());
}

void uncheck(Gui::GuiManager& gui, const std::string& id)
{
    if (Gui::CheckBox* box = findCheckBox(gui, id))
        box->setChecked(false);
}

// The region switch buttons of every page follow the opened regions.
void wireRegionButtons()
{
    // Goes over all loaded pages, because a new region concerns the older pages and its own page
    // needs the buttons of regions opened earlier. With old_marrow and brindle opened, both pages
    // show those two buttons and hide "to_saltmarshe".
    for (const KnownRegion& region : kKnownRegions) {
        const bool opened = TMapView::IsRegionOpened(region.name);
        forEachPage([&](Gui::GuiManager& gui) {
            Gui::Widget* button = find(gui, region.button);
            if (opened) {
                onClick(gui, region.button, region.reaction);
                if (button)
                    button->setVisible(true);
            } else if (button) {
                button->setVisible(false);
            }
        });
    }
}

void wireLocation(Gui::GuiManager& gui, const std::string& name)
{
    // The name is captured by value, since the click comes after the reference passed in has
    // ended. Location "mill" would answer to the button "mill_button" and show the group "mill".
    onClick(gui, name + "_button", [name] { TMapView::OnLocationClick(name.c_str()); });
    if (Gui::Widget* group = find(gui, name))
        group->setVisible(true);
}

// A region page as its reload left it: its regions hidden until a header
// shows one, the switch buttons of the opened regions and the opened
// locations shown.
void restoreRegionPage(Gui::GuiManager& gui)
{
    // Hiding comes first, so that an opened location which is itself a top group is shown again by
    // the last loop. This function sets visibility and attaches no click reactions.
    forEachTopGroup(gui, [](Gui::Group& group) { group.setVisible(false); });
    for (const KnownRegion& region : kKnownRegions)
        if (Gui::Widget* button = find(gui, region.button))
            button->setVisible(TMapView::IsRegionOpened(region.name));
    // Locations of other regions are looked up as well; they are not found on this page and are
    // passed over.
    for (int32_t i = 0; i < gLocationsCount; ++i)
        if (Gui::Widget* group = find(gui, gLocations[i]))
            group->setVisible(true);
}

void hideHeaders()
{
    // Tests gMain itself, as it runs both from Initialize and as the main page's reload callback.
    Gui::Widget* headers = gMain ? find(*gMain, "headers") : nullptr;
    if (headers)
        for (size_t i = 0; i < headers->getNumChildren(); ++i)
            if (auto* group = dynamic_cast<Gui::Group*>(headers->getChild(i)))
                group->setVisible(false);
}

}  // namespace

namespace TMapView {

void Initialize()
{
    gRegionsCount = 0;
    gLocationsCount = 0;
    gMain = loadPage(kMainLayout, kPageScene);
    // A missing main page does not end the setup: the close page and the scripts are still
    // created, and only the header wiring below is skipped.
    if (!gMain)
        LOG_MESSAGE(3, "TMapView ERROR! main manager is NULL");
    else
        gMain->attachCallback(new Gui::GuiReloadedReaction<void (*)()>(&hideHeaders), true);
    gClose = loadPage(kCloseLayout, kPageScene);
    if (gClose)
        onClick(*gClose, "exit_map", [] { OnClickClose(); });
    else
        LOG_MESSAGE(3, "TMapView ERROR! close manager is NULL");
    gHeaders = createScript(kHeadersScript);
    gRegionsMachine = createScript(kRegionsScript);
    if (!gMain)
        return;
    Gui::Widget* headers = find(*gMain, "headers");
    if (!headers)
        return;
    hideHeaders();
    for (size_t i = 0; i < headers->getNumChildren(); ++i) {
        auto* group = dynamic_cast<Gui::Group*>(headers->getChild(i));
        if (!group)
            continue;
        // A group without an id has no name to build a button id from, so it gets no reaction.
        if (!group->getId())
            continue;
        // A header group named "brindle" is tied to the widget "brindle_button", whose click calls
        // OnHeaderClick with "brindle". The lambda keeps its own copy of the name, as this
        // variable ends with the loop pass.
        const std::string region = group->getId()->getGroupName();
        onClick(*gMain, region + "_button", [region] { OnHeaderClick(region.c_str()); });
    }
}

void Shutdown()
{
    gRegionsCount = 0;
    gLocationsCount = 0;
    gMain.reset();
    gClose.reset();
    // Both parts of a slot are emptied, since OpenNewRegion takes a slot only when the name and
    // the page are both gone.
    for (RegionSlot& slot : gSlots) {
        slot.name.clear();
        slot.gui.reset();
    }
    gHeaders.reset();
    gRegionsMachine.reset();
}

void Show()
{
    LOG_MESSAGE(3, "MAP: Show before gIsVisible true");
    gIsVisible = true;
    // Lets the next drawn frame log its lines once more.
    gRenderLogged = false;
    LOG_MESSAGE(3, "MAP: Show after gIsVisible true");
}

bool IsShown()
{
    return gIsVisible;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

bool Update(double seconds)
{
    // A hidden map takes neither time nor mouse input.
    if (!gIsVisible)
        return false;
    auto step = [seconds](Gui::GuiManager& gui) {
        gui.update(seconds);
        gui.onMouseEvent(gInputKind, gInputX, gInputY, 0);
    };
    if (gMain)
        step(*gMain);
    // A reaction may close the map or change the current region: the pages
    // that follow still get this frame's step, as in one pass.
    if (gClose)
        step(*gClose);
    // The current region is read after the main and close pages had their step, so a header click
    // selects the region page that gets this same frame's input.
    for (RegionSlot& slot : gSlots)
        if (slot.gui && !slot.name.empty() && slot.name == gCurrentRegion)
            step(*slot.gui);
    // True even when a reaction has just hidden the map; the next call is the first to answer
    // false.
    return true;
}

void Render()
{
    if (!gIsVisible)
        return;
    // The pairs of lines come with the first frame after the map shows.
    const bool logging = !gRenderLogged;
    gRenderLogged = true;
    if (gMain) {
        if (logging)
            LOG_MESSAGE(3, "TMapView::Render() main render start");
        gMain->render();
        if (logging)
            LOG_MESSAGE(3, "TMapView::Render() main render end");
    }
    // Drawn between the other two: over the main page and under the close button's page.
    for (RegionSlot& slot : gSlots)
        if (slot.gui && !slot.name.empty() && slot.name == gCurrentRegion) {
            if (logging)
                LOG_MESSAGE(3, "TMapView::Render() region render start");
            slot.gui->render();
            if (logging)
                LOG_MESSAGE(3, "TMapView::Render() region render end");
        }
    if (gClose) {
        if (logging)
            LOG_MESSAGE(3, "TMapView::Render() close render start");
        gClose->render();
        if (logging)
            LOG_MESSAGE(3, "TMapView::Render() close render end");
    }
}

void OpenNewRegion(const char* region)
{
    const std::string name = text(region);
    // An opened name is not added again, so the list holds no duplicates and Save writes each
    // region once.
    if (IsRegionOpened(name.c_str()))
        return;
    if (!append(gRegions, gRegionsCount, kMaxRegions, name, "region"))
        return;
    LOG_MESSAGE(3, "TMapView::OpenNewRegion   listSize = %i", gRegionsCount);
    // The name is already listed here, so it is saved and counts as opened although no page is
    // loaded.
    if (!gIsEngineRunning) {
        LOG_MESSAGE(3, "TMapView::OpenNewRegion() when engine is dead! Region name: \"%s\"", name.c_str());
        return;
    }
    RegionSlot* free = nullptr;
    for (RegionSlot& slot : gSlots)
        if (!slot.gui && slot.name.empty()) {
            free = &slot;
            break;
        }
    // With the page table full, the region remains opened and is saved, but has no page to show.
    if (!free)
        return;
    free->gui = loadPage(kFolder + name + ".gui", "");
    if (!free->gui) {
        // The slot stays free for a region whose page loads.
        LOG_MESSAGE(3, "TMapView ERROR! region manager is NULL");
        return;
    }
    forEachTopGroup(*free->gui, [](Gui::Group& group) { group.setVisible(false); });
    // The callback holds the page's own address instead of the slot, and it is attached to that
    // same page.
    Gui::GuiManager* page = free->gui.get();
    const auto reloaded = [page] { restoreRegionPage(*page); };
    page->attachCallback(new Gui::GuiReloadedReaction<decltype(reloaded)>(reloaded), true);
    free->name = name;
    // Runs after the region was listed and its page stored, so the new page is wired along with
    // the others.
    wireRegionButtons();
}

void OpenNewLocation(const char* location)
{
    const std::string name = text(location);
    if (IsLocationOpened(name.c_str()))
        return;
    if (!append(gLocations, gLocationsCount, kMaxLocations, name, "location"))
        return;
    LOG_MESSAGE(3, "TMapView::OpenNewLocation   listSize = %i", gLocationsCount);
    if (!gIsEngineRunning) {
        LOG_MESSAGE(3, "TMapView::OpenNewLocation() when engine is dead! Location name: \"%s\"", name.c_str());
        return;
    }
    // Reaches the pages loaded by now, so a region has to be opened before its locations for their
    // buttons to react.
    forEachPage([&](Gui::GuiManager& gui) { wireLocation(gui, name); });
}

void SetCurrentRegion(const char* region)
{
    // Not checked against the opened regions; null becomes an empty name, which matches no slot.
    gCurrentRegion = text(region);
}

const char* GetCurrentRegion()
{
    // The pointer holds until the current region next changes; a caller that needs the name longer
    // has to copy it.
    return gCurrentRegion.c_str();
}

void SetActiveRegion(const char* region)
{
    if (!gMain)
        return;
    if (Gui::CheckBox* box = findCheckBox(*gMain, text(region) + "_button"))
        box->setChecked(true);
}

void SetActiveLocation(const char* location)
{
    const std::string id = text(location) + "_button";
    // The caller need not know which region a location belongs to: pages without that check box
    // are passed over.
    forEachPage([&](Gui::GuiManager& gui) {
        if (Gui::CheckBox* box = findCheckBox(gui, id))
            box->setChecked(true);
    });
}

void UncheckAllLocations()
{
    forEachPage([](Gui::GuiManager& gui) {
        forEachTopGroup(gui, [](Gui::Group& group) {
            // Looks at direct children of the top groups; a check box nested deeper keeps its
            // state.
            for (size_t i = 0; i < group.getNumChildren(); ++i)
                if (auto* box = dynamic_cast<Gui::CheckBox*>(group.getChild(i))) {
                    box->setChecked(false);
                    LOG_MESSAGE(3, "Location unchecked!");
                }
        });
    });
}

bool IsRegionOpened(const char* region)
{
    return listed(gRegions, gRegionsCount, text(region));
}

bool IsLocationOpened(const char* location)
{
    return listed(gLocations, gLocationsCount, text(location));
}

int32_t GetRegionsCount()
{
    return gRegionsCount;
}

int32_t GetLocationsCount()
{
    return gLocationsCount;
}

void Save()
{
    SaveRegions();
    SaveLocations();
    SaveCurrentRegion();
}

void SaveRegions()
{
    LOG_MESSAGE(3, "TMapView::SaveRegions   listSize = %i", gRegionsCount);
    for (int32_t i = 0; i < gRegionsCount; ++i)
        TSaveLoadView::SaveRegion(gRegions[i]);
}

void SaveLocations()
{
    LOG_MESSAGE(3, "TMapView::SaveLocations   listSize = %i", gLocationsCount);
    for (int32_t i = 0; i < gLocationsCount; ++i)
        TSaveLoadView::SaveLocation(gLocations[i]);
}

void SaveCurrentRegion()
{
    TSaveLoadView::SaveCurrentRegion(gCurrentRegion.c_str());
}

void OnClickClose()
{
    playClick();
    // Only hides the map: pages, lists and the current region stay for the next Show.
    gIsVisible = false;
}

void OnClickToOldMarrow()
{
    playClick();
    // Must equal the name the page was opened under, since Update and Render find the page by
    // comparing the two.
    gCurrentRegion = "old_marrow";
}

void OnClickToBrindle()
{
    playClick();
    gCurrentRegion = "brindle";
}

void OnClickToSaltmarshe()
{
    playClick();
    gCurrentRegion = "saltmarsh";
}

void OnHeaderClick(const char* region)
{
    const std::string name = text(region);
    gCurrentRegion = name;
    // The click has checked the box, and clearing it here keeps the header from staying marked.
    // The region is set before the event, so the script's handler already finds the new one.
    if (gMain)
        uncheck(*gMain, name + "_button");
    sendEvent(gHeaders.get(), name, "onHeaderClick");
}

void OnLocationClick(const char* location)
{
    const std::string name = text(location);
    playClick();
    // The location's page is not known here, so its button is cleared wherever it is found.
    forEachPage([&](Gui::GuiManager& gui) { uncheck(gui, name + "_button"); });
    sendEvent(gRegionsMachine.get(), name, "onLocationClick");
    // Comes after the script's event, so the map ends up hidden whatever the handler did to its
    // visibility.
    gIsVisible = false;
}

}  // namespace TMapView
