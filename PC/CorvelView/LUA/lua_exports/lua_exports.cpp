/*
 * Makes game operations callable from Lua scripts as global functions. An export takes its
 * arguments from the Lua stack through the small helpers at the top, logs an error and returns no
 * value when a required one has the wrong kind, and otherwise passes them to the view or model
 * module that does the work. The number an export returns tells Lua how many results it has
 * pushed. The table near the end pairs the exports with their script names, and registerAll opens
 * two Lua libraries and then installs that table in a given state.
 */
#include "CorvelView/LUA/lua_exports/lua_exports.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/corvel_model.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/interactive_object_model.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_item_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Hud/inventory_fly_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "logger/logger.h"
#include "math/random.h"

// Argument kinds: a text is a string or a number, a number a number or a
// numeric string, a flag only a boolean; a missing argument is none of them.
namespace {

// Lua counts a number as a string here, so a script may pass 5 where a name is expected and the
// export receives "5".
bool isText(lua_State* L, int index)
{
    return lua_isstring(L, index) != 0;
}

// A numeric string such as "12" passes too, and number() then converts it, so the two must be used
// as a pair.
bool isNumber(lua_State* L, int index)
{
    return lua_isnumber(L, index) != 0;
}

bool isFlag(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TBOOLEAN;
}

// The pointer belongs to Lua and holds only while the argument stays on the stack, so whoever
// keeps the text after the export returns needs a copy. A number is converted to a string in its
// stack slot by this call; isNumber still accepts it afterwards.
const char* text(lua_State* L, int index)
{
    const char* value = lua_tostring(L, index);
    return value ? value : "";
}

// Lua gives 0 for a value that is no number, so the exports ask isNumber first to tell a real 0
// from a wrong argument.
double number(lua_State* L, int index)
{
    return static_cast<double>(lua_tonumber(L, index));
}

// Lua treats everything except nil and false as true, even the number 0, which is why callers
// check isFlag before they read the value.
bool flag(lua_State* L, int index)
{
    return lua_toboolean(L, index) != 0;
}

// The integer part of a number that is finite and fits an int32_t; false
// for NaN, the infinities and numbers out of range.
bool truncatedInt(double value, int32_t& out)
{
    if (!std::isfinite(value))
        return false;
    // The fraction is removed before the range test, so 2147483647.9 still fits as 2147483647
    // while 2147483648 is refused. On a refusal the caller's variable keeps its old value.
    const double whole = std::trunc(value);
    if (whole < static_cast<double>(INT32_MIN) || whole > static_cast<double>(INT32_MAX))
        return false;
    out = static_cast<int32_t>(whole);
    return true;
}

// The returned 1 is the count of results for Lua, so an export can end with "return
// pushFlag(...)".
int pushFlag(lua_State* L, bool value)
{
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

// The object of that name (the lookup logs a miss).
TInteractiveObjectModel* findObject(const char* name)
{
    return TInteractiveObjectsModel::GetInteractiveObjectModel(name);
}

// The object's table position, or GameState::None (the lookup logs a miss).
int32_t findObjectIndex(const char* name)
{
    return TInteractiveObjectsModel::GetInteractiveObjectIndex(name);
}

// Only files a request with the game's model; the change of state itself is not made in this call.
void requestState(int32_t state)
{
    TCorvelGame::Instance().GetModel().RequestState(state, 0);
}

// The StrSub result buffer: 199 characters and the terminator.
char gStrSubBuffer[200];

}  // namespace

// Every export logs under its own name, so they are functions of this
// namespace (internal to this file).
namespace LuaExports {

// The name must be a string literal, because it is joined to the literals around it at compile
// time.
#define EXPORT_ERROR(name) LOG_MESSAGE(3, "ERROR " name "\n")

// Reactive texts, level and puzzles.

static int ShowText(lua_State* L)
{
    // The longest argument list is tested first, since a call with three texts would also satisfy
    // the shorter tests. Missing trailing texts are replaced by defaults: ShowText("hello") passes
    // "hello", "reactive", "" and "defaultState". An optional argument of the wrong kind is
    // dropped together with those after it, without an error.
    if (isText(L, 1) && isText(L, 2) && isText(L, 3))
        TReactiveText::Show(text(L, 1), "reactive", text(L, 2), text(L, 3), 0, 0);
    else if (isText(L, 1) && isText(L, 2))
        TReactiveText::Show(text(L, 1), "reactive", text(L, 2), "defaultState", 0, 0);
    else if (isText(L, 1))
        TReactiveText::Show(text(L, 1), "reactive", "", "defaultState", 0, 0);
    else
        EXPORT_ERROR("ShowText");
    return 0;
}

static int ShowDialog(lua_State* L)
{
    // The script gives the speaker-side argument first and the text to show second, while Show
    // takes them the other way round; hence text(L, 2) comes before text(L, 1) in the calls below.
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("ShowDialog");
        return 0;
    }
    if (isText(L, 3) && isText(L, 4))
        TReactiveText::Show(text(L, 2), text(L, 1), text(L, 3), text(L, 4), 0, 0);
    else if (isText(L, 3))
        TReactiveText::Show(text(L, 2), text(L, 1), text(L, 3), "defaultState", 0, 0);
    else
        TReactiveText::Show(text(L, 2), text(L, 1), "", "defaultState", 0, 0);
    return 0;
}

static int ShowCustomDialog(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2) || !isNumber(L, 3)) {
        EXPORT_ERROR("ShowCustomDialog");
        return 0;
    }
    // This number fills the parameter of Show for which ShowText and ShowDialog pass 0. It sits in
    // third place, so the optional texts move to arguments 4 and 5.
    const double seconds = number(L, 3);
    if (isText(L, 4) && isText(L, 5))
        TReactiveText::Show(text(L, 2), text(L, 1), text(L, 4), text(L, 5), seconds, 0);
    else if (isText(L, 4))
        TReactiveText::Show(text(L, 2), text(L, 1), text(L, 4), "defaultState", seconds, 0);
    else
        TReactiveText::Show(text(L, 2), text(L, 1), "", "defaultState", seconds, 0);
    return 0;
}

