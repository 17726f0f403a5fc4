#pragma once
// The connectors at the other end of one connector's connections, oldest
// first, each listed once.  A shared output of a large layout can feed
// hundreds of thousands of inputs, and a parameter can be written by as many
// modifiers, so every operation a connect or a teardown makes costs constant
// amortised time whatever the list's length:
// - a removed entry leaves a gap that keeps the others' order.  Gaps at the
//   back are dropped at once; gaps at the front are skipped and dropped in
//   one move once they outnumber the entries; gaps between entries are
//   closed up when they outnumber the entries, and before an index past one
//   is read.
// - past a few entries, a hash index gives each listed connector's position
//   (counted from the first entry ever made, so that dropping the front gaps
//   leaves it valid).  An entry removed at either end, as a teardown removes
//   them, keeps its index entry, so that it costs no hash lookup: an index
//   entry counts only where the slot it names still holds its connector, and
//   the index is built anew once it holds twice the most entries the list
//   held since the last build.
// Reading by index right after removing from the middle closes the list up,
// which costs its length; loading and tearing down never do that.
//
// Main thread only (as the block graph).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Blox {

template <class T>
class ConnectionList {
public:
    uint32_t size() const { return static_cast<uint32_t>(live_); }
    bool empty() const { return live_ == 0; }
    // The entry at that index, in the order the entries were appended; the
    // index is below size().
    T* at(uint32_t index) const;
    // The newest entry; the list is not empty.
    T* back() const { return slots_.back(); }
    bool contains(const T* peer) const { return find(peer) != kNone; }
    // Appends a connector that is not listed yet.
    void append(T* peer);
    // Removes the connector's entry, keeping the others' order; false when it
    // is not listed.
    bool remove(const T* peer);

private:
    static constexpr size_t kNone = ~size_t(0);
    // Lists up to this long are searched entry by entry.
    static constexpr size_t kScanLimit = 8;

    // The slot that holds the connector, or kNone.
    size_t find(const T* peer) const;
    size_t innerGaps() const { return slots_.size() - head_ - live_; }
    // Moves the entries together from slot 0 on.
    void closeUp() const;
    // Drops the gaps before the first entry; the index stays valid.
    void dropFrontGaps() const;
    // A fresh index of the entries alone.
    void rebuildIndex() const;

    using PositionIndex = std::unordered_map<const T*, size_t>;

    // Gaps are null.  slots_[head_] and the last slot are entries whenever
    // the list is not empty; every slot before head_ is a gap.
    mutable std::vector<T*> slots_;
    mutable size_t head_ = 0;
    // The position of slots_[0].
    mutable size_t base_ = 0;
    size_t live_ = 0;
    // Made once the list holds more than kScanLimit entries: the position of
    // every entry, and of some removed ones, whose slots now hold a gap or
    // another connector.  Most connectors never need one.
    mutable std::unique_ptr<PositionIndex> positionOf_;
    // The most entries since the index was built.
    mutable size_t peak_ = 0;
};

template <class T>
T* ConnectionList<T>::at(uint32_t index) const
{
    if (innerGaps() != 0)
        closeUp();
    return slots_[head_ + index];
}

template <class T>
void ConnectionList<T>::append(T* peer)
{
    slots_.push_back(peer);
    ++live_;
    if (positionOf_) {
        // Over a removed entry of the same connector, where there is one.
        (*positionOf_)[peer] = base_ + slots_.size() - 1;
        peak_ = std::max(peak_, live_);
        if (positionOf_->size() > 2 * peak_ + kScanLimit)
            rebuildIndex();
    } else if (live_ > kScanLimit) {
        rebuildIndex();
    }
}

template <class T>
bool ConnectionList<T>::remove(const T* peer)
{
    // At either end the slot is known without the index; elsewhere the
    // index gives it and forgets it.
    size_t slot = kNone;
    if (live_ > 0 && slots_.back() == peer) {
        slot = slots_.size() - 1;
    } else if (live_ > 0 && slots_[head_] == peer) {
        slot = head_;
    } else {
        slot = find(peer);
        if (slot == kNone)
            return false;
        if (positionOf_)
            positionOf_->erase(peer);
    }
    slots_[slot] = nullptr;
    if (--live_ == 0) {
        slots_.clear();
        head_ = 0;
        base_ = 0;
        positionOf_.reset();
        peak_ = 0;
        return true;
    }
    while (!slots_.back())
        slots_.pop_back();
    while (!slots_[head_])
        ++head_;
    // Each closing up (with its new index) and each dropping of the front
    // gaps handles the entries once and follows at least as many removals,
    // so a removal costs constant amortised time.
    if (innerGaps() > live_ + kScanLimit)
        closeUp();
    else if (head_ > live_ + kScanLimit)
        dropFrontGaps();
    return true;
}

template <class T>
size_t ConnectionList<T>::find(const T* peer) const
{
    if (!peer)
        return kNone;
    if (positionOf_) {
        const auto it = positionOf_->find(peer);
        if (it == positionOf_->end() || it->second < base_)
            return kNone;
        const size_t slot = it->second - base_;
        return slot < slots_.size() && slots_[slot] == peer ? slot : kNone;
    }
    for (size_t slot = head_; slot < slots_.size(); ++slot)
        if (slots_[slot] == peer)
            return slot;
    return kNone;
}

template <class T>
void ConnectionList<T>::closeUp() const
{
    size_t to = 0;
    for (size_t from = head_; from < slots_.size(); ++from)
        if (slots_[from])
            slots_[to++] = slots_[from];
    slots_.resize(to);
    head_ = 0;
    base_ = 0;
    if (positionOf_)
        rebuildIndex();
}

template <class T>
void ConnectionList<T>::dropFrontGaps() const
{
    slots_.erase(slots_.begin(), slots_.begin() + std::ptrdiff_t(head_));
    base_ += head_;
    head_ = 0;
}

template <class T>
void ConnectionList<T>::rebuildIndex() const
{
    if (!positionOf_)
        positionOf_ = std::make_unique<PositionIndex>();
    positionOf_->clear();
    positionOf_->reserve(live_ * 2);
    for (size_t slot = head_; slot < slots_.size(); ++slot)
        if (slots_[slot])
            positionOf_->emplace(slots_[slot], base_ + slot);
    peak_ = live_;
}

}  // namespace Blox
