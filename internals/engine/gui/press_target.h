#pragma once
// What the left press now down landed on: the one click rule of every
// clickable, a GUI manager's widgets, the speech bubble and its parts, a
// level's objects, the hidden-object scene's exit sign and a puzzle's
// targets and exit.  A release clicks a thing only when the press before it
// landed on that same thing.  A press on one thing released on another, or
// a release whose press was never seen, clicks nothing.  Things are told
// apart by an address their owner chooses; null is "nothing of this
// owner's".
//
// Main thread only.

namespace Gui {

class PressTarget {
public:
    // A left press landed on `target` (null: on nothing this owner takes).
    void press(const void* target)
    {
        down_ = true;
        pressed_ = target;
    }
    // A left release over `target`: true when it completes a click on it,
    // that is the press before it landed on the same non-null thing.  The
    // press is forgotten either way.
    bool release(const void* target)
    {
        const bool clicks = down_ && target && target == pressed_;
        forget();
        return clicks;
    }
    // The press now down landed on `target` (null: it landed on nothing).
    bool pressedOn(const void* target) const { return down_ && pressed_ == target; }
    bool isDown() const { return down_; }
    // No press is down any more (the thing went, the screen closed).
    void forget()
    {
        down_ = false;
        pressed_ = nullptr;
    }

private:
    bool down_ = false;
    const void* pressed_ = nullptr;
};

}  // namespace Gui
