/*
 * Keeps the current level, the requested level and a visit counter per level in file-level
 * variables. A request only records an index; ApplyRequestedLevel later makes it current and notes
 * whether that was a change. SetLevelsQuantity has to come before Initialize, which sizes the
 * counters from it, and Load accepts a save only when its level count matches both the list and
 * those counters. Names are not stored here but looked up in TLevelsXmlParser.
 */
#include "CorvelView/LevelsXmlParser/levels_manager.h"

#include <cstring>
#include <memory>

#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "logger/logger.h"

namespace {

int32_t gCurrentLevel = TLevelsManager::kNoLevel;
int32_t gRequestedLevel = TLevelsManager::kNoLevel;
int32_t gShouldChangeLevel = 0;
int32_t gLevelsQuantity = 0;
// One counter per level of the list as it was when Initialize ran.
std::unique_ptr<int32_t[]> gLevelVisits;
// Kept apart from gLevelsQuantity, which can change after the counters are allocated; counter
// access is checked against this one.
int32_t gLevelVisitsQuantity = 0;

bool isListed(int32_t index)
{
    return index >= 0 && index < gLevelsQuantity;
}

// A saved current or requested level: none, or a level of the list.
bool isLoadableLevel(int32_t index)
{
    return index == TLevelsManager::kNoLevel || isListed(index);
}

}  // namespace

