#pragma once
// Reference counting that lives inside the object, for boost::intrusive_ptr.
//
// Every shared engine object derives from IntrusivePtrBase (virtually where a
// class would otherwise inherit it along more than one path, so each object
// has one count).  The first intrusive pointer raises the count from 0 to 1;
// the last release destroys the object.  While weak references are held, the
// last strong release runs the destructor but keeps the memory, marking the
// object expired; the memory goes with the last weak reference.
//
// The counts are plain integers: objects shared between threads are counted
// only under the lock of whatever shares them.

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

class IntrusivePtrBase;

void intrusive_ptr_add_ref(const IntrusivePtrBase* ptr);
void intrusive_ptr_release(const IntrusivePtrBase* ptr);
void intrusive_ptr_weak_add_ref(const IntrusivePtrBase* ptr);
void intrusive_ptr_weak_release(const IntrusivePtrBase* ptr);
bool intrusive_ptr_expired(const IntrusivePtrBase* ptr);

class IntrusivePtrBase {
public:
    IntrusivePtrBase() = default;
    // A copy is a new object: it starts uncounted, and assigning content
    // (a reload hands new content to an existing object) keeps the counts.
    IntrusivePtrBase(const IntrusivePtrBase&) {}
    IntrusivePtrBase& operator=(const IntrusivePtrBase&) { return *this; }
    virtual ~IntrusivePtrBase() = default;

    int32_t getRefCount() const { return refCount_; }
    int32_t getWeakCount() const { return weakCount_; }

private:
    friend void intrusive_ptr_add_ref(const IntrusivePtrBase* ptr);
    friend void intrusive_ptr_release(const IntrusivePtrBase* ptr);
    friend void intrusive_ptr_weak_add_ref(const IntrusivePtrBase* ptr);
    friend void intrusive_ptr_weak_release(const IntrusivePtrBase* ptr);
    friend bool intrusive_ptr_expired(const IntrusivePtrBase* ptr);
    friend class IntrusivePtrTombstone;

    mutable int32_t refCount_ = 0;
    mutable int32_t weakCount_ = 0;
    mutable bool expired_ = false;
};

// Shorthand for the pointer type used throughout the engine.
template <class T>
using IntrusivePtr = boost::intrusive_ptr<T>;
