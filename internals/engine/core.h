#pragma once
// One step of the main loop: runs the update tree and tells the loop whether
// to go on.  Quitting is requested by the render system when its last window
// closes and by the game's exit commands; once requested it stays requested
// until restart.

class Core {
public:
    static Core& instance();

    // Runs the update tree for a frame of dt seconds; false once quit was
    // requested, also during this very update.
    bool update(double dt);
    void quit() { quit_ = true; }

    bool isQuitRequested() const { return quit_; }
    // Forgets the quit request and the frame time, as at the program's start
    // (for a run of the main loop that starts over within one process).
    void restart()
    {
        quit_ = false;
        frameTime_ = 0.0;
    }
    // The frame time passed to the last update.
    double getFrameTime() const { return frameTime_; }

private:
    Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    bool quit_ = false;
    double frameTime_ = 0.0;
};