static int GoToLocation(lua_State* L)
{
    int32_t index = 0;
    // The index is cut toward zero, not rounded: 2.9 gives location 2, and -0.5 gives 0 and so
    // passes the range check that follows.
    if (!isNumber(L, 1) || !truncatedInt(number(L, 1), index)) {
        EXPORT_ERROR("GoToLocation");
        return 0;
    }
    // Valid indexes run from 0 to the quantity minus 1, so with 12 levels 11 is accepted and 12 is
    // logged and dropped.
    if (index < 0 || index >= TLevelsManager::GetLevelsQuantity()) {
        LOG_MESSAGE(3, "Lua: GoToLocation: %d is not a valid location index", index);
        return 0;
    }
    TLevelsManager::RequestLevel(index);
    return 0;
}

static int GoToLocationByName(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("GoToLocationByName");
        return 0;
    }
    // The name is passed on without a lookup here, unlike the index in GoToLocation, which is
    // checked first.
    TLevelsManager::RequestLevelByName(text(L, 1));
    return 0;
}

static int GoToHob(lua_State* L)
{
    // Wrong arguments are ignored without a log line, so a script call that has no effect leaves
    // no trace from this export.
    if (isText(L, 1) && isText(L, 2))
        THiddenObjectsManager::GoToHob(text(L, 1), text(L, 2));
    return 0;
}

static int ShowVStrikeHit(lua_State*)
{
    TCursorView::StartVStrikeHit();
    return 0;
}

static int ShowCorvelText(lua_State* L)
{
    // Works like ShowText with a fixed "corvel" in place of "reactive", but takes no state
    // argument: a third text is ignored and "defaultState" is passed.
    if (isText(L, 1) && isText(L, 2))
        TReactiveText::Show(text(L, 1), "corvel", text(L, 2), "defaultState", 0, 0);
    else if (isText(L, 1))
        TReactiveText::Show(text(L, 1), "corvel", "", "defaultState", 0, 0);
    else
        EXPORT_ERROR("ShowCorvelText");
    return 0;
}

static int GoToPuzzle(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("GoToPuzzle");
        return 0;
    }
    TMiniGamesManager::GoToPuzzle(text(L, 1));
    return 0;
}

static int IsHobFinished(lua_State* L)
{
    // After wrong arguments nothing is pushed, so the script reads nil, which a Lua condition
    // treats like false.
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("IsHobFinished");
        return 0;
    }
    return pushFlag(L, THiddenObjectsManager::IsHobFinished(text(L, 1), text(L, 2)));
}

static int GetCurrentLevelVisitsQuantity(lua_State* L)
{
    lua_pushnumber(L, TLevelsManager::GetLevelVisits(TLevelsManager::GetCurrentLevel()));
    return 1;
}

// Interactive objects.

static int GoToState(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("GoToState");
        return 0;
    }
    // Both texts are still needed for logging after the lookup. They stay valid because nothing
    // removes the arguments from the stack before the return.
    const char* name = text(L, 1);
    const char* state = text(L, 2);
    LOG_MESSAGE(3, "GoToState: %s %s", name, state);
    TInteractiveObjectModel* object = findObject(name);
    if (!object) {
        LOG_MESSAGE(3, "Lua: GoToState: \"%s\" is not a valid interactive object", name);
        return 0;
    }
    // Only the object's name has been checked by now; the state name goes to the object as the
    // script wrote it.
    object->SetCurrentState(state);
    return 0;
}

static int RestoreInitialPosition(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("RestoreInitialPosition");
        return 0;
    }
    TInteractiveObjectModel* object = findObject(text(L, 1));
    if (!object) {
        LOG_MESSAGE(3, "Lua: RestoreInitialPosition: \"%s\" is not a valid interactive object", text(L, 1));
        return 0;
    }
    object->RestoreInitialPosition();
    return 0;
}

static int SavePosition(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("SavePosition");
        return 0;
    }
    TInteractiveObjectModel* object = findObject(text(L, 1));
    if (!object) {
        LOG_MESSAGE(3, "Lua: SavePosition: \"%s\" is not a valid interactive object", text(L, 1));
        return 0;
    }
    // Saves the object's position on the object itself; RestorePosition is the export that asks
    // the same object to go back to it, while RestoreInitialPosition is a separate operation.
    object->SavePosition();
    return 0;
}

static int RestorePosition(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("RestorePosition");
        return 0;
    }
    TInteractiveObjectModel* object = findObject(text(L, 1));
    if (!object) {
        LOG_MESSAGE(3, "Lua: RestorePosition: \"%s\" is not a valid interactive object", text(L, 1));
        return 0;
    }
    object->RestorePosition();
    return 0;
}

static int ImportPosition(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("ImportPosition");
        return 0;
    }
    // Both objects are looked up before anything is changed, so an unknown source leaves the
    // target where it is.
    TInteractiveObjectModel* object = findObject(text(L, 1));
    if (!object) {
        LOG_MESSAGE(3, "Lua: ImportPosition: \"%s\" is not a valid interactive object", text(L, 1));
        return 0;
    }
    TInteractiveObjectModel* other = findObject(text(L, 2));
    if (!other) {
        LOG_MESSAGE(3, "Lua: ImportPosition: \"%s\" is not a valid interactive object", text(L, 2));
        return 0;
    }
    // The layer is copied along with the coordinates, so the target also takes over the source's
    // depth; SetPosition below keeps the object's own layer instead.
    object->SetPosition(other->GetX(), other->GetY(), other->GetLayer());
    return 0;
}

