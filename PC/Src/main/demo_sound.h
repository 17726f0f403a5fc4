#pragma once
// The sample location's sound: the menu music streamed in a loop on a channel
// of its own, and a click effect played on demand.  Silent where no sound
// device exists.  Main thread only; it must go before the sound system.

#include <memory>
#include <vector>

#include "intrusive_ptr/intrusive_ptr.h"

class Sound;
class SoundInst;
class SoundStream;
class SoundThread;

class DemoSound {
public:
    // Brings up the sound system on first use and starts the music.
    DemoSound();
    // Stops the music and the effects still playing.
    ~DemoSound();

    // Plays the click effect once.
    void click();
    // Once a frame: the sound system's refresh, then finished clicks go.
    void update();

private:
    std::unique_ptr<SoundThread> music_;
    SoundStream* theme_ = nullptr;
    IntrusivePtr<Sound> click_;
    std::vector<std::unique_ptr<SoundInst>> clicks_;
};
