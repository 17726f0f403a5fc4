#pragma once
// The two concrete kinds of typed animation: a constant (one value, length
// 0) and a key-frame animation (keys, each a value with the time since the
// previous key, and an interpolator that gives the values between keys).
//
// A key-frame cursor remembers how many keys it passed and how long ago, so
// a forward move costs only the keys passed; a move back starts again from
// the first key.  A key counts as passed kKeyEpsilon before its time.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "animation/animation.h"
#include "logger/logger.h"

template <class T>
class AnimationConstant : public AnimationTyped<T> {
public:
    explicit AnimationConstant(const T& value) : value_(value) {}

    double getLength() const override { return 0.0; }
    void moveCursor(AnimationCursor&, double) const override {}
    AnimationCursor* createCursor() const override { return new AnimationCursorTime(); }
    AnimationInst* createInst() override { return new AnimationTypedInst<T>(this); }
    T getValue(const AnimationCursor&) const override { return value_; }

private:
    T value_;
};

class AnimationKeysCursor : public AnimationCursor {
public:
    double getTime() const override { return time; }

    // Keys passed: the cursor lies in the segment that ends at this key; the
    // key count means past the last key.
    uint32_t keyIndex = 0;
    // Seconds spent in the current segment.
    double keyTime = 0.0;
    double time = 0.0;
};

template <class T>
class AnimationKeys;

// Computes a key-frame animation's value at a cursor.  One shared, stateless
// instance per class, never deleted.
template <class T>
class AnimationKeysInterpolator {
public:
    virtual T computeValue(const AnimationKeys<T>& animation, const AnimationKeysCursor& cursor) const = 0;

protected:
    ~AnimationKeysInterpolator() = default;
};

template <class T>
class AnimationKeysInterpolatorConst;

template <class T>
class AnimationKeys : public AnimationTyped<T> {
public:
    static constexpr double kKeyEpsilon = 0.001;

    struct Key {
        T value;
        double relativeTime;  // seconds since the previous key (the start for the first)
    };

    AnimationKeys();

    double getLength() const override { return length_; }

    void moveCursor(AnimationCursor& base, double t) const override
    {
        auto& cursor = static_cast<AnimationKeysCursor&>(base);
        DEBUG_CHECK(getNumKeys() > 0);
        if (t == cursor.time)
            return;
        double remaining;
        if (t < cursor.time) {
            cursor.keyIndex = 0;
            cursor.keyTime = 0.0;
            cursor.time = 0.0;
            remaining = t;
        } else {
            remaining = t - cursor.time;
        }
        while (cursor.keyIndex < getNumKeys()) {
            const double left = keys_[cursor.keyIndex].relativeTime - kKeyEpsilon - cursor.keyTime;
            if (remaining < left) {
                cursor.keyTime += remaining;
                cursor.time += remaining;
                return;
            }
            ++cursor.keyIndex;
            cursor.time += left;
            cursor.keyTime = 0.0;
            remaining -= left;
        }
        cursor.keyTime = 0.0;
        cursor.keyIndex = getNumKeys();
        cursor.time = length_;
    }

    AnimationCursor* createCursor() const override { return new AnimationKeysCursor(); }
    AnimationInst* createInst() override { return new AnimationTypedInst<T>(this); }

    // Without keys, the value type's default.
    T getValue(const AnimationCursor& cursor) const override
    {
        if (keys_.empty())
            return T{};
        return interpolator_->computeValue(*this, static_cast<const AnimationKeysCursor&>(cursor));
    }

    uint32_t getNumKeys() const { return static_cast<uint32_t>(keys_.size()); }
    const Key& getKey(uint32_t index) const { return keys_[index]; }
    const std::vector<Key>& getKeys() const { return keys_; }
    bool isCyclic() const { return cyclic_; }
    void setCyclic(bool cyclic) { cyclic_ = cyclic; }
    const AnimationKeysInterpolator<T>* getInterpolator() const { return interpolator_; }

    // Inserted in time order, after keys at the same time; later keys keep
    // their absolute times.
    void insertKey(const T& value, double absoluteKeyTime)
    {
        DEBUG_CHECK(absoluteKeyTime >= 0);
        size_t i = 0;
        double r = absoluteKeyTime;
        while (i < keys_.size() && r - keys_[i].relativeTime >= 0) {
            r -= keys_[i].relativeTime;
            ++i;
        }
        const bool last = i == keys_.size();
        keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(i), Key{value, r});
        if (last)
            length_ += r;
        else
            keys_[i + 1].relativeTime -= r;
    }

    void appendKey(const T& value, double relativeTime)
    {
        keys_.push_back(Key{value, relativeTime});
        length_ += relativeTime;
    }

    // The key before the index; for index 0 the last key when cyclic.
    const Key* getPrevKey(uint32_t keyIndex) const
    {
        DEBUG_CHECK(keyIndex <= getNumKeys());
        if (keyIndex == 0)
            return cyclic_ && !keys_.empty() ? &keys_.back() : nullptr;
        return &keys_[keyIndex - 1];
    }
    uint32_t getNextOrSameKeyIndex(uint32_t keyIndex) const
    {
        DEBUG_CHECK(keyIndex <= getNumKeys());
        if (keyIndex + 1 < getNumKeys())
            return keyIndex + 1;
        return cyclic_ ? 0 : keyIndex;
    }
    uint32_t getPrevOrSameKeyIndex(uint32_t keyIndex) const
    {
        DEBUG_CHECK(keyIndex <= getNumKeys());
        if (keyIndex > 0)
            return keyIndex - 1;
        return cyclic_ && !keys_.empty() ? getNumKeys() - 1 : 0;
    }

    template <class Interpolator>
    void setInterpolator()
    {
        interpolator_ = &Interpolator::instance();
    }

private:
    std::vector<Key> keys_;
    bool cyclic_ = false;
    double length_ = 0.0;
    const AnimationKeysInterpolator<T>* interpolator_;
};

#include "animation/animation_keys_interpolator.h"

template <class T>
AnimationKeys<T>::AnimationKeys() : interpolator_(&AnimationKeysInterpolatorConst<T>::instance())
{
}