static int SetPosition(lua_State* L)
{
    int32_t x = 0;
    int32_t y = 0;
    // Adding 0.5 before the cut rounds positive coordinates to the nearest integer: 99.6 becomes
    // 100.1 and then 100, while 99.4 becomes 99.9 and then 99. Numbers that do not fit an int32_t,
    // infinities and NaN are refused like a wrong kind of argument.
    if (!isText(L, 1) || !isNumber(L, 2) || !isNumber(L, 3) || !truncatedInt(number(L, 2) + 0.5, x) ||
        !truncatedInt(number(L, 3) + 0.5, y)) {
        EXPORT_ERROR("SetPosition");
        return 0;
    }
    TInteractiveObjectModel* object = findObject(text(L, 1));
    if (!object) {
        LOG_MESSAGE(3, "Lua: SetPosition: \"%s\" is not a valid interactive object", text(L, 1));
        return 0;
    }
    // The current layer is passed back in because the model's setter takes all three values at
    // once.
    object->SetPosition(x, y, object->GetLayer());
    return 0;
}

static int IsInState(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("IsInState");
        return 0;
    }
    // An unknown object yields no result at all, so the script sees nil rather than false; the
    // lookup has already logged the miss.
    TInteractiveObjectModel* object = findObject(text(L, 1));
    if (!object)
        return 0;
    // The index is tested first so that the state's name is read only when the object has a
    // current state. An object without one is in no state, whatever name was asked for.
    if (object->GetCurrentStateIndex() == GameState::None)
        return pushFlag(L, false);
    return pushFlag(L, std::strcmp(object->GetCurrentStateName(), text(L, 2)) == 0);
}

static int GetState(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("GetState");
        return 0;
    }
    TInteractiveObjectModel* object = findObject(text(L, 1));
    if (!object)
        return 0;
    // Scripts can tell two cases apart: an empty string means that the object exists but has no
    // current state, and nil means that the object is unknown. Lua makes its own copy of the
    // string.
    lua_pushstring(L, object->GetCurrentStateIndex() == GameState::None ? "" : object->GetCurrentStateName());
    return 1;
}

static int SetQuillblade(lua_State* L)
{
    if (!isText(L, 1) || !isFlag(L, 2)) {
        EXPORT_ERROR("SetQuillblade");
        return 0;
    }
    // Draggability is kept by the view and addressed by table position, so this export needs the
    // object's index and not its model pointer.
    const int32_t index = findObjectIndex(text(L, 1));
    if (index != GameState::None)
        TInteractiveObjectsView::SetObjectDraggable(index, flag(L, 2));
    return 0;
}

static int SetInteractive(lua_State* L)
{
    if (!isText(L, 1) || !isFlag(L, 2)) {
        EXPORT_ERROR("SetInteractive");
        return 0;
    }
    // An unknown object changes nothing here, and the only log line about it comes from the
    // lookup.
    if (TInteractiveObjectModel* object = findObject(text(L, 1)))
        object->SetInteractive(flag(L, 2));
    return 0;
}

static int SetVisible(lua_State* L)
{
    if (!isText(L, 1) || !isFlag(L, 2)) {
        EXPORT_ERROR("SetVisible");
        return 0;
    }
    if (TInteractiveObjectModel* object = findObject(text(L, 1)))
        object->SetVisible(flag(L, 2));
    return 0;
}

static int SetMaskCursorType(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("SetMaskCursorType");
        return 0;
    }
    // The script names the cursor with a text, which is turned into a cursor kind only after the
    // object has been found.
    const int32_t index = findObjectIndex(text(L, 1));
    if (index != GameState::None)
        TInteractiveObjectsView::SetObjectMaskCursor(index, TCursorView::GetKindByName(text(L, 2)));
    return 0;
}

static int SetGroupVisibility(lua_State* L)
{
    if (!isText(L, 1) || !isFlag(L, 2)) {
        EXPORT_ERROR("SetGroupVisibility");
        return 0;
    }
    TGroupsXmlParser::SetGroupVisibility(text(L, 1), flag(L, 2));
    return 0;
}

static int DetectIntersection(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("DetectMasksIntersection");
        return 0;
    }
    // Both lookups run before either result is tested, so two wrong names produce two log entries
    // in one call. Unlike IsInState, a miss answers false and not nil.
    const int32_t first = findObjectIndex(text(L, 1));
    const int32_t second = findObjectIndex(text(L, 2));
    if (first == GameState::None || second == GameState::None)
        return pushFlag(L, false);
    // Samples a grid of points 16 units apart instead of comparing shapes: x takes 64 values from
    // 0 to 1008 and y takes 48 from 0 to 752, at most 3072 points. The objects count as
    // intersecting when one grid point lies inside both. An overlap that covers no grid point, for
    // example one from x 1 to x 15, answers false, and so does one beyond the grid.
    for (int32_t x = 0; x <= 1008; x += 16) {
        for (int32_t y = 0; y <= 752; y += 16) {
            // The second object is tested only at points inside the first, and the search ends at
            // the first common point, so the full scan is paid for only when the answer is false.
            if (!TInteractiveObjectsView::IsPointOutsideObject(first, x, y) &&
                !TInteractiveObjectsView::IsPointOutsideObject(second, x, y)) {
                LOG_MESSAGE(3, "Intersection Detected \"%s\" \"%s\"", text(L, 1), text(L, 2));
                return pushFlag(L, true);
            }
        }
    }
    return pushFlag(L, false);
}

// Inventory.  Each logs its call and its item; an item the model does not
// know is refused.

#define LOG_INVENTORY_CALL(name) LOG_MESSAGE(3, "Call LUA function " name)

