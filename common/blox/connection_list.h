#pragma once
// The connectors at the other end of one connector's connections, oldest
// first, each listed once.  A shared output of a large layout can feed
// hundreds of thousands of inputs, and a parameter can be written by as many
// modifiers, so every operation a connect or a teardown makes costs constant
// amortised time whatever the list's length:
// - a removed entry leaves a gap that keeps the others' order; gaps at either
//   end are dropped at once, the list is closed up when the gaps outnumber the
//   entries, and before an index is read past a gap;
// - past a few entries, a hash index gives each listed connector's slot.
// Reading by index right after removing from the middle closes the list up,
// which costs its length; loading and tearing down never do that.
//
// Main thread only (as the block graph).

#include <cstddef>
#include <cstdint>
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

    size_t find(const T* peer) const;
    // Moves the entries together from slot 0 on.
    void closeUp() const;

    // Gaps are null.  slots_[head_] and the last slot are entries whenever
    // the list is not empty.
    mutable std::vector<T*> slots_;
    mutable size_t head_ = 0;
    size_t live_ = 0;
    // The slot of every entry, kept while the list holds more than
    // kScanLimit entries.
    mutable std::unordered_map<const T*, size_t> slotOf_;
    bool indexed_ = false;
};

template <class T>
T* ConnectionList<T>::at(uint32_t index) const
{
    if (slots_.size() - head_ != live_)
        closeUp();
    return slots_[head_ + index];
}

template <class T>
void ConnectionList<T>::append(T* peer)
{
    slots_.push_back(peer);
    ++live_;
    if (indexed_) {
        slotOf_.emplace(peer, slots_.size() - 1);
    } else if (live_ > kScanLimit) {
        indexed_ = true;
        slotOf_.reserve(live_ * 2);
        for (size_t slot = head_; slot < slots_.size(); ++slot)
            if (slots_[slot])
                slotOf_.emplace(slots_[slot], slot);
    }
}

template <class T>
bool ConnectionList<T>::remove(const T* peer)
{
    const size_t slot = find(peer);
    if (slot == kNone)
        return false;
    slots_[slot] = nullptr;
    if (indexed_)
        slotOf_.erase(peer);
    if (--live_ == 0) {
        slots_.clear();
        head_ = 0;
        slotOf_.clear();
        indexed_ = false;
        return true;
    }
    while (!slots_.back())
        slots_.pop_back();
    while (!slots_[head_])
        ++head_;
    // Each closing up moves the entries once and follows at least as many
    // removals, so a removal costs constant amortised time.
    if (slots_.size() - live_ > live_ + kScanLimit)
        closeUp();
    return true;
}

template <class T>
size_t ConnectionList<T>::find(const T* peer) const
{
    if (!peer)
        return kNone;
    if (indexed_) {
        const auto it = slotOf_.find(peer);
        return it == slotOf_.end() ? kNone : it->second;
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
    for (size_t from = head_; from < slots_.size(); ++from) {
        if (!slots_[from])
            continue;
        slots_[to] = slots_[from];
        if (indexed_)
            slotOf_[slots_[to]] = to;
        ++to;
    }
    slots_.resize(to);
    head_ = 0;
}

}  // namespace Blox
