/*
 * Turns the render window's input callbacks into state that other code polls. The handlers write
 * three stores: the frame struct, which is replaced whole once a consumer is done with it, the
 * held flags, which follow down and up events, and the held-key set. Nothing is queued, so
 * repeated events between two resets merge into one flag and their order is lost.
 */
#include "CorvelController/InputListener/input_listener.h"

#include <set>

#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"

namespace {

constexpr int32_t kKeyAlt = 18;
constexpr int32_t kKeyEscape = 27;

// The defaults are the cleared state: a field added here is reset by ResetFrameInput without
// further code.
struct FrameInput {
    uint32_t lastChar = 0;
    int32_t leftPressed = 0;
    int32_t rightPressed = 0;
    int32_t leftReleased = 0;
    int32_t rightReleased = 0;
    int32_t escapePressed = 0;
    int32_t escapeReleased = 0;
};

FrameInput frame;
// Kept outside FrameInput so that a reset between press and release does not lose the hold.
int32_t escapeHeld = 0;
int32_t leftHeld = 0;
bool altHeld = false;

std::set<uint32_t>& heldKeys()
{
    // Built on first use, so it exists before any handler or query touches it.
    static std::set<uint32_t> keys;
    return keys;
}

}  // namespace

TInputListener& TInputListener::Instance()
{
    static TInputListener listener;
    return listener;
}

// A later character in the same frame overwrites the earlier one; 0 stands for none.
void TInputListener::onChar(RenderWnd&, int32_t code) { frame.lastChar = static_cast<uint32_t>(code); }

void TInputListener::onKeyDown(RenderWnd&, int32_t key)
{
    if (key == kKeyAlt)
        altHeld = true;
    // Repeated downs of one key leave a single entry, so one release removes it.
    heldKeys().insert(static_cast<uint32_t>(key));
    if (key == kKeyEscape) {
        frame.escapePressed = 1;
        escapeHeld = 1;
    }
}

void TInputListener::onKeyUp(RenderWnd&, int32_t key)
{
    // A key consumed by IsKeyDown is no longer in the set: its release leaves
    // Alt held, which the frame loop clears when the window loses the front.
    if (heldKeys().erase(static_cast<uint32_t>(key)) && key == kKeyAlt)
        altHeld = false;
    if (key == kKeyEscape) {
        frame.escapeReleased = 1;
        escapeHeld = 0;
    }
}

void TInputListener::onLeftButtonDown(RenderWnd&, uint32_t, uint32_t)
{
    frame.leftPressed = 1;
    leftHeld = 1;
}

void TInputListener::onLeftButtonUp(RenderWnd&, uint32_t, uint32_t)
{
    frame.leftReleased = 1;
    leftHeld = 0;
}

void TInputListener::onRightButtonDown(RenderWnd&, uint32_t, uint32_t) { frame.rightPressed = 1; }

void TInputListener::onRightButtonUp(RenderWnd&, uint32_t, uint32_t) { frame.rightReleased = 1; }

uint32_t TInputListener::GetLastChar() { return frame.lastChar; }
int32_t TInputListener::WasLeftButtonPressed() { return frame.leftPressed; }
int32_t TInputListener::WasRightButtonPressed() { return frame.rightPressed; }
int32_t TInputListener::WasLeftButtonReleased() { return frame.leftReleased; }
int32_t TInputListener::WasRightButtonReleased() { return frame.rightReleased; }
int32_t TInputListener::WasEscapePressed() { return frame.escapePressed; }
int32_t TInputListener::WasEscapeReleased() { return frame.escapeReleased; }
int32_t TInputListener::IsLeftButtonDown() { return leftHeld; }
int32_t TInputListener::IsEscapeDown() { return escapeHeld; }
bool TInputListener::IsAltDown() { return altHeld; }

void TInputListener::ResetLeftButtonPressed() { frame.leftPressed = 0; }
void TInputListener::ResetRightButtonPressed() { frame.rightPressed = 0; }
void TInputListener::ResetLeftButtonReleased() { frame.leftReleased = 0; }
void TInputListener::ResetRightButtonReleased() { frame.rightReleased = 0; }
void TInputListener::ResetAltDown() { altHeld = false; }
void TInputListener::ResetFrameInput() { frame = FrameInput(); }

int32_t TInputListener::IsKeyDown(uint32_t virtualKey, bool consume)
{
    auto& keys = heldKeys();
    const auto found = keys.find(virtualKey);
    if (found == keys.end())
        return 0;
    if (consume)
        keys.erase(found);
    return 1;
}

uint32_t TInputListener::GetHeldKeys(uint32_t* keys, uint32_t capacity)
{
    uint32_t count = 0;
    for (uint32_t key : heldKeys()) {
        // Counting goes on past the capacity: with 5 keys held and room for 3, three are written
        // and 5 is returned, so a caller must bound its reads by the capacity.
        if (count < capacity)
            keys[count] = key;
        ++count;
    }
    return count;
}

void TInputListener::Attach()
{
    // Without a render window this does nothing and reports nothing, so the call has to come once
    // one exists.
    if (gRenderWnd)
        gRenderWnd->attachInputHandler(&Instance(), false);
}

void TInputListener::Detach() {}
