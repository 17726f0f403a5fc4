#pragma once
// Animation sets: the unit in which content animates a node.  A set is a
// named, shared bundle of member animations, each started at its own offset
// within the set and routed through an applier (one shared object per
// animatable property) with a mixing priority (0 absolute, others relative)
// and a weight.  A set is itself an animation (its time is the set time);
// an AnimationSetInst plays it on one node with one instance per member and
// tells its callbacks when it finished or was destroyed while playing.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "animation/animation.h"
#include "animation/animation_mixer.h"
#include "callback/callback.h"
#include "logger/logger.h"
#include "name/name.h"

struct AnimationSetTag;  // kind of the names of animation sets

template <class Node>
class AnimationSetInst;

// Writes the mixed values of one property into nodes.  One object per
// concrete class; the rank orders the appliers when a controller applies.
template <class Node>
class AnimationApplier {
public:
    // A new mixer of the applier's value type, owned by the caller.
    virtual AnimationMixer* createMixer() const = 0;
    // Mixes the mixer's values and writes the result (when there is one).
    virtual void applyMixer(Node& node, AnimationMixer& mixer, bool isAbsolute) const = 0;
    // Whether the animation gives values of the applier's type.
    virtual bool acceptsAnimation(const Animation& animation) const = 0;
    virtual uint32_t getRank() const = 0;
    // The name set files use.
    virtual const char* getName() const = 0;

protected:
    ~AnimationApplier() = default;
};

template <class Node, class T>
class AnimationApplierTyped : public AnimationApplier<Node> {
public:
    AnimationMixer* createMixer() const override { return new AnimationMixerTyped<T>(); }
    void applyMixer(Node& node, AnimationMixer& mixer, bool isAbsolute) const override
    {
        if (std::optional<T> value = static_cast<AnimationMixerTyped<T>&>(mixer).mix())
            applyValue(node, *value, isAbsolute);
    }
    bool acceptsAnimation(const Animation& animation) const override
    {
        return dynamic_cast<const AnimationTyped<T>*>(&animation) != nullptr;
    }
    // Writes one value into the node.
    virtual void applyValue(Node& node, const T& value, bool isAbsolute) const = 0;

protected:
    ~AnimationApplierTyped() = default;
};

// Told when an instance stopped at an end (one update later), or is
// destroyed while still playing.
template <class Node>
class AnimationSetCallback : public Callback<AnimationSetCallback<Node>> {
public:
    ~AnimationSetCallback() override = default;
    virtual void onAnimationFinished(AnimationSetInst<Node>& inst) = 0;
    virtual void onAnimationInterrupted(AnimationSetInst<Node>& inst) {}
};

template <class Node>
class AnimationSet : public Animation {
public:
    using SetName = Name<AnimationSetTag>;

    struct Entry {
        double startTime = 0.0;
        uint32_t priority = 0;
        float weight = 1.0f;
        bool looped = false;
        const AnimationApplier<Node>* applier = nullptr;
        IntrusivePtr<Animation> animation;
    };

    explicit AnimationSet(const SetName& name) : name_(name) {}

    // A reload: the other set's name, entries, looped flag and length; every
    // instance rebuilds its members at its next synchronisation.
    Animation& assign(const Animation& other) override
    {
        if (const auto* set = dynamic_cast<const AnimationSet*>(&other)) {
            if (set != this) {
                name_ = set->name_;
                animations_ = set->animations_;
                looped_ = set->looped_;
                length_ = set->length_;
            }
            ++version_;
        }
        return *this;
    }
    double getLength() const override { return length_; }
    void moveCursor(AnimationCursor& cursor, double time) const override
    {
        static_cast<AnimationCursorTime&>(cursor).time = time;
    }
    AnimationCursor* createCursor() const override { return new AnimationCursorTime(); }
    AnimationInst* createInst() override { return createInst(nullptr, false); }
    // A new instance with the callback attached, looped as the set says.
    AnimationSetInst<Node>* createInst(AnimationSetCallback<Node>* callback, bool managed);

    void addAnimation(double startTime, uint32_t priority, float weight, const AnimationApplier<Node>* applier,
                      Animation* animation, bool looped)
    {
        Entry entry;
        entry.startTime = startTime;
        entry.priority = priority;
        entry.weight = weight;
        entry.looped = looped;
        entry.applier = applier;
        entry.animation = animation;
        animations_.push_back(entry);
        updateLength();
        ++version_;
    }

