#pragma once
// Whole-buffer sound effects: a Sound holds the decoded audio, each SoundInst
// is one playing copy bound to the channel whose master volume scales it.
// DummySound and DummySoundInst are the silent stand-ins used when there is
// no sound device.

#include <string>

#include <boost/noncopyable.hpp>

#include "intrusive_ptr/intrusive_ptr.h"
#include "name/name.h"

class SoundThread;
class SoundInst;

class Sound : public virtual IntrusivePtrBase, private boost::noncopyable {
public:
    explicit Sound(const std::string& name);
    ~Sound() override = default;

    // Takes the other sound's name; the audio stays as first loaded.  The
    // manager's reload hands a reloaded file over through this.
    virtual Sound& assign(const Sound& other);
    // Length in seconds.
    virtual float getLength() const = 0;
    // A new, stopped instance bound to the channel.  The caller owns it;
    // deleting it stops it.
    virtual SoundInst* createInst(SoundThread* channel) = 0;

    const Name<Sound>& getName() const { return name_; }

private:
    Name<Sound> name_;
};

class SoundInst : private boost::noncopyable {
public:
    SoundInst(SoundThread* channel, Sound* sound);
    // Releases the sound.
    virtual ~SoundInst() = default;

    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() const = 0;
    // Whether the instance holds an output: from play until it stops or ends.
    virtual bool hasSource() const = 0;
    virtual bool isPaused() const = 0;
    // Starts from the position, or resumes when paused.
    virtual void play() = 0;
    // Stops, gives the output back and sets the position to 0.
    virtual void stop() = 0;
    virtual void pause() = 0;
    // Moves the position (a fraction 0..1 of the length).
    virtual void rewind(float position) = 0;
    // Applies an output gain of the channel's master volume times volume.
    virtual void setVolumeImpl(float volume) = 0;

    // Limits the volume to 0..1, keeps it and applies it.
    void setVolume(float volume);
    float getVolume() const { return volume_; }

    SoundThread* getChannel() const { return channel_; }
    Sound* getSound() const { return sound_.get(); }
    float getPosition() const { return position_; }
    void setPosition(float position) { position_ = position; }

private:
    SoundThread* channel_;
    IntrusivePtr<Sound> sound_;
    float volume_ = 1.0f;
    float position_ = 0.0f;
};

// Silent sound of length 0.
class DummySound : public Sound {
public:
    explicit DummySound(const std::string& name) : Sound(name) {}

    float getLength() const override { return 0.0f; }
    SoundInst* createInst(SoundThread* channel) override;
};

// Never plays: every operation does nothing and every question answers false,
// so an owner waiting for hasSource() to turn false lets it go at once.
class DummySoundInst : public SoundInst {
public:
    DummySoundInst(SoundThread* channel, Sound* sound) : SoundInst(channel, sound) {}

    void setLooping(bool) override {}
    bool isLooping() const override { return false; }
    bool hasSource() const override { return false; }
    bool isPaused() const override { return false; }
    void play() override {}
    void stop() override {}
    void pause() override {}
    void rewind(float) override {}
    void setVolumeImpl(float) override {}
};
