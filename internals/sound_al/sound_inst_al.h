#pragma once
// One playing copy of a SoundAL on a source borrowed from the sound system's
// pool.  While it holds a source it is in the system's live list, whose
// per-frame refresh keeps its gain and position current and notices its end.
// Main thread only; deleting it stops it.

#include <AL/al.h>

#include <optional>

#include <boost/intrusive/list.hpp>

#include "sound/sound.h"

class SoundAL;

using SoundInstALHook =
    boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;

class SoundInstAL : public SoundInst, public SoundInstALHook {
public:
    using LiveList = boost::intrusive::list<SoundInstAL, boost::intrusive::constant_time_size<false>>;

    SoundInstAL(SoundThread* channel, SoundAL* sound);
    // Stops, leaves the live list, releases the sound.
    ~SoundInstAL() override;

    // Stored; applied at once to a held source.
    void setLooping(bool looping) override;
    bool isLooping() const override { return looping_; }
    bool hasSource() const override { return source_.has_value(); }
    // Holds a source and it is paused.
    bool isPaused() const override;
    // Takes a source when it has none (nothing happens when the pool is
    // empty), starting from the position; then plays at the channel's
    // master volume times the instance's volume.
    void play() override;
    // Gives the source back; the position becomes 0.
    void stop() override;
    void pause() override;
    // Position as a fraction 0..1 of the length; moves a held source at once.
    void rewind(float position) override;
    // Gain of a held source = channel master volume x volume.
    void setVolumeImpl(float volume) override;

    std::optional<ALuint> getSource() const { return source_; }

private:
    float masterVolume() const;

    SoundAL* sound_;
    bool looping_ = false;
    std::optional<ALuint> source_;
};