// Logs the item and whether the model knows it.
static bool knownItem(const char* exportName, const char* item)
{
    // The item is logged before the check, so that the log shows what the script asked for even
    // when the item is refused.
    LOG_MESSAGE(3, "\"%s\"", item);
    if (TInventoryModel::ItemExists(item))
        return true;
    LOG_MESSAGE(3, "Lua: %s: \"%s\" is not a valid inventory object", exportName, item);
    return false;
}

static int AddInventoryObject(lua_State* L)
{
    LOG_INVENTORY_CALL("AddInventoryObject");
    if (!isText(L, 1)) {
        EXPORT_ERROR("AddInventoryObject");
        return 0;
    }
    const char* item = text(L, 1);
    if (!knownItem("AddInventoryObject", item))
        return 0;
    // While the engine runs, the item is handed to the fly view with the cursor's position as its
    // start. Otherwise it goes straight into the inventory model, with no animation involved.
    if (gIsEngineRunning)
        TInventoryFlyView::AddFlyingItem(item, TCursorView::GetX(), TCursorView::GetY());
    else
        TInventoryModel::AddItemToInventory(item);
    return 0;
}

static int AddInventoryObjectNoFly(lua_State* L)
{
    LOG_INVENTORY_CALL("AddInventoryObjectNoFly");
    if (!isText(L, 1)) {
        EXPORT_ERROR("AddInventoryObjectNoFly");
        return 0;
    }
    // Takes the direct path even while the engine runs, for scripts that want the item in the
    // inventory by the time the call returns.
    const char* item = text(L, 1);
    if (knownItem("AddInventoryObjectNoFly", item))
        TInventoryModel::AddItemToInventory(item);
    return 0;
}

static int AddInventoryObjectFromPosition(lua_State* L)
{
    LOG_INVENTORY_CALL("AddInventoryObjectFromPosition");
    int32_t x = 0;
    int32_t y = 0;
    // The start point is cut toward zero, so 99.6 becomes 99 here, whereas SetPosition would make
    // it 100.
    if (!isText(L, 1) || !isNumber(L, 2) || !isNumber(L, 3) || !truncatedInt(number(L, 2), x) ||
        !truncatedInt(number(L, 3), y)) {
        EXPORT_ERROR("AddInventoryObjectFromPosition");
        return 0;
    }
    const char* item = text(L, 1);
    if (!knownItem("AddInventoryObjectFromPosition", item))
        return 0;
    // The position matters only for the flight; when the engine is not running, x and y must still
    // be valid numbers but are not used.
    if (gIsEngineRunning)
        TInventoryFlyView::AddFlyingItem(item, x, y);
    else
        TInventoryModel::AddItemToInventory(item);
    return 0;
}

static int RemoveInventoryObject(lua_State* L)
{
    LOG_INVENTORY_CALL("RemoveInventoryObject");
    if (!isText(L, 1)) {
        EXPORT_ERROR("RemoveInventoryObject");
        return 0;
    }
    // The check covers only whether the model knows the item, not whether the player holds it, so
    // a known item that is not held still reaches the model.
    const char* item = text(L, 1);
    if (knownItem("RemoveInventoryObject", item))
        TInventoryModel::RemoveItemFromInventory(item);
    return 0;
}

static int HasInventoryObject(lua_State* L)
{
    LOG_INVENTORY_CALL("HasInventoryObject");
    if (!isText(L, 1)) {
        EXPORT_ERROR("HasInventoryObject");
        return 0;
    }
    // There are three outcomes for the script: true or false for an item the model knows, and nil
    // for an unknown one.
    const char* item = text(L, 1);
    if (!knownItem("HasInventoryObject", item))
        return 0;
    return pushFlag(L, TInventoryModel::IsItemInInventory(item));
}

static int WasInventoryObjectFound(lua_State* L)
{
    LOG_INVENTORY_CALL("WasInventoryObjectFound");
    if (!isText(L, 1)) {
        EXPORT_ERROR("WasInventoryObjectFound");
        return 0;
    }
    const char* item = text(L, 1);
    if (!knownItem("WasInventoryObjectFound", item))
        return 0;
    // Asks the item's own record, not the inventory's contents as HasInventoryObject does, so the
    // two exports can answer differently for the same item. Without a record the script gets nil.
    TInventoryItemModel* record = TInventoryModel::GetItem(item);
    if (!record)
        return 0;
    return pushFlag(L, record->IsFound() != 0);
}

static int DumpInventory(lua_State*)
{
    LOG_INVENTORY_CALL("DumpInventory");
    TInventoryModel::Dump();
    return 0;
}

// Sound.

static int PlayMusic(lua_State* L)
{
    // The flag in the middle is optional, so the number may be the second or the third argument:
    // PlayMusic("theme", 2) passes false and 2, and PlayMusic("theme", true) passes true and 0. A
    // name alone matches no branch and is logged as an error.
    if (isText(L, 1) && isFlag(L, 2) && isNumber(L, 3))
        TSoundPlayer::PlayMusic(text(L, 1), flag(L, 2), number(L, 3));
    else if (isText(L, 1) && isFlag(L, 2))
        TSoundPlayer::PlayMusic(text(L, 1), flag(L, 2), 0);
    else if (isText(L, 1) && isNumber(L, 2))
        TSoundPlayer::PlayMusic(text(L, 1), false, number(L, 2));
    else
        EXPORT_ERROR("PlayMusic");
    return 0;
}

static int StopMusic(lua_State* L)
{
    // The number is optional here and 0 stands in for it; a second argument of another kind is
    // treated as absent, not as an error.
    if (isText(L, 1) && isNumber(L, 2))
        TSoundPlayer::StopMusic(text(L, 1), number(L, 2));
    else if (isText(L, 1))
        TSoundPlayer::StopMusic(text(L, 1), 0);
    else
        EXPORT_ERROR("StopMusic");
    return 0;
}