namespace TLevelsManager {

void Initialize()
{
    gLevelVisitsQuantity = gLevelsQuantity > 0 ? gLevelsQuantity : 0;
    // The trailing parentheses zero the counters. At least one element is allocated, so the
    // pointer is not null even for an empty list. Calling this again drops the earlier counts.
    gLevelVisits.reset(new int32_t[gLevelVisitsQuantity > 0 ? gLevelVisitsQuantity : 1]());
}

void Shutdown()
{
    gLevelVisits.reset();
    // With the size at zero, later counter reads and increments are refused before they can touch
    // the freed array.
    gLevelVisitsQuantity = 0;
}

// Forgets the levels and the change flag but keeps the level count and the visit counters.
void Reset()
{
    gCurrentLevel = kNoLevel;
    gRequestedLevel = kNoLevel;
    gShouldChangeLevel = 0;
}

int32_t GetCurrentLevel()
{
    return gCurrentLevel;
}

int32_t GetRequestedLevel()
{
    return gRequestedLevel;
}

int32_t GetLevelsQuantity()
{
    return gLevelsQuantity;
}

void SetLevelsQuantity(int32_t count)
{
    // A negative count is stored as zero, which makes isListed refuse every index.
    gLevelsQuantity = count > 0 ? count : 0;
}

int32_t ShouldChangeLevel()
{
    return gShouldChangeLevel;
}

void RequestLevel(int32_t index)
{
    // A level beyond the list has no name and no models: the level view
    // would read past both.
    if (!isListed(index)) {
        LOG_MESSAGE(3, "TLevelsManager::RequestLevel: level %i is not in the list of %i levels; request unchanged",
                    index, gLevelsQuantity);
        return;
    }
    gRequestedLevel = index;
}

// An unknown or null name leaves the earlier request standing, and unlike RequestLevel nothing is
// logged.
void RequestLevelByName(const char* name)
{
    const int32_t index = GetLevelIndex(name);
    if (index != kNoLevel)
        gRequestedLevel = index;
}

const char* GetLevelName(int32_t index)
{
    return TLevelsXmlParser::GetLevelName(index);
}

const char* GetCurrentLevelName()
{
    return TLevelsXmlParser::GetLevelName(gCurrentLevel);
}

// Linear, case-sensitive search; when two levels share a name, the lower index wins.
int32_t GetLevelIndex(const char* name)
{
    if (name)
        for (int32_t i = 0; i < gLevelsQuantity; ++i)
            if (std::strcmp(TLevelsXmlParser::GetLevelName(i), name) == 0)
                return i;
    return kNoLevel;
}

int32_t GetLevelVisits(int32_t index)
{
    if (index < 0 || index >= gLevelVisitsQuantity) {
        LOG_MESSAGE(3, "TLevelsManager::GetLevelVisits: no counter for level %i", index);
        return 0;
    }
    return gLevelVisits[index];
}

void IncrementCurrentLevelVisits()
{
    if (gCurrentLevel < 0 || gCurrentLevel >= gLevelVisitsQuantity) {
        LOG_MESSAGE(3, "TLevelsManager::IncrementCurrentLevelVisits: no counter for level %i", gCurrentLevel);
        return;
    }
    ++gLevelVisits[gCurrentLevel];
}

void ApplyRequestedLevel()
{
    // The comparison must come before the assignment, which makes both values equal. With current
    // 2 and requested 5 the flag becomes 1 and current 5; a second call without a new request sets
    // the flag back to 0.
    gShouldChangeLevel = gRequestedLevel != gCurrentLevel ? 1 : 0;
    gCurrentLevel = gRequestedLevel;
}

void Save()
{
    TSaveLoadView::SaveBlob("TLevelsManager_CurrentLevel", &gCurrentLevel, sizeof gCurrentLevel);
    TSaveLoadView::SaveBlob("TLevelsManager_RequestedLevel", &gRequestedLevel, sizeof gRequestedLevel);
    TSaveLoadView::SaveBlob("TLevelsManager_ShouldChangeLevel", &gShouldChangeLevel, sizeof gShouldChangeLevel);
    TSaveLoadView::SaveBlob("TLevelsManager_MaxLevelsQuantity", &gLevelsQuantity, sizeof gLevelsQuantity);
    // The blob's size follows the counters: 12 levels take 48 bytes. Load asks for the same size,
    // worked out from the saved level count.
    TSaveLoadView::SaveBlob("TLevelsManager_LevelVisitsQuantity", gLevelVisits.get(),
                            static_cast<uint32_t>(gLevelVisitsQuantity * sizeof(int32_t)));
}

void Load()
{
    // Everything is decoded aside and checked first: a save made for another
    // list of levels, or one naming a level outside the list, would leave
    // the bookkeeping pointing past the names and the models.
    int32_t current = kNoLevel;
    int32_t requested = kNoLevel;
    int32_t shouldChange = 0;
    int32_t quantity = 0;
    bool complete = TSaveLoadView::LoadBlob("TLevelsManager_CurrentLevel", &current, sizeof current);
    // The call stands before && complete so that each blob is still read after an earlier one has
    // failed.
    complete = TSaveLoadView::LoadBlob("TLevelsManager_RequestedLevel", &requested, sizeof requested) && complete;
    complete = TSaveLoadView::LoadBlob("TLevelsManager_ShouldChangeLevel", &shouldChange, sizeof shouldChange) &&
               complete;
    complete = TSaveLoadView::LoadBlob("TLevelsManager_MaxLevelsQuantity", &quantity, sizeof quantity) && complete;
    if (!complete) {
        LOG_MESSAGE(3, "TLevelsManager::Load: the save lacks the levels bookkeeping; nothing loaded");
        return;
    }
    // Neither count can be negative, so a match also rules out a negative saved quantity before it
    // sizes the array below.
    if (quantity != gLevelVisitsQuantity || quantity != gLevelsQuantity) {
        LOG_MESSAGE(3, "TLevelsManager::Load: the save is for %i levels, the list has %i; nothing loaded", quantity,
                    gLevelsQuantity);
        return;
    }
    if (!isLoadableLevel(current) || !isLoadableLevel(requested)) {
        LOG_MESSAGE(3, "TLevelsManager::Load: saved level %i (requested %i) is not in the list of %i levels; "
                       "nothing loaded",
                    current, requested, gLevelsQuantity);
        return;
    }
    // The counters are read into a separate array, so a failure here leaves the live ones
    // untouched.
    std::unique_ptr<int32_t[]> visits(new int32_t[quantity > 0 ? quantity : 1]());
    if (!TSaveLoadView::LoadBlob("TLevelsManager_LevelVisitsQuantity", visits.get(),
                                 static_cast<uint32_t>(quantity * sizeof(int32_t)))) {
        LOG_MESSAGE(3, "TLevelsManager::Load: the save lacks the visits of %i levels; nothing loaded", quantity);
        return;
    }
    // Nothing can fail from here on, so the saved values are taken over together. Any nonzero flag
    // becomes 1, and the move frees the old counters; their size needs no update because it was
    // checked to be equal.
    gCurrentLevel = current;
    gRequestedLevel = requested;
    gShouldChangeLevel = shouldChange != 0 ? 1 : 0;
    gLevelVisits = std::move(visits);
}

}  // namespace TLevelsManager