    uint32_t getNumAnimations() const { return static_cast<uint32_t>(animations_.size()); }
    const Entry& getEntry(uint32_t animationIndex) const
    {
        DEBUG_CHECK(animationIndex < (uint32_t)animations_.size());
        return animations_[animationIndex < animations_.size() ? animationIndex : 0];
    }
    Animation* getAnimation(uint32_t index) const { return getEntry(index).animation.get(); }
    double getAnimationStartTime(uint32_t index) const { return getEntry(index).startTime; }
    uint32_t getAnimationPriority(uint32_t index) const { return getEntry(index).priority; }
    float getAnimationWeight(uint32_t index) const { return getEntry(index).weight; }
    const AnimationApplier<Node>* getAnimationApplier(uint32_t index) const { return getEntry(index).applier; }
    bool isAnimationLooped(uint32_t index) const { return getEntry(index).looped; }

    const SetName& getName() const { return name_; }
    bool isLooped() const { return looped_; }
    void setLooped(bool looped) { looped_ = looped; }
    int getVersion() const { return version_; }

private:
    void updateLength()
    {
        length_ = 0.0;
        for (const Entry& entry : animations_)
            length_ = std::max(length_, entry.animation->getLength() + entry.startTime);
    }

    SetName name_;
    std::vector<Entry> animations_;
    bool looped_ = false;
    double length_ = 0.0;
    int version_ = 0;
};

template <class Node>
class AnimationSetInst : public AnimationInst {
public:
    using SetName = Name<AnimationSetTag>;

    AnimationSetInst(AnimationSet<Node>* set, AnimationSetCallback<Node>* callback, bool managed)
        : AnimationInst(set), set_(set), setVersion_(set->getVersion() + 1)
    {
        if (callback)
            callbacks_.attach(callback, managed);
        syncWithSet();
    }

    // Tells the callbacks when it is destroyed while still playing.
    ~AnimationSetInst() override
    {
        if (isPlaying())
            callbacks_.dispatch(&AnimationSetCallback<Node>::onAnimationInterrupted, *this);
    }

    // Sends the pending finish notice, or advances the time and notes a stop.
    void update(double dt) override
    {
        if (finishedPending_) {
            finishedPending_ = false;
            IntrusivePtr<AnimationSetInst> hold(this);
            callbacks_.dispatch(&AnimationSetCallback<Node>::onAnimationFinished, *this);
            return;
        }
        const bool wasPlaying = isPlaying();
        AnimationInst::update(dt);
        if (wasPlaying && !isPlaying())
            finishedPending_ = true;
    }

    // Every member follows the set time, shifted by its start.
    void onTimeChanged() override
    {
        syncWithSet();
        const double time = getTime();
        for (uint32_t i = 0; i < animationInsts_.size(); ++i)
            animationInsts_[i]->setTime(time - set_->getAnimationStartTime(i));
    }

    // Rebuilds the member instances when the set changed since.
    void syncWithSet()
    {
        if (set_->getVersion() == setVersion_)
            return;
        animationInsts_.clear();
        for (uint32_t i = 0; i < set_->getNumAnimations(); ++i) {
            IntrusivePtr<AnimationInst> inst(set_->getAnimation(i)->createInst());
            inst->setLooped(set_->isAnimationLooped(i));
            animationInsts_.push_back(inst);
        }
        setVersion_ = set_->getVersion();
    }

    AnimationInst* getAnimationInst(uint32_t index)
    {
        syncWithSet();
        return index < animationInsts_.size() ? animationInsts_[index].get() : nullptr;
    }
    uint32_t getNumAnimationInsts()
    {
        syncWithSet();
        return static_cast<uint32_t>(animationInsts_.size());
    }

    AnimationSet<Node>* getSet() const { return set_.get(); }
    const SetName& getName() const { return alias_ ? *alias_ : set_->getName(); }
    void setAlias(const SetName& alias) { alias_ = alias; }

    void attachCallback(AnimationSetCallback<Node>* callback, bool managed) { callbacks_.attach(callback, managed); }
    void detachCallback(AnimationSetCallback<Node>* callback) { callbacks_.detach(callback); }

private:
    IntrusivePtr<AnimationSet<Node>> set_;
    std::vector<IntrusivePtr<AnimationInst>> animationInsts_;
    int setVersion_;
    CallbackSystem<AnimationSetCallback<Node>> callbacks_;
    bool finishedPending_ = false;
    std::optional<SetName> alias_;
};

template <class Node>
AnimationSetInst<Node>* AnimationSet<Node>::createInst(AnimationSetCallback<Node>* callback, bool managed)
{
    auto* inst = new AnimationSetInst<Node>(this, callback, managed);
    inst->setLooped(looped_);
    return inst;
}