static int SetMusicVolume(lua_State* L)
{
    if (!isText(L, 1) || !isNumber(L, 2)) {
        EXPORT_ERROR("SetMusicVolume");
        return 0;
    }
    // The number is narrowed to a float and passed on with no limit to a range.
    TSoundPlayer::SetMusicTrackVolume(text(L, 1), static_cast<float>(number(L, 2)));
    return 0;
}

static int StopAllMusic(lua_State* L)
{
    // Has no error case: a missing or wrong argument simply means 0.
    TSoundPlayer::StopAllMusic(isNumber(L, 1) ? number(L, 1) : 0);
    return 0;
}

static int PlayAmbient(lua_State* L)
{
    // Accepts the same argument patterns as PlayMusic, including the error for a name without a
    // flag or number. Keep the two in step when one changes.
    if (isText(L, 1) && isFlag(L, 2) && isNumber(L, 3))
        TSoundPlayer::PlayAmbient(text(L, 1), flag(L, 2), number(L, 3));
    else if (isText(L, 1) && isFlag(L, 2))
        TSoundPlayer::PlayAmbient(text(L, 1), flag(L, 2), 0);
    else if (isText(L, 1) && isNumber(L, 2))
        TSoundPlayer::PlayAmbient(text(L, 1), false, number(L, 2));
    else
        EXPORT_ERROR("PlayAmbient");
    return 0;
}

static int StopAmbient(lua_State* L)
{
    if (isText(L, 1) && isNumber(L, 2))
        TSoundPlayer::StopAmbient(text(L, 1), number(L, 2));
    else if (isText(L, 1))
        TSoundPlayer::StopAmbient(text(L, 1), 0);
    else
        EXPORT_ERROR("StopAmbient");
    return 0;
}

static int StopAllAmbients(lua_State* L)
{
    TSoundPlayer::StopAllAmbients(isNumber(L, 1) ? number(L, 1) : 0);
    return 0;
}

static int PlaySfx(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("PlaySfx");
        return 0;
    }
    // The kind is checked before the value is read, so PlaySfx("click", 1) passes false; without
    // isFlag Lua would turn the 1 into true.
    TSoundPlayer::PlaySfx(text(L, 1), isFlag(L, 2) && flag(L, 2));
    return 0;
}

static int StopSfx(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("StopSfx");
        return 0;
    }
    TSoundPlayer::StopSfx(text(L, 1));
    return 0;
}

// Game parameters, delayed calls, utilities.

static int SetParameter(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2)) {
        EXPORT_ERROR("SetParameter");
        return 0;
    }
    const char* name = text(L, 1);
    const char* value = text(L, 2);
    // Logged before the assignment so that the line shows the old value beside the new one.
    LOG_MESSAGE(6, "-----------------LUA SetParameter \"%s\" \"%s\" \"%s\"", name,
                TGameParameters::GetParameter(name), value);
    TGameParameters::SetParameter(name, value);
    return 0;
}

static int SetNumericParameter(lua_State* L)
{
    if (!isText(L, 1) || !isNumber(L, 2)) {
        EXPORT_ERROR("SetNumericParameter");
        return 0;
    }
    const char* name = text(L, 1);
    const double value = number(L, 2);
    // Bounded: a huge number is cut, never written past the buffer.
    char formatted[20];
    // Parameters are stored as text, so a number gets four decimals: 3 is stored as "3.0000" and
    // 0.12345678 as "0.1235". A script that reads it back with GetParameter receives that string
    // and has to convert it before comparing it with a number.
    std::snprintf(formatted, sizeof(formatted), "%5.4f", value);
    LOG_MESSAGE(6, "-----------------LUA SetNumericParameter \"%s\" \"%s\" \"%f\"", name,
                TGameParameters::GetParameter(name), value);
    TGameParameters::SetParameter(name, formatted);
    return 0;
}

static int GetParameter(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("GetParameter");
        return 0;
    }
    const char* name = text(L, 1);
    const char* value = TGameParameters::GetParameter(name);
    LOG_MESSAGE(6, "-----------------LUA GetParameter \"%s\" \"%s\"", name, value);
    // The result is a string even for a parameter written by SetNumericParameter. Lua copies it,
    // so a later change of the parameter does not affect what the script holds.
    lua_pushstring(L, value);
    return 1;
}

static int CallLuaFunctionWithDelay(lua_State* L)
{
    // A NaN delay would never count down to zero nor free its slot.
    if (!isText(L, 1) || !isNumber(L, 2) || std::isnan(number(L, 2))) {
        EXPORT_ERROR("CallLuaFunctionWithDelay");
        return 0;
    }
    // The function is given by its name as text; a Lua function value fails the isText check and
    // is logged as an error.
    TLuaTimers::CallLuaFunctionWithDelay(text(L, 1), number(L, 2));
    return 0;
}

static int TollivexVSVasnetko(lua_State* L)
{
    // Passes its one text to the timers module and logs the outcome either way. Nothing is
    // returned to the script, so the log is the only sign of which branch was taken.
    if (!isText(L, 1)) {
        LOG_MESSAGE(3, "ERROR Vasnetko Wins!\n");
        return 0;
    }
    TLuaTimers::PermissionToComeAboardGrantedShnukums(text(L, 1));
    LOG_MESSAGE(3, "Tollivex Wins!\n");
    return 0;
}

static int GetRandom(lua_State* L)
{
    int32_t count = 0;
    if (!isNumber(L, 1) || !truncatedInt(number(L, 1), count)) {
        EXPORT_ERROR("GetRandom");
        return 0;
    }
    // A count of 0 is answered with 0 directly, since a remainder by zero is undefined in C++. For
    // another count the result is a remainder: GetRandom(6) stays within 5 of zero. Counts are cut
    // first, so 0.9 also takes the zero path.
    lua_pushnumber(L, count == 0 ? 0 : randomInt() % count);
    return 1;
}

