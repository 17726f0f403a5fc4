#include "CorvelView/LuaTimers/lua_timers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CorvelModel/game_state.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "logger/logger.h"

namespace {

const char kBlobKey[] = "TLuaTimers_FunctionsInfoList";

TLuaTimers::Slot gSlots[TLuaTimers::kSlotsQuantity];
// Which request each slot holds (not saved): a handler that frees its own
// slot and asks again may get that very slot, which must then stay.
uint32_t gRequests[TLuaTimers::kSlotsQuantity];
uint32_t gLastRequest = 0;
std::unique_ptr<LuaFsmInst> gInstance;
char gScriptPath[500];

void clearSlot(TLuaTimers::Slot& slot)
{
    std::memset(&slot, 0, sizeof(slot));
    slot.delay = 0;
    slot.level = GameState::None;
}

void clearAll()
{
    for (TLuaTimers::Slot& slot : gSlots)
        clearSlot(slot);
}

bool isUsed(const TLuaTimers::Slot& slot)
{
    return slot.function[0] != '\0';
}

}  // namespace

namespace TLuaTimers {

void Initialize()
{
    LOG_MESSAGE(3, "TLuaTimers::Initialize()");
    std::snprintf(gScriptPath, sizeof(gScriptPath), "%s\\timers", TSystemSettings::GetEpisodeFolderName());
    gInstance.reset();
    if (LuaFsmMan* scripts = LuaFsmMan::instance()) {
        if (LuaFsm* fsm = scripts->loadResource(gScriptPath)) {
            gInstance.reset(fsm->createInst());
            gInstance->setState("Timers");
        }
    }
    clearAll();
}

void Shutdown()
{
    LOG_MESSAGE(3, "TLuaTimers::Shutdown()");
    clearAll();
    gInstance.reset();
}

void CallLuaFunctionWithDelay(const char* function, double seconds)
{
    LOG_MESSAGE(3, "TLuaTimers::CallLuaFunctionWithDelay(%s, %.3f)", function ? function : "", seconds);
    if (!function)
        return;
    if (std::strlen(function) >= sizeof(Slot::function)) {
        LOG_MESSAGE(3, "TLuaTimers: the function name \"%.40s...\" is too long (at most %d characters)", function,
                    static_cast<int>(sizeof(Slot::function) - 1));
        return;
    }
    // A NaN delay never counts down to zero: the slot would never fire or free.
    if (std::isnan(seconds)) {
        LOG_MESSAGE(3, "TLuaTimers: the delay of \"%s\" is not a number", function);
        return;
    }
    for (int32_t i = 0; i < kSlotsQuantity; ++i) {
        Slot& slot = gSlots[i];
        if (isUsed(slot))
            continue;
        gRequests[i] = ++gLastRequest;
        clearSlot(slot);
        std::memcpy(slot.function, function, std::strlen(function) + 1);
        slot.delay = seconds;
        slot.level = TLevelsManager::GetCurrentLevel();
        return;
    }
}

void PermissionToComeAboardGrantedShnukums(const char* function)
{
    LOG_MESSAGE(3, "TLuaTimers::PermissionToComeAboardGrantedShnukums(%s)", function ? function : "");
    if (!function)
        return;
    for (Slot& slot : gSlots)
        if (isUsed(slot) && std::strcmp(slot.function, function) == 0)
            clearSlot(slot);
}

void Update(double seconds)
{
    if (!gInstance)
        return;
    const int32_t currentLevel = TLevelsManager::GetCurrentLevel();
    for (int32_t i = 0; i < kSlotsQuantity; ++i) {
        Slot& slot = gSlots[i];
        if (isUsed(slot) && slot.level == currentLevel) {
            slot.delay -= seconds;
            if (slot.delay < 0)
                slot.delay = 0;
        }
        if (!isUsed(slot) || slot.delay > 0)
            continue;
        // The handler may ask for more calls (the slot stays taken until it
        // returns) or cancel calls, so it gets its own copy of the name.
        char function[sizeof(Slot::function)];
        std::memcpy(function, slot.function, sizeof(function));
        const uint32_t request = gRequests[i];
        LOG_MESSAGE(3, "TLuaTimers::CallDelayedFunction(%s)", function);
        gInstance->executeEvent(function, "''");
        // Unless the handler cancelled this call and the slot went to a new
        // request (a call renewing itself), the call is done.
        if (gRequests[i] == request)
            clearSlot(slot);
        if (!gInstance)
            return;
    }
}

void SaveLuaTimers()
{
    LOG_MESSAGE(3, "TLuaTimers::SaveLuaTimers()");
    TSaveLoadView::SaveBlob(kBlobKey, gSlots, static_cast<uint32_t>(sizeof(gSlots)));
}

void LoadLuaTimers()
{
    LOG_MESSAGE(3, "TLuaTimers::LoadLuaTimers()");
    if (!TSaveLoadView::LoadBlob(kBlobKey, gSlots, static_cast<uint32_t>(sizeof(gSlots))))
        return;
    // The save is the player's to edit: every name ends inside its slot, and
    // a delay that is not a number would hold its slot for ever.
    for (Slot& slot : gSlots) {
        slot.function[sizeof(slot.function) - 1] = '\0';
        std::memset(slot.padding0, 0, sizeof(slot.padding0));
        std::memset(slot.padding1, 0, sizeof(slot.padding1));
        if (!isUsed(slot)) {
            clearSlot(slot);
        } else if (std::isnan(slot.delay)) {
            LOG_MESSAGE(3, "TLuaTimers: the saved delay of \"%s\" is not a number; the call is dropped",
                        slot.function);
            clearSlot(slot);
        }
    }
}

const Slot* GetSlots()
{
    return gSlots;
}

}  // namespace TLuaTimers
