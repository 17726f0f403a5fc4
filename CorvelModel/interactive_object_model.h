#pragma once
// One record of the interactive-objects table: an object of a level with its
// positions, its script, the names of its states, the current state and its
// flags.  The record is saved whole as bytes, so its layout (1864 bytes,
// 32-bit little-endian integers, zero-terminated zero-filled texts, two
// padding bytes kept zero) is a stored format and fixed below.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <type_traits>

class TInteractiveObjectModel {
public:
    static constexpr size_t kNameSize = 60;
    static constexpr size_t kScriptPathSize = 150;
    static constexpr int32_t kStatesQuantity = 40;
    static constexpr size_t kStateNameSize = 40;
    // "No state".
    static constexpr int32_t kNoState = 2147483647;

    // A reset record.
    TInteractiveObjectModel() { Reset(); }

    const char* GetName() const { return name_; }
    // Cut to 59 characters (logged when cut), as every text below to its field.
    void SetName(const char* name);
    // The resource path of the object's script.
    const char* GetScriptPath() const { return scriptPath_; }
    void SetScriptPath(const char* path);
    // The name of state `index` (0 to 39); another index is logged and ignored.
    void SetStateName(int32_t index, const char* name);
    // The name of state `index`, "" for an index outside 0 to 39.
    const char* GetStateName(int32_t index) const;

    // Makes the state of that name current, flagging the change when it is
    // another one; an unknown name is logged and changes nothing.
    void SetCurrentState(const char* stateName);
    // The current state's name, "" when there is none.
    const char* GetCurrentStateName() const;
    int32_t GetCurrentStateIndex() const { return currentState_; }

    // Set when the current state changed, until reset (the object's view
    // enters the new state then).
    int32_t IsStateChanged() const { return stateChanged_; }
    void ResetStateChanged() { stateChanged_ = 0; }

    int32_t IsInteractive() const { return interactive_; }
    void SetInteractive(int32_t interactive) { interactive_ = interactive; }
    int32_t IsVisible() const { return visible_; }
    void SetVisible(int32_t visible) { visible_ = visible; }

    // The current position, in pixels of the logical screen, and layer.
    int32_t GetX() const { return current_.x; }
    int32_t GetY() const { return current_.y; }
    int32_t GetLayer() const { return current_.layer; }
    void SetPosition(int32_t x, int32_t y, int32_t layer) { current_ = {x, y, layer}; }
    // The position the level file gives.
    void SetInitialPosition(int32_t x, int32_t y, int32_t layer) { initial_ = {x, y, layer}; }
    void RestoreInitialPosition() { current_ = initial_; }
    // Remembers the current position, and goes back to it.
    void SavePosition() { saved_ = current_; }
    void RestorePosition() { current_ = saved_; }

    // Everything zero, but no current state and interactive and visible set.
    void Reset();

    // Makes a record read from a save safe to use: each text terminated, a
    // current state outside 0 to 39 made none (logged).
    void Sanitize();

private:
    friend struct TInteractiveObjectModelLayout;

    struct Position {
        int32_t x;
        int32_t y;
        int32_t layer;
    };

    Position initial_;
    Position saved_;
    Position current_;
    int32_t currentState_;
    char name_[kNameSize];
    char scriptPath_[kScriptPathSize];
    char stateNames_[kStatesQuantity][kStateNameSize];
    // Fills the record up to the next integer; always zero, so a saved
    // record carries no stray memory.
    char padding_[2];
    int32_t stateChanged_;
    int32_t interactive_;
    int32_t visible_;
};

struct TInteractiveObjectModelLayout {
    static_assert(std::is_standard_layout<TInteractiveObjectModel>::value, "stored as bytes");
    static_assert(std::is_trivially_copyable<TInteractiveObjectModel>::value, "stored as bytes");
    static_assert(sizeof(TInteractiveObjectModel) == 1864, "stored record size");
    static_assert(offsetof(TInteractiveObjectModel, saved_) == 12, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, current_) == 24, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, currentState_) == 36, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, name_) == 40, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, scriptPath_) == 100, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, stateNames_) == 250, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, padding_) == 1850, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, stateChanged_) == 1852, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, interactive_) == 1856, "stored layout");
    static_assert(offsetof(TInteractiveObjectModel, visible_) == 1860, "stored layout");
};