static int ShowLogWarning(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("ShowLogWarning");
        return 0;
    }
    LOG_MESSAGE(3, "ShowLogWarning: \"%s\"", text(L, 1));
    return 0;
}

static int StrSub(lua_State* L)
{
    // NaN is refused here because it has no place in the arithmetic below; infinities are let
    // through, as the limits there handle them.
    if (!isText(L, 1) || !isNumber(L, 2) || !isNumber(L, 3) || std::isnan(number(L, 2)) ||
        std::isnan(number(L, 3))) {
        EXPORT_ERROR("StrSub");
        return 0;
    }
    size_t length = 0;
    // The length is taken from Lua rather than by searching for a terminator, and it counts bytes.
    // Positions are bytes too, so a cut can fall inside a multi-byte character.
    const char* source = lua_tolstring(L, 1, &length);
    // Clearing the whole buffer removes the previous call's text and also supplies the terminator:
    // at most 199 bytes are copied, so the last one stays zero.
    std::memset(gStrSubBuffer, 0, sizeof(gStrSubBuffer));
    // The copy stays inside the text and the buffer: a negative start counts
    // from 0, a start past the end and a count of 0 or less give the empty
    // text, a count over 199 is cut at 199.
    const double start = std::max(0.0, std::trunc(number(L, 2)));
    // The limits are applied while the values are still doubles, so that the conversions to size_t
    // below get only numbers that fit. An infinite count becomes 199 this way.
    const double count = std::min(std::trunc(number(L, 3)), static_cast<double>(sizeof(gStrSubBuffer) - 1));
    // Nothing is copied when this test fails, and the cleared buffer then serves as the empty
    // result. The test also guarantees that length - from below is above zero.
    if (source && count > 0 && start < static_cast<double>(length)) {
        const size_t from = static_cast<size_t>(start);
        // The start counts from 0, unlike string.sub in Lua. StrSub("lantern", 2, 3) copies 3
        // bytes and gives "nte"; StrSub("lantern", 5, 10) has only 7 - 5 = 2 bytes left and gives
        // "rn".
        const size_t bytes = std::min(static_cast<size_t>(count), length - from);
        std::memcpy(gStrSubBuffer, source + from, bytes);
    }
    // Lua copies the text, which is what allows the one shared buffer to be reused by the next
    // call. The copy ends at the first zero byte.
    lua_pushstring(L, gStrSubBuffer);
    return 1;
}

static int GetEpisodeNumber(lua_State* L)
{
    lua_pushnumber(L, TSystemSettings::GetCurrentEpisode());
    return 1;
}

static int ShowBrowser(lua_State*)
{
    // The game parameter "browser" serves as a latch: once it is "shown", further calls return at
    // once and leave the screen mode alone. A script can release it by giving the parameter
    // another value through SetParameter.
    if (std::strcmp(TGameParameters::GetParameter("browser"), "shown") == 0)
        return 0;
    TGameParameters::SetParameter("browser", "shown");
    TOptionsView::LeaveFullScreen();
    // A null or empty address is accepted and only skips the log line; full screen has been left
    // by then in either case.
    const char* url = TSystemSettings::GetSurveyUrl();
    // No browser is started here: the address is logged for the player.
    if (url && url[0] != '\0')
        LOG_MESSAGE(3, "ShowBrowser: \"%.2048s\"", url);
    return 0;
}

// Analytics hooks: argument checks only.

