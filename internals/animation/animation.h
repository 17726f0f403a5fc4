#pragma once
// Animations describe how one value changes over time; instances play them.
//
// An animation is a shared resource without playing state: any number of
// instances play it at once, each with its own cursor (a position the
// animation itself moves and reads), its play, direction and loop flags.
// Each frame the owner advances an instance by the frame time; the instance
// asks its animation to move the cursor and then refreshes its value.
//
// Four value types are animated: float, Vector3, ZoomValue and a counted
// reference to a texture instance ("picture", instantiated by the engine).
//
// Main thread only.

#include <cmath>
#include <memory>

#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"

class AnimationInst;

// A uniform scale of a 2D object about a point: the object's anchor (in its
// own unscaled coordinates) lands on the parent anchor (in its parent's).
struct ZoomValue {
    Vector2 parentAnchor{0.0f, 0.0f};
    Vector2 localAnchor{0.0f, 0.0f};
    float scale = 0.0f;

    // The object's local position that realises the zoom (z = 0).
    Vector3 calcObjectLocalPosition() const
    {
        const float sx = localAnchor.x * scale;
        const float sy = localAnchor.y * scale;
        return Vector3(parentAnchor.x - sx, parentAnchor.y - sy, 0.0f);
    }
};

// A position inside one animation; only ever given back to the animation
// that made it.  Exactly one owner deletes it.
class AnimationCursor {
public:
    virtual ~AnimationCursor() = default;
    virtual double getTime() const = 0;
};

// The cursor of animations that need nothing but the time.
class AnimationCursorTime : public AnimationCursor {
public:
    double getTime() const override { return time; }
    double time = 0.0;
};

class Animation : public virtual IntrusivePtrBase {
public:
    Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Takes the content of a freshly loaded animation of the same kind (a
    // reload); the base keeps its own content.
    virtual Animation& assign(const Animation& other) { return *this; }
    virtual double getLength() const = 0;
    // Moves the cursor to the absolute time in seconds.
    virtual void moveCursor(AnimationCursor& cursor, double time) const = 0;
    // A new cursor at time 0, owned by the caller.
    virtual AnimationCursor* createCursor() const = 0;
    // A new instance, for the caller to hold by intrusive pointer.
    virtual AnimationInst* createInst() = 0;
};

template <class T>
class AnimationTyped : public Animation {
public:
    // The value at the cursor (a new reference for pictures).
    virtual T getValue(const AnimationCursor& cursor) const = 0;
};

// One playing instance: an owned cursor and the play, direction and loop
// flags.  Stopped when made.
class AnimationInst : public virtual IntrusivePtrBase {
public:
    explicit AnimationInst(Animation* animation) : animation_(animation), cursor_(animation->createCursor()) {}
    AnimationInst(const AnimationInst&) = delete;
    AnimationInst& operator=(const AnimationInst&) = delete;
    ~AnimationInst() override
    {
        cursor_.reset();
        animation_.reset();
    }

    // Advances the time by dt in the direction while playing.
    virtual void update(double dt)
    {
        if (!playing_)
            return;
        setTime(forward_ ? cursor_->getTime() + dt : cursor_->getTime() - dt);
    }
    // Called after every move of the cursor by setTime.
    virtual void onTimeChanged() = 0;

    // The time is not touched: an instance stopped at its end ends again at
    // its next update unless the caller sets the time first.
    void play(bool looped, bool forward)
    {
        playing_ = true;
        looped_ = looped;
        forward_ = forward;
    }
    void stop() { playing_ = false; }

    // Wraps a time out of 0..length when looped, else clamps it and stops.
    void setTime(double time)
    {
        const double length = animation_->getLength();
        if (time < 0.0 || time > length) {
            if (looped_) {
                // A looped instance of a length-0 animation stays at 0.
                if (length > 0.0)
                    time = time >= 0.0 ? std::fmod(time, length) : length - std::fmod(-time, length);
                else
                    time = 0.0;
            } else {
                playing_ = false;
                time = time < 0.0 ? 0.0 : length;
            }
        }
        animation_->moveCursor(*cursor_, time);
        onTimeChanged();
    }

    double getTime() const { return cursor_->getTime(); }
    bool isPlaying() const { return playing_; }
    bool isForward() const { return forward_; }
    bool isLooped() const { return looped_; }
    void setLooped(bool looped) { looped_ = looped; }
    Animation* getAnimation() const { return animation_.get(); }

protected:
    const AnimationCursor& getCursor() const { return *cursor_; }

private:
    IntrusivePtr<Animation> animation_;
    std::unique_ptr<AnimationCursor> cursor_;
    bool playing_ = false;
    bool forward_ = true;
    bool looped_ = false;
};

template <class T>
class AnimationTypedInst : public AnimationInst {
public:
    // Holds the value at time 0 of a fresh cursor at once.
    explicit AnimationTypedInst(AnimationTyped<T>* animation)
        : AnimationInst(animation), typed_(animation), value_(animation->getValue(getCursor()))
    {
    }

    void onTimeChanged() override { value_ = typed_->getValue(getCursor()); }
    const T& getCurrentValue() const { return value_; }

private:
    AnimationTyped<T>* typed_;  // kept alive by the base
    T value_;
};
