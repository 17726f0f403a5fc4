#pragma once
// A streamed sound as a channel's worker sees it.  Once a channel has played a
// stream, the channel owns it and deletes it when it ends, when its fade-out is
// complete, when it is stopped without a fade and when the channel goes away.

#include <boost/noncopyable.hpp>

class SoundStream : private boost::noncopyable {
public:
    // Stops the output and frees the back end's resources.
    virtual ~SoundStream() = default;
    // Refills and keeps the stream playing with an output gain of its own
    // volume times master; false once it has ended and may be deleted.
    virtual bool update(float master) = 0;
    // The stream's own volume, applied at its next update.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() const = 0;
    // Counted pause: the first pause halts the output, output resumes when
    // every pause has been undone.
    virtual void pause() = 0;
    virtual void unpause() = 0;
    virtual bool isPaused() const = 0;
};