#define ANALYTICS_HOOK_TEXT(name)              \
    static int name(lua_State* L)              \
    {                                          \
        if (!isText(L, 1))                     \
            EXPORT_ERROR(#name);               \
        return 0;                              \
    }

// Each use defines one export whose function name and error text come from the same word. A wrong
// argument adds a log line but does not change the result, which is no value in both cases.
ANALYTICS_HOOK_TEXT(PellucorUseItemCorrect)
ANALYTICS_HOOK_TEXT(PellucorUseVSmashCorrect)
ANALYTICS_HOOK_TEXT(PellucorUseVSmellCorrect)
ANALYTICS_HOOK_TEXT(PellucorClickInfo)
ANALYTICS_HOOK_TEXT(PellucorTravel)
ANALYTICS_HOOK_TEXT(PellucorUseItemWrong)
ANALYTICS_HOOK_TEXT(PellucorUseVSmashWrong)
ANALYTICS_HOOK_TEXT(PellucorUseVSmellWrong)

static int PellucorClickInset(lua_State* L)
{
    // The second argument must be a number here, so this hook cannot use the macro, which checks a
    // single text.
    if (!isText(L, 1) || !isNumber(L, 2))
        EXPORT_ERROR("PellucorClickInset");
    return 0;
}

static int PellucorUseVDetectCorrect(lua_State*)
{
    return 0;
}

static int PellucorUseVDetectWrong(lua_State*)
{
    return 0;
}

static int CloseInset(lua_State* L)
{
    // Changes nothing in the game: a valid call passes without effect and an invalid one is only
    // logged.
    if (!isNumber(L, 1))
        EXPORT_ERROR("CloseInset");
    return 0;
}

static int EndGame(lua_State* L)
{
    if (!isText(L, 1) || !isText(L, 2))
        EXPORT_ERROR("EndGame");
    return 0;
}

// Journal, message boxes, screens and map.

static int SetHintEnabled(lua_State* L)
{
    int32_t value = 0;
    // The third argument is cut to an integer, so 1.9 arrives as 1, and a number outside the
    // int32_t range is refused with the same error as a wrong kind.
    if (!isText(L, 1) || !isText(L, 2) || !isNumber(L, 3) || !truncatedInt(number(L, 3), value)) {
        EXPORT_ERROR("SetHintEnabled");
        return 0;
    }
    TJournalView::SetHintEnabled(text(L, 1), text(L, 2), value);
    return 0;
}

// The exports that hand their one text to one module operation.
#define TEXT_EXPORT(name, call)    \
    static int name(lua_State* L)  \
    {                              \
        if (!isText(L, 1)) {       \
            EXPORT_ERROR(#name);   \
            return 0;              \
        }                          \
        call(text(L, 1));          \
        return 0;                  \
    }

// Records from scripts are news to the player (loaded ones come silently).
static void addJournalRecord(const char* record)
{
    // Fixes the second argument, because TEXT_EXPORT can call only functions that work with a
    // single text.
    TJournalView::AddRecord(record, false);
}

static void addTutorialRecord(const char* record)
{
    TJournalView::AddTutorialRecord(record, false);
}

// The first word becomes the function's name, its name in the error log and, through the table
// below, its name in the scripts. The second is called only after the argument has proved to be a
// text. It receives a pointer into the Lua stack, so a target that stores the text past the call
// has to copy it.
TEXT_EXPORT(SetHintDisabled, TJournalView::SetHintDisabled)
TEXT_EXPORT(AddJournalRecord, addJournalRecord)
TEXT_EXPORT(ShowCutScene, TCutScenesRenderer::ShowScene)
TEXT_EXPORT(ShowMessageBox, TMessageBoxView::Show)
TEXT_EXPORT(ShowTutorial, TTutorialView::ShowTutorial)
TEXT_EXPORT(OpenNewRegion, TMapView::OpenNewRegion)
TEXT_EXPORT(OpenNewLocation, TMapView::OpenNewLocation)
TEXT_EXPORT(SetCurrentRegion, TMapView::SetCurrentRegion)
TEXT_EXPORT(SetActiveRegion, TMapView::SetActiveRegion)
TEXT_EXPORT(SetActiveLocation, TMapView::SetActiveLocation)
TEXT_EXPORT(AddTrophy, TTrophyRoomView::AddTrophy)
TEXT_EXPORT(AddTutorialRecord, addTutorialRecord)

static int SwitchToMainMenu(lua_State*)
{
    // Silences music and voice first and then requests the MessageBoxSave state, so the main menu
    // is not entered directly from here.
    TSoundPlayer::StopAllMusic(0.5);
    TSoundPlayer::StopVoice();
    requestState(GameState::MessageBoxSave);
    return 0;
}

static int KilAllMessages(lua_State*)
{
    TReactiveText::RemoveAll();
    return 0;
}

static int ShowVSmell2Tutorial(lua_State*)
{
    // Takes no argument and shows one fixed tutorial, the same as calling ShowTutorial with this
    // name; the two exports after it follow the same pattern.
    TTutorialView::ShowTutorial("v_smell_2");
    return 0;
}

static int ShowVStrike1Tutorial(lua_State*)
{
    TTutorialView::ShowTutorial("v_strike_1");
    return 0;
}

static int ShowVSmell2CGTutorial(lua_State*)
{
    TTutorialView::ShowTutorial("v_smell_2_cg");
    return 0;
}

static int HUDButtonEnabled(lua_State* L)
{
    if (!isText(L, 1) || !isFlag(L, 2)) {
        EXPORT_ERROR("HUDButtonEnabled");
        return 0;
    }
    // The button is chosen by its name, which is not checked here; the flag sets its visibility,
    // although the export's name speaks of enabling.
    THudView::SetHUDButtonVisible(text(L, 1), flag(L, 2));
    return 0;
}

static int AddCard(lua_State* L)
{
    if (!isText(L, 1)) {
        EXPORT_ERROR("AddCard");
        return 0;
    }
    // Logged before the card is handed over, so the line tells of the request and does not prove
    // that the card was accepted.
    LOG_MESSAGE(3, "Card added %s", text(L, 1));
    TSocialCardsView::AddCard(text(L, 1));
    return 0;
}

static int ShowTutorialJournal(lua_State*)
{
    TJournalView::ShowTutorialPage();
    return 0;
}

static int SetMapChecked(lua_State*)
{
    // Can only set the check mark; no export here clears it again.
    THudView::SetMapButtonChecked(true);
    return 0;
}

static int ResetLastMessageBoxResult(lua_State*)
{
    TMessageBoxView::ResetLastResult();
    return 0;
}

static int ShowPlagueRatProgress(lua_State*)
{
    TRatView::Show();
    return 0;
}

static int PlayNextEpisode(lua_State*)
{
    // Runs the main menu's own handler for a click on play, so a change to that handler also
    // changes what scripts get from this export.
    TMainMenuView::OnMainMenuPlayClick();
    return 0;
}

static int UnlockCutScene(lua_State* L)
{
    if (!isText(L, 1)) {
        LOG_MESSAGE(3, "ERROR UnlockCutScene");
        return 0;
    }
    TTrophyCutScenesViewerView::UnlockCutScene(text(L, 1));
    return 0;
}

static int ShowMap(lua_State*)
{
    // Goes through the handler for a click on the map in the HUD instead of requesting a state
    // itself, so scripts and the player take the same path.
    THudView::OnClickMap();
    return 0;
}

static int ShowCredits(lua_State*)
{
    // Unlike ShowMap, this requests the state directly and leaves the sound as it is, in contrast
    // to SwitchToMainMenu.
    requestState(GameState::Credits);
    return 0;
}

#undef TEXT_EXPORT
#undef ANALYTICS_HOOK_TEXT
#undef LOG_INVENTORY_CALL
#undef EXPORT_ERROR

namespace {

// Uses one word for both the script name and the function's address, so the two cannot drift
// apart. Renaming a function therefore also renames the global that scripts call.
#define REGISTRATION(name) {#name, &name}

// A script can reach only what is listed here, so a new export needs an entry as well as a
// function. The order does not matter for distinct names. Where a name occurs twice, the later
// entry overwrites the global with the same function, and both entries count in the number that
// registrations reports.
const Registration kRegistrations[] = {
    REGISTRATION(ShowText),
    REGISTRATION(ShowDialog),
    REGISTRATION(ShowCustomDialog),
    REGISTRATION(GoToLocation),
    REGISTRATION(GoToLocationByName),
    REGISTRATION(GoToHob),
    REGISTRATION(ShowVStrikeHit),
    REGISTRATION(ShowCorvelText),
    REGISTRATION(GoToState),
    REGISTRATION(RestoreInitialPosition),
    REGISTRATION(SavePosition),
    REGISTRATION(RestorePosition),
    REGISTRATION(ImportPosition),
    REGISTRATION(SetPosition),
    REGISTRATION(IsInState),
    REGISTRATION(GetState),
    REGISTRATION(SetQuillblade),
    REGISTRATION(SetInteractive),
    REGISTRATION(SetVisible),
    REGISTRATION(SetMaskCursorType),
    REGISTRATION(SetGroupVisibility),
    REGISTRATION(DetectIntersection),
    REGISTRATION(GoToPuzzle),
    REGISTRATION(IsHobFinished),
    REGISTRATION(AddInventoryObject),
    REGISTRATION(AddInventoryObjectNoFly),
    REGISTRATION(AddInventoryObjectFromPosition),
    REGISTRATION(RemoveInventoryObject),
    REGISTRATION(HasInventoryObject),
    REGISTRATION(WasInventoryObjectFound),
    REGISTRATION(GetCurrentLevelVisitsQuantity),
    REGISTRATION(PlayMusic),
    REGISTRATION(StopMusic),
    REGISTRATION(SetMusicVolume),
    REGISTRATION(StopAllMusic),
    REGISTRATION(PlayAmbient),
    REGISTRATION(StopAmbient),
    REGISTRATION(StopAllAmbients),
    REGISTRATION(PlaySfx),
    REGISTRATION(StopSfx),
    REGISTRATION(SetParameter),
    REGISTRATION(SetNumericParameter),
    REGISTRATION(GetParameter),
    REGISTRATION(CallLuaFunctionWithDelay),
    REGISTRATION(TollivexVSVasnetko),
    REGISTRATION(DumpInventory),
    REGISTRATION(GetRandom),
    REGISTRATION(PellucorUseItemCorrect),
    REGISTRATION(PellucorUseVSmashCorrect),
    REGISTRATION(PellucorUseVSmellCorrect),
    REGISTRATION(PellucorUseVDetectCorrect),
    REGISTRATION(PellucorClickInfo),
    REGISTRATION(PellucorClickInset),
    REGISTRATION(PellucorTravel),
    REGISTRATION(PellucorUseItemWrong),
    REGISTRATION(PellucorUseVSmashWrong),
    REGISTRATION(PellucorUseVSmellWrong),
    REGISTRATION(PellucorUseVDetectWrong),
    REGISTRATION(SetHintEnabled),
    REGISTRATION(SetHintDisabled),
    REGISTRATION(AddJournalRecord),
    REGISTRATION(ShowCutScene),
    REGISTRATION(ShowMessageBox),
    REGISTRATION(ShowLogWarning),
    REGISTRATION(CloseInset),
    REGISTRATION(EndGame),
    REGISTRATION(SwitchToMainMenu),
    REGISTRATION(KilAllMessages),
    REGISTRATION(ShowTutorial),
    REGISTRATION(ShowVSmell2Tutorial),
    // Registered twice, as the scripts have always seen it.
    REGISTRATION(ShowVStrike1Tutorial),
    REGISTRATION(ShowVStrike1Tutorial),
    REGISTRATION(ShowVSmell2CGTutorial),
    REGISTRATION(HUDButtonEnabled),
    REGISTRATION(OpenNewRegion),
    REGISTRATION(OpenNewLocation),
    REGISTRATION(SetCurrentRegion),
    REGISTRATION(SetActiveRegion),
    REGISTRATION(SetActiveLocation),
    REGISTRATION(AddTrophy),
    REGISTRATION(AddCard),
    REGISTRATION(AddTutorialRecord),
    REGISTRATION(ShowTutorialJournal),
    REGISTRATION(SetMapChecked),
    REGISTRATION(ShowBrowser),
    REGISTRATION(StrSub),
    REGISTRATION(ResetLastMessageBoxResult),
    REGISTRATION(ShowPlagueRatProgress),
    REGISTRATION(GetEpisodeNumber),
    REGISTRATION(PlayNextEpisode),
    REGISTRATION(UnlockCutScene),
    REGISTRATION(ShowMap),
    REGISTRATION(ShowCredits),
};

#undef REGISTRATION

// Calls the library's open function through Lua instead of directly from C++, as Lua 5.1 requires,
// with the library's name as its one argument. No results are kept, so the stack ends as it began.
// The call is unprotected: an error inside it travels to whatever protected call surrounds this
// one.
void openLibrary(lua_State* L, lua_CFunction open, const char* name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

}  // namespace

// Hands out the table itself and not a copy. It is constant and lives as long as the program, so
// the caller must not free it and may keep the pointer.
const Registration* registrations(size_t& count)
{
    count = sizeof(kRegistrations) / sizeof(kRegistrations[0]);
    return kRegistrations;
}

void registerAll(lua_State* L)
{
    // Of Lua's standard libraries only math and string are opened here. Opening them before the
    // loop means that an export with the same name as one of their globals would replace it.
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    for (const Registration& registration : kRegistrations) {
        // With 0 upvalues this is a plain C function, so the exports share their state through the
        // modules they call and not through Lua.
        lua_pushcclosure(L, registration.function, 0);
        // Setting the field pops the function just pushed, so the stack does not grow over the
        // loop. An existing global of that name is replaced, so calling registerAll again on the
        // same state simply sets the exports anew.
        lua_setfield(L, LUA_GLOBALSINDEX, registration.name);
    }
}

}  // namespace LuaExports
