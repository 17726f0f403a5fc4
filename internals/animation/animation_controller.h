#pragma once
// The per-node animation controller: the animation-set instances attached to
// one target (a scene node), each with a weight, advanced and applied once
// per frame by the target's update.
//
// The entries are kept in the order they were added.  A slot whose entry is
// no longer live was removed and disappears at the next update, so removals
// made while the entries are being walked never shift them.
//
// Applying gathers the current value of every member of every active entry
// into mixers grouped by applier (in applier rank order) and priority
// (ascending), then lets each applier write its mixed value: priority 0 sets
// the target's properties, higher priorities combine into its per-frame
// animation additions.  The mixers live in one map shared by every target,
// cleared before each use.
//
// Main thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "animation/animation_set.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "logger/logger.h"
#include "name/name.h"

template <class T>
class AnimationController {
public:
    using SetName = Name<AnimationSetTag>;
    using Set = AnimationSet<T>;
    using SetInst = AnimationSetInst<T>;

    struct Entry {
        // Skipped by applyAnimations while false; set when the entry is added
        // and whenever it is played.
        bool active = true;
        IntrusivePtr<SetInst> inst;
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

    void addAnimationSet(SetInst* inst, float weight)
    {
        Entry entry;
        entry.inst = inst;
        entry.weight = weight;
        entries_.push_back(entry);
    }

    // The first live entry playing the set, active or not; null when none.
    Entry* findEntry(const Set* set)
    {
        for (std::optional<Entry>& entry : entries_)
            if (entry && entry->inst->getSet() == set)
                return &*entry;
        return nullptr;
    }

    // Marks the set's entry active and plays it (with the instance's own
    // looped flag when none is given).  A set never added is reported and
    // answers false.
    bool playAnimationSet(const Set* set, std::optional<bool> looped, bool forward)
    {
        Entry* entry = findEntry(set);
        const bool found = entry != nullptr;
        if (!found) {
            LOG_MESSAGE(1, "!!! debug check (%s) failed at %s, line %d (function %s) !!!", "set", __FILE__, __LINE__,
                        __PRETTY_FUNCTION__);
            return false;
        }
        entry->active = true;
        entry->inst->play(looped.value_or(entry->inst->isLooped()), forward);
        return true;
    }

    // The first live entry playing the set is no longer live; a set not
    // attached is reported.
    void removeAnimationSet(const Set* set)
    {
        for (std::optional<Entry>& entry : entries_) {
            if (entry && entry->inst->getSet() == set) {
                entry.reset();
                return;
            }
        }
        DEBUG_NOENTRY;
    }

    // Drops every entry at once.
    void removeAllAnimationSets() { entries_.clear(); }

