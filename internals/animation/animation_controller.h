#pragma once
// The per-node animation controller: the animation-set instances attached to
// one target (a scene node), each with a weight, advanced and applied once
// per frame by the target's update.
//
// The entries are kept in the order they were added.  A slot whose entry is
// no longer live was removed and disappears at the next update, so removals
// made while the entries are being walked never shift them.
//
// This is the controller's frame: its storage, its switch, the per-frame
// steps and the by-name interface the node uses.  Set instances plug into
// the entries once animation sets exist; until then a controller holds no
// entries, every by-name lookup finds nothing and the per-frame steps only
// keep the entry list tidy.
//
// Main thread only.

#include <cstddef>
#include <optional>
#include <vector>

#include "name/name.h"

struct AnimationSetTag;  // kind of the names of animation sets
template <class T>
class AnimationSetInst;

template <class T>
class AnimationController {
public:
    using SetName = Name<AnimationSetTag>;

    struct Entry {
        // Skipped by applyAnimations while false; set when the entry is added
        // and whenever it is played.
        bool active = true;
        // Multiplies the weights of all the set's members when mixing.
        float weight = 1.0f;
    };

    AnimationController() = default;
    AnimationController(const AnimationController&) = delete;
    AnimationController& operator=(const AnimationController&) = delete;

    bool isEnabled() const { return enabled_; }
    // While disabled, update and applyAnimations do nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Slots, live or not, until the next update erases the dead ones.
    size_t getNumEntries() const { return entries_.size(); }
    bool isEntryLive(size_t index) const { return index < entries_.size() && entries_[index].has_value(); }

    // Advances every live entry's instance by dt, then erases the slots that
    // are no longer live, from the last to the first.
    void update(double dt)
    {
        if (!enabled_)
            return;
        for (size_t i = entries_.size(); i-- > 0;)
            if (!entries_[i])
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Mixes the values of the live, active entries and writes them into the
    // target.
    void applyAnimations(T& target)
    {
        if (!enabled_)
            return;
    }

    // Makes this controller a copy of the other one for a cloned target: the
    // same slots and weights, each with a fresh, stopped instance.
    void copyFrom(const AnimationController& other)
    {
        entries_ = other.entries_;
        enabled_ = other.enabled_;
    }

    // Drops every entry at once.
    void removeAllAnimationSets() { entries_.clear(); }

    // By name: an entry answers to its instance's alias, else to its set's
    // name; the first live entry in order that answers is used.
    bool hasEntry(const SetName& name) const { return findIndexByName(name) != kNone; }
    // Marks the entry active and starts its instance; the instance's own
    // looped flag is used when none is given.  False when no entry answers.
    bool play(const SetName& name, std::optional<bool> looped, bool forward)
    {
        const size_t index = findIndexByName(name);
        if (index == kNone)
            return false;
        entries_[index]->active = true;
        return true;
    }
    bool stop(const SetName& name) { return findIndexByName(name) != kNone; }
    bool setTime(const SetName& name, double time) { return findIndexByName(name) != kNone; }
    bool isPlaying(const SetName& name) const { return false; }
    // The instance of the entry, or null.
    AnimationSetInst<T>* getInstance(const SetName& name) const { return nullptr; }
    bool setAlias(const SetName& name, const SetName& alias) { return findIndexByName(name) != kNone; }
    // The length in seconds of the entry's set; empty when no entry answers.
    std::optional<double> getAnimationSetLength(const SetName& name) const { return std::nullopt; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t findIndexByName(const SetName& name) const
    {
        // No entry carries an instance to answer to a name yet.
        return kNone;
    }

    std::vector<std::optional<Entry>> entries_;
    bool enabled_ = true;
};
