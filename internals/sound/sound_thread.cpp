/*
 * Plays streams on a worker thread, which finds them in three lists: playing, fading in and fading
 * out. play adds a new stream to one of the first two, stop moves it to the fading-out list or
 * deletes it, and run updates the streams and deletes those that have ended. One mutex guards the
 * lists and the streams in them; a stream sits in one list at a time and is deleted under that
 * lock. Master volume, mute and the stop flag are atomics, read without it.
 */
#include "sound/sound_thread.h"

#include <algorithm>

#include "logger/logger.h"
#include "sound/sound_stream.h"
#include "sound/sound_system.h"

namespace {

float clampUnit(float value)
{
    // Written so that NaN comes out as 0.
    return value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
}

} // namespace

float SoundThread::Fade::fraction() const
{
    // A duration of zero, below zero or NaN counts as a finished fade, which also keeps the
    // division below from seeing zero. With 0.5 s elapsed of 2 s the result is 0.25.
    if (!(duration > 0.0))
        return 1.0f;
    return std::min(static_cast<float>(elapsed / duration), 1.0f);
}

void SoundThread::Fade::advance(int64_t now)
{
    // A reading taken before the fade began (the worker reads the clock
    // before it takes the lock) adds nothing.
    if (now > counted) {
        // Microseconds become seconds: counted at 1000000 and now at 1250000 add 0.25. Moving
        // counted up to now keeps the same stretch from being added twice.
        elapsed += static_cast<double>(now - counted) / 1000000.0;
        counted = now;
    }
}

SoundThread::SoundThread() : SoundThread(std::make_unique<SteadySoundThreadTiming>()) {}

SoundThread::SoundThread(std::unique_ptr<SoundThreadTiming> timing)
    : timing_(timing ? std::move(timing) : std::make_unique<SteadySoundThreadTiming>())
{
    if (SoundSystem* system = SoundSystem::instance())
        system->registerThread(this);
    // Started last, because run uses the timing, the mutex and the lists at once.
    worker_ = std::thread(&SoundThread::run, this);
}

SoundThread::~SoundThread()
{
    // The worker runs on this object's members, so it has to be joined before they are destroyed.
    // After onSystemGone this finds no worker and empty lists, and does nothing more.
    stopAndRelease();
    unlink();
}

void SoundThread::onSystemGone()
{
    stopAndRelease();
}

void SoundThread::stopAndRelease()
{
    // Set before the interrupt, so that a worker woken by it sees the flag and leaves its loop.
    stop_.store(true);
    timing_->interrupt();
    // Joined before the mutex is taken: the worker locks it on every pass, and holding it here
    // would leave both waiting for each other. The test lets a second call through, as joining
    // twice throws.
    if (worker_.joinable())
        worker_.join();
    // The worker is gone: only callers on the main thread remain.
    std::lock_guard<std::mutex> lock(mutex_);
    for (SoundStream* stream : playing_)
        delete stream;
    for (const Fade& fade : fadingIn_)
        delete fade.stream;
    for (const Fade& fade : fadingOut_)
        delete fade.stream;
    playing_.clear();
    fadingIn_.clear();
    fadingOut_.clear();
}

SoundStream* SoundThread::play(const std::string& name, bool looped, double fadeIn)
{
    // A channel whose worker has stopped (its system went) plays nothing.
    if (stop_.load())
        return nullptr;
    SoundSystem* system = SoundSystem::instance();
    if (!system)
        return nullptr;
    // Created before the lock is taken, so the worker can go on feeding other streams meanwhile.
    SoundStream* stream = system->createStream(name, looped);
    if (!stream)
        return nullptr;
    const int64_t now = timing_->nowMicroseconds();
    std::lock_guard<std::mutex> lock(mutex_);
    // A fade-in enters with nothing elapsed and not yet sounding; run starts its clock after the
    // first update. Zero, negative and NaN times go straight to the playing list.
    if (fadeIn > 0.0)
        fadingIn_.push_back({stream, fadeIn, 0.0, now, false});
    else
        playing_.push_back(stream);
    timing_->interrupt();
    return stream;
}

