#pragma once
// A one-dimensional key-frame curve: keys sorted by time, joined segment by
// segment by the interpolation of the segment's first key, optionally
// repeating after the last key (looped right) and before the first (looped
// left).  Evaluation never gives NaN for a finite time: degenerate segments
// (no Bezier root, a vertical Hermite tangent, looping over a zero span) fall
// back to a plain value.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "interp/interp_key.h"

namespace Interp {

class Track {
public:
    // Inserts before the first key with a greater time (equal times keep the
    // order of adding); returns the index.
    uint32_t addKey(const Key& key);
    void removeKey(uint32_t index);
    uint32_t getNumKeys() const { return static_cast<uint32_t>(keys_.size()); }
    const Key& getKey(uint32_t index) const { return keys_[index]; }
    Key& getKey(uint32_t index) { return keys_[index]; }
    bool isEmpty() const { return keys_.empty(); }
    bool isLoopedRight() const { return loopedRight_; }
    void setLoopedRight(bool looped) { loopedRight_ = looped; }
    bool isLoopedLeft() const { return loopedLeft_; }
    void setLoopedLeft(bool looped) { loopedLeft_ = looped; }

    // The first i with key[i] <= time <= key[i + 1], or -1.
    int32_t findSegment(float time) const;
    // The curve's value at the time; 0 without keys.  Looping applies only
    // when allowed.
    float evaluate(float time, bool allowLooping) const;

private:
    float evaluateSegment(uint32_t index, float u) const;

    std::vector<Key> keys_;
    bool loopedRight_ = false;
    bool loopedLeft_ = false;
};

}  // namespace Interp