    // Advances every live entry's instance by dt, then erases the slots that
    // are no longer live, from the last to the first.  Entries added during
    // the walk wait for the next frame; a walk whose entries were all
    // removed by a callback ends there.
    void update(double dt)
    {
        if (!enabled_)
            return;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i]) {
                IntrusivePtr<SetInst> inst = entries_[i]->inst;
                inst->update(dt);
            }
        }
        for (size_t i = entries_.size(); i-- > 0;)
            if (!entries_[i])
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Mixes the values of the live, active entries and writes them into the
    // target.
    void applyAnimations(T& target)
    {
        if (!enabled_ || entries_.empty())
            return;
        MixMap& map = getMixMap();
        for (auto& slot : map)
            for (auto& mixer : slot.second.mixers)
                mixer.second->clear();
        bool any = false;
        for (std::optional<Entry>& entry : entries_) {
            if (!entry || !entry->active)
                continue;
            SetInst& inst = *entry->inst;
            inst.syncWithSet();
            const Set& set = *inst.getSet();
            for (uint32_t j = 0; j < set.getNumAnimations(); ++j) {
                const AnimationApplier<T>* applier = set.getAnimationApplier(j);
                AnimationInst* member = inst.getAnimationInst(j);
                if (!applier || !member)
                    continue;
                mixerFor(map, *applier, set.getAnimationPriority(j))
                    .addAnimation(set.getAnimationWeight(j) * entry->weight, *member);
                any = true;
            }
        }
        if (!any)
            return;
        for (auto& slot : map)
            for (auto& mixer : slot.second.mixers)
                if (!mixer.second->isEmpty())
                    slot.second.applier->applyMixer(target, *mixer.second, mixer.first == 0);
    }

    // Makes this controller a copy of the other one for a cloned target: the
    // same slots and weights, each with a fresh, stopped instance of the set
    // that answers to the old instance's name.
    void copyFrom(const AnimationController& other)
    {
        entries_ = other.entries_;
        enabled_ = other.enabled_;
        for (std::optional<Entry>& entry : entries_) {
            if (!entry)
                continue;
            IntrusivePtr<SetInst> fresh(entry->inst->getSet()->createInst(nullptr, false));
            fresh->setAlias(entry->inst->getName());
            entry->inst = fresh;
        }
    }

    // By name: an entry answers to its instance's alias, else to its set's
    // name; the first live entry in order that answers is used.
    bool hasEntry(const SetName& name) const { return findIndexByName(name) != kNone; }
    Entry* findByName(const SetName& name)
    {
        const size_t index = findIndexByName(name);
        return index == kNone ? nullptr : &*entries_[index];
    }
    // Marks the entry active and starts its instance; the instance's own
    // looped flag is used when none is given.  False when no entry answers.
    bool play(const SetName& name, std::optional<bool> looped, bool forward)
    {
        Entry* entry = findByName(name);
        if (!entry)
            return false;
        entry->active = true;
        entry->inst->play(looped.value_or(entry->inst->isLooped()), forward);
        return true;
    }
    bool stop(const SetName& name)
    {
        Entry* entry = findByName(name);
        if (entry)
            entry->inst->stop();
        return entry != nullptr;
    }
    bool setTime(const SetName& name, double time)
    {
        Entry* entry = findByName(name);
        if (entry)
            entry->inst->setTime(time);
        return entry != nullptr;
    }
    bool isPlaying(const SetName& name) const
    {
        const size_t index = findIndexByName(name);
        return index != kNone && entries_[index]->inst->isPlaying();
    }
    // The instance of the entry, or null.
    SetInst* getInstance(const SetName& name) const
    {
        const size_t index = findIndexByName(name);
        return index == kNone ? nullptr : entries_[index]->inst.get();
    }
    bool setAlias(const SetName& name, const SetName& alias)
    {
        Entry* entry = findByName(name);
        if (entry)
            entry->inst->setAlias(alias);
        return entry != nullptr;
    }
    // The length in seconds of the entry's set; empty when no entry answers.
    std::optional<double> getAnimationSetLength(const SetName& name) const
    {
        const size_t index = findIndexByName(name);
        if (index == kNone)
            return std::nullopt;
        return entries_[index]->inst->getSet()->getLength();
    }

    // Deletes every mixer (at exit).
    static void destroyMixMap() { getMixMap().clear(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct ApplierMixers {
        const AnimationApplier<T>* applier = nullptr;
        std::map<uint32_t, std::unique_ptr<AnimationMixer>> mixers;  // by priority
    };
    // By applier rank, so appliers apply in their fixed order.
    using MixMap = std::map<uint32_t, ApplierMixers>;

    static MixMap& getMixMap()
    {
        static MixMap map;
        return map;
    }

    static AnimationMixer& mixerFor(MixMap& map, const AnimationApplier<T>& applier, uint32_t priority)
    {
        ApplierMixers& slot = map[applier.getRank()];
        slot.applier = &applier;
        std::unique_ptr<AnimationMixer>& mixer = slot.mixers[priority];
        if (!mixer)
            mixer.reset(applier.createMixer());
        return *mixer;
    }

    size_t findIndexByName(const SetName& name) const
    {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i] && entries_[i]->inst->getName() == name)
                return i;
        return kNone;
    }

    std::vector<std::optional<Entry>> entries_;
    bool enabled_ = true;
};
