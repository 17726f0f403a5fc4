/*
 * Steps texture instances through the frames of a shared texture. An instance holds just an index
 * and the time spent in that frame, and reads frames and durations from the texture on each use,
 * so replaced frames show up in existing instances. Constructing an instance attaches it to the
 * update group, whose first use hooks the group into the update tree; from there each update
 * reaches the instances' handleUpdate().
 */
#include "engine/texture.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "logger/logger.h"
#include "profiler/profiler.h"

// ---------------------------------------------------------------------------
// TextureFrame

TextureFrame::TextureFrame(const char* groupName)
    : name_(Name<TextureFrame>::createUniqueName(groupName))
{
}

TextureFrame::~TextureFrame() = default;

// ---------------------------------------------------------------------------
// Texture

Texture::Texture(const char* name) : name_(name) {}

Texture::Texture(const char* name, TextureFrame* frame, double duration) : name_(name)
{
    addFrame(frame, duration);
}

// Copies pointers, so both textures share the frame objects. Instances are not told, and their
// stored index may now exceed the frame count.
Texture& Texture::operator=(const Texture& other)
{
    if (this != &other) {
        name_ = other.name_;
        frames_ = other.frames_;
    }
    return *this;
}

void Texture::addFrame(const boost::intrusive_ptr<TextureFrame>& frame, double duration)
{
    frames_.push_back(FrameEntry{duration, frame});
}

// With no frames there is nothing to refer to, hence the exception. Past the debug check, an index
// too high falls back to the last frame: 7 of 3 frames gives frame 2.
TextureFrame& Texture::getFrame(uint32_t index) const
{
    if (frames_.empty())
        throw std::runtime_error("No textures");
    DEBUG_CHECK(index < frames_.size());
    if (index >= frames_.size())
        index = uint32_t(frames_.size() - 1);
    return *frames_[index].frame;
}

double Texture::getFrameTime(uint32_t index) const
{
    DEBUG_CHECK(index < frames_.size());
    if (index >= frames_.size())
        return 0.0;
    return frames_[index].duration;
}

TextureInst* Texture::createInst()
{
    DEBUG_CHECK(frames_.size());
    return new TextureInst(this);
}

// ---------------------------------------------------------------------------
// TextureInst

TextureInst::TextureInst(Texture* texture) : texture_(texture)
{
    UpdateGroup<TextureInst>::instance().attachMember(this);
}

// The bases are default-constructed, so the copy starts with its own reference count and handler
// links; it then joins the group itself and continues from the source's frame and time.
TextureInst::TextureInst(const TextureInst& other)
    : IntrusivePtrBase(),
      UpdateHandler(),
      texture_(other.texture_),
      currentFrame_(other.currentFrame_),
      time_(other.time_)
{
    UpdateGroup<TextureInst>::instance().attachMember(this);
}

TextureInst::~TextureInst() = default;

uint32_t TextureInst::getCurrentFrameIndex() const
{
    // A reload may have left the texture with fewer frames than the index
    // assumes: the index wraps round until the next step stores it in range.
    uint32_t n = texture_->getNumFrames();
    // Index 5 with 3 frames left gives 2; the test for zero avoids a modulo by zero.
    return n ? currentFrame_ % n : 0;
}

TextureFrame& TextureInst::getCurrentFrame()
{
    return texture_->getFrame(getCurrentFrameIndex());
}

const TextureFrame& TextureInst::getCurrentFrame() const
{
    return texture_->getFrame(getCurrentFrameIndex());
}

float TextureInst::getAnimFactor() const
{
    if (!texture_->getNumFrames())
        return 0.0f;
    double d = texture_->getFrameTime(getCurrentFrameIndex());
    // Guards the division against zero and minute durations. Otherwise 0.05 s into a 0.2 s frame
    // gives 0.25.
    if (d < double(FLT_MIN))
        return 0.0f;
    return float(time_ / d);
}

void TextureInst::handleUpdate(double dt)
{
    const uint32_t n = texture_->getNumFrames();
    if (n < 2)
        return;
    currentFrame_ = getCurrentFrameIndex();
    time_ += dt;
    // An infinite time would stay infinite after every subtraction and the loop would not end; NaN
    // would freeze the animation.
    if (!std::isfinite(time_))
        time_ = 0.0;

    // A frame is left once more than its full duration has been spent in it.
    uint32_t steps = 0;
    double duration;
    // With durations 0.1 and 0.2, a time of 0.35 passes both frames and stops in frame 0 with 0.05
    // left.
    while ((duration = texture_->getFrameTime(currentFrame_)) < time_) {
        if (steps == n) {
            // A whole turn has been passed.  Frames that all last 0 s would be
            // passed over for ever: stop there.  Otherwise take the whole turns
            // that remain at once.
            double turn = 0.0;
            for (uint32_t i = 0; i < n; ++i)
                turn += texture_->getFrameTime(i);
            if (!(turn > 0.0)) {
                time_ = 0.0;
                break;
            }
            // One turn is held back because the current duration is still subtracted below and
            // must not make the time negative. With two frames of 0.5 s and 10.25 s left, 9 turns
            // go, 1.25 remains, and two more steps leave 0.25.
            double turns = std::floor(time_ / turn) - 1.0;
            if (turns > 0.0)
                time_ -= turns * turn;
            steps = 0;
        }
        time_ -= duration;
        currentFrame_ = (currentFrame_ + 1) % n;
        ++steps;
    }
}

// ---------------------------------------------------------------------------
// UpdateGroup<TextureInst>

template <>
UpdateGroup<TextureInst>& UpdateGroup<TextureInst>::instance()
{
    // Built on the first call, which comes from the first instance's constructor at the latest.
    static UpdateGroup<TextureInst> group;
    return group;
}

template <>
UpdateGroup<TextureInst>::UpdateGroup()
{
    UpdateHandler::root().attachAfter(this, false);
}

template <>
void UpdateGroup<TextureInst>::handleUpdate(double dt)
{
    PROFILER_SCOPE_STATIC("UpdateGroup<class TextureInst>::handleUpdate", "");
    members_.dispatch(&UpdateHandler::handleUpdate, dt);
}
