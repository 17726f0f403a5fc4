#pragma once
// The game's one receiver of window input.  The render window calls the
// handler operations from its message pump at the end of a frame; the
// listener only records what happened: per-frame flags (the last character,
// button presses and releases, Esc pressed and released), held flags (left
// button, Esc, Alt) and the set of keys held down.  The controllers of the
// next frame read the flags and clear them with `ResetFrameInput` once used;
// the frame loop asks the held-key set for Alt+F4 and the cheat keys.
//
// The state is the program's (one listener, `Instance`); main thread only.

#include <cstdint>

#include "engine/input_handler.h"

class TInputListener : public InputHandler {
public:
    static TInputListener& Instance();

    // Records the character code.
    void onChar(RenderWnd& wnd, int32_t code) override;
    // Adds the key to the held-key set; Alt and Esc also set their flags.
    void onKeyDown(RenderWnd& wnd, int32_t key) override;
    // Takes the key out of the set (Alt held clears only when it was in it);
    // Esc always sets Esc released and clears Esc held.
    void onKeyUp(RenderWnd& wnd, int32_t key) override;
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onLeftButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onRightButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;
    void onRightButtonUp(RenderWnd& wnd, uint32_t x, uint32_t y) override;

    // This frame's values.
    static uint32_t GetLastChar();
    static int32_t WasLeftButtonPressed();
    static int32_t WasRightButtonPressed();
    static int32_t WasLeftButtonReleased();
    static int32_t WasRightButtonReleased();
    static int32_t WasEscapePressed();
    static int32_t WasEscapeReleased();
    // Held values, which `ResetFrameInput` keeps.
    static int32_t IsLeftButtonDown();
    static int32_t IsEscapeDown();
    static bool IsAltDown();

    static void ResetLeftButtonPressed();
    static void ResetRightButtonPressed();
    static void ResetLeftButtonReleased();
    static void ResetRightButtonReleased();
    // Forgets Alt (the window lost the foreground, or Alt+F4 was acted on).
    static void ResetAltDown();
    // Clears the seven per-frame values; the held ones stay.
    static void ResetFrameInput();

    // 1 while the virtual key is held, else 0; with `consume` a held key is
    // taken out of the set, so it reports 0 until it goes down again.
    static int32_t IsKeyDown(uint32_t virtualKey, bool consume);
    // The held keys in ascending order, for showing them: at most `capacity`
    // are written; the number held is returned.
    static uint32_t GetHeldKeys(uint32_t* keys, uint32_t capacity);

    // Attaches the listener to the game's render window, not owned by it.
    static void Attach();
    // Nothing to do: the listener lives until the process ends.
    static void Detach();
};