void SoundThread::stop(SoundStream* stream, double fadeOut)
{
    if (!stream)
        return;
    const int64_t now = timing_->nowMicroseconds();
    std::lock_guard<std::mutex> lock(mutex_);
    const bool fade = fadeOut > 0.0;

    auto inPlaying = std::find(playing_.begin(), playing_.end(), stream);
    if (inPlaying != playing_.end()) {
        // Taken off the list under the lock before it is deleted or moved, so the worker can
        // neither be inside its update nor meet it again here.
        playing_.erase(inPlaying);
        if (fade) {
            fadingOut_.push_back({stream, fadeOut, 0.0, now, true});
            timing_->interrupt();
        } else {
            delete stream;
        }
        return;
    }

    auto byStream = [stream](const Fade& f) { return f.stream == stream; };
    auto inFadingIn = std::find_if(fadingIn_.begin(), fadingIn_.end(), byStream);
    if (inFadingIn != fadingIn_.end()) {
        // The fade-out starts from the level the fade-in has reached by now
        // (a paused one has stood still since the worker saw it paused).
        if (!stream->isPaused() && inFadingIn->sounding)
            inFadingIn->advance(now);
        const float reached = inFadingIn->fraction();
        fadingIn_.erase(inFadingIn);
        if (fade) {
            // The gain of a fade-out is 1 minus its fraction, so it is entered part-way to match
            // the level reached. A 2 s fade-in stopped at 0.5 s has reached 0.25; a 4 s fade-out
            // then starts with 3 s elapsed, again at gain 0.25, and lasts 1 s more.
            fadingOut_.push_back({stream, fadeOut, fadeOut * (1.0 - reached), now, true});
            timing_->interrupt();
        } else {
            delete stream;
        }
        return;
    }

    auto inFadingOut = std::find_if(fadingOut_.begin(), fadingOut_.end(), byStream);
    if (inFadingOut != fadingOut_.end()) {
        if (fade) {
            // Same level, fading on at the new speed.
            if (!stream->isPaused())
                inFadingOut->advance(now);
            const float reached = inFadingOut->fraction();
            inFadingOut->duration = fadeOut;
            // Rescaling elapsed along with duration keeps the fraction, and so the gain. At 1 s of
            // 4 s the fraction is 0.25; a new time of 2 s gives 0.5 s elapsed, gain still 0.75 and
            // 1.5 s left.
            inFadingOut->elapsed = fadeOut * reached;
        } else {
            fadingOut_.erase(inFadingOut);
            delete stream;
        }
    }
}

// The caller must hold the mutex, since the worker moves streams between lists. Only addresses are
// compared, because the stream behind the handle may already be deleted.
bool SoundThread::holdsLocked(SoundStream* stream) const
{
    if (!stream)
        return false;
    auto byStream = [stream](const Fade& f) { return f.stream == stream; };
    return std::find(playing_.begin(), playing_.end(), stream) != playing_.end() ||
           std::any_of(fadingIn_.begin(), fadingIn_.end(), byStream) ||
           std::any_of(fadingOut_.begin(), fadingOut_.end(), byStream);
}

bool SoundThread::isStreamPlaying(SoundStream* stream)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return holdsLocked(stream);
}

bool SoundThread::withStream(SoundStream* stream, const std::function<void(SoundStream&)>& op)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!holdsLocked(stream))
        return false;
    // Runs with the mutex held, and std::mutex is not recursive, so a call back into this channel
    // would lock it twice. With an empty op the result still tells whether the stream is held.
    if (op)
        op(*stream);
    return true;
}

void SoundThread::setStreamVolume(SoundStream* stream, float volume)
{
    const float limited = clampUnit(volume);
    const bool held = withStream(stream, [limited](SoundStream& s) { s.setVolume(limited); });
    DEBUG_CHECK(held);
}

float SoundThread::getStreamVolume(SoundStream* stream)
{
    float volume = 0.0f;
    const bool held = withStream(stream, [&volume](SoundStream& s) { volume = s.getVolume(); });
    DEBUG_CHECK(held);
    return volume;
}

void SoundThread::setMasterVolume(float volume)
{
    masterVolume_.store(clampUnit(volume));
    timing_->interrupt();
}

float SoundThread::getMasterVolume() const
{
    // Muting leaves the stored master volume alone, so unmuting brings back the last value set,
    // even one set while muted.
    return mute_.load() ? 0.0f : masterVolume_.load();
}

void SoundThread::setMute(bool mute)
{
    mute_.store(mute);
    timing_->interrupt();
}

// Each pass handles the playing list, then fade-ins, then fade-outs, all under one lock. The loops
// go by index and advance only when the entry stays, since an erase moves the next entry into the
// same place.
void SoundThread::run()
{
    while (!stop_.load()) {
        const int64_t now = timing_->nowMicroseconds();

        unsigned sleepMs = 0;
        bool fading = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);

            for (size_t i = 0; i < playing_.size();) {
                if (playing_[i]->update(getMasterVolume())) {
                    ++i;
                } else {
                    delete playing_[i];
                    playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }

            for (size_t j = 0; j < fadingIn_.size();) {
                Fade& fade = fadingIn_[j];
                if (fade.stream->isPaused()) {
                    // Stands still: the paused time is not counted later.
                    fade.counted = std::max(fade.counted, now);
                    ++j;
                    continue;
                }
                if (!fade.sounding) {
                    // The first update starts the output at gain 0 once it
                    // has decoded; the fade counts from then on.
                    const bool more = fade.stream->update(0.0f);
                    fade.sounding = true;
                    // The clock is read again because now dates from before the decoding; counting
                    // from now would skip the start of the fade. The maximum keeps counted from
                    // moving back.
                    fade.counted = std::max(fade.counted, timing_->nowMicroseconds());
                    if (more) {
                        ++j;
                    } else {
                        delete fade.stream;
                        fadingIn_.erase(fadingIn_.begin() + static_cast<std::ptrdiff_t>(j));
                    }
                    continue;
                }
                fade.advance(now);
                const float f = fade.fraction();
                if (!fade.stream->update(getMasterVolume() * f)) {
                    delete fade.stream;
                    fadingIn_.erase(fadingIn_.begin() + static_cast<std::ptrdiff_t>(j));
                } else if (fade.duration <= fade.elapsed) {
                    // The playing list has already been handled in this pass, so the stream is not
                    // updated twice. It is copied before the erase, which leaves the fade
                    // reference pointing at another entry or past the end.
                    playing_.push_back(fade.stream);
                    fadingIn_.erase(fadingIn_.begin() + static_cast<std::ptrdiff_t>(j));
                } else {
                    ++j;
                }
            }

            for (size_t k = 0; k < fadingOut_.size();) {
                Fade& fade = fadingOut_[k];
                if (fade.stream->isPaused()) {
                    fade.counted = std::max(fade.counted, now);
                    ++k;
                    continue;
                }
                fade.advance(now);
                const float f = fade.fraction();
                // The update comes first in the condition, so it also runs on the last pass, where
                // the fraction is 1 and the gain 0.
                if (!fade.stream->update(getMasterVolume() * (1.0f - f)) ||
                    fade.duration <= fade.elapsed) {
                    delete fade.stream;
                    fadingOut_.erase(fadingOut_.begin() + static_cast<std::ptrdiff_t>(k));
                } else {
                    ++k;
                }
            }

            // More playing streams mean shorter sleeps: 2000 ms with none, 1000 with one, 500 with
            // three. The added 1 avoids dividing by zero.
            sleepMs = 2000u / static_cast<unsigned>(playing_.size() + 1);
            fading = !fadingIn_.empty() || !fadingOut_.empty();
        }
        // A fade changes gain once per pass, so passes must come often: a 1 s fade gets about 50
        // steps.
        if (fading)
            sleepMs = 20;
        // Sleeps after the lock's block has closed, so that callers can reach the lists in the
        // meantime.
        timing_->sleep(std::chrono::milliseconds(sleepMs));
    }
}
