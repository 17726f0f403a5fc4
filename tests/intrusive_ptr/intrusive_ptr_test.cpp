/*
 * Checks reference counts that live inside the counted object, both through IntrusivePtr and
 * through the free functions beneath it. The last strong release runs the destructor, while a weak
 * reference keeps the memory, and the counts in it, until it is released too. The test objects add
 * one to an outside counter when destroyed, which tells destruction apart from freeing. Direct
 * calls that add a reference need their matching release, or the object leaks.
 */
#include "intrusive_ptr/intrusive_ptr.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/log_capture.h"

namespace {

struct Tracked : IntrusivePtrBase {
    explicit Tracked(int* d) : destroyed(d) {}
    ~Tracked() override { ++*destroyed; }
    // Points outside the object because it is read after the destructor has run, so the counter
    // must outlive the object.
    int* destroyed;
};

// Counting inherited along two paths: one count per object, and the counting
// base does not start the object's memory.
struct Padding {
    virtual ~Padding() = default;
    char bytes[40] = {};
};
// Virtual inheritance leaves a Diamond with a single counting base. Plain inheritance would give
// it two separate counts.
struct Left : virtual IntrusivePtrBase {};
struct Right : virtual IntrusivePtrBase {};
struct Diamond : Padding, Left, Right {
    explicit Diamond(int* d) : destroyed(d) {}
    ~Diamond() override { ++*destroyed; }
    int* destroyed;
    // Long enough to need heap memory of its own, so a skipped destructor shows up as a leak.
    std::string payload = std::string(100, 'x');
};

TEST(IntrusivePtr, LastReleaseDestroysAndCopiesShareTheCount)
{
    int destroyed = 0;
    auto* raw = new Tracked(&destroyed);
    EXPECT_EQ(raw->getRefCount(), 0);
    {
        IntrusivePtr<Tracked> a(raw);
        EXPECT_EQ(raw->getRefCount(), 1);
        {
            IntrusivePtr<Tracked> b = a;
            // A second pointer made from the raw address joins the same count, since the count is
            // in the object; with a and b that makes 3.
            IntrusivePtr<const Tracked> c(raw);
            EXPECT_EQ(raw->getRefCount(), 3);
        }
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(raw->getRefCount(), 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(IntrusivePtr, NeverTakenObjectBelongsToItsOwner)
{
    int destroyed = 0;
    {
        // Its count never leaves 0, so no release can delete it and the scope alone ends it.
        Tracked onStack(&destroyed);
        EXPECT_EQ(onStack.getRefCount(), 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(IntrusivePtr, AssignmentKeepsTheTargetsCount)
{
    int destroyed = 0;
    IntrusivePtr<Tracked> a(new Tracked(&destroyed));
    Tracked other(&destroyed);
    *a = other;
    // The count belongs to the object, not to its value: taking over the 0 of the other object
    // would lose the reference that a holds.
    EXPECT_EQ(a->getRefCount(), 1);
    Tracked copy(*a);
    EXPECT_EQ(copy.getRefCount(), 0);
}

TEST(IntrusivePtr, WeakReferenceKeepsMemoryOfExpiredObject)
{
    int destroyed = 0;
    auto* raw = new Tracked(&destroyed);
    IntrusivePtr<Tracked> strong(raw);
    const IntrusivePtrBase* base = raw;
    // Must come before the reset, which would otherwise free the memory that the checks below
    // read.
    intrusive_ptr_weak_add_ref(base);
    strong.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(intrusive_ptr_expired(base));
    EXPECT_EQ(base->getWeakCount(), 1);
    intrusive_ptr_weak_release(base);  // frees; ASan reports a leak otherwise
}

TEST(IntrusivePtr, ExpiredVirtualBaseFreesTheWholeObject)
{
    int destroyed = 0;
    auto* raw = new Diamond(&destroyed);
    IntrusivePtr<Left> left(raw);
    IntrusivePtr<Right> right(raw);
    EXPECT_EQ(left->getRefCount(), 2);
    const IntrusivePtrBase* base = static_cast<Left*>(raw);
    // The counting base lies inside the object, so freeing at its address would be wrong; the
    // start of the whole allocation is needed.
    EXPECT_NE(static_cast<const void*>(base), static_cast<void*>(raw));
    intrusive_ptr_weak_add_ref(base);
    intrusive_ptr_weak_add_ref(base);
    left.reset();
    right.reset();
    EXPECT_EQ(destroyed, 1);
    // One of two weak references goes, so the memory must still be readable for the next check.
    intrusive_ptr_weak_release(base);
    EXPECT_TRUE(intrusive_ptr_expired(base));
    intrusive_ptr_weak_release(base);
}

TEST(IntrusivePtr, WeakReferencesWithoutStrongOnesLeaveTheObjectAlone)
{
    int destroyed = 0;
    {
        Tracked onStack(&destroyed);
        intrusive_ptr_weak_add_ref(&onStack);
        intrusive_ptr_weak_release(&onStack);
        // Expired means destroyed, not merely without references, and this object still lives.
        EXPECT_FALSE(intrusive_ptr_expired(&onStack));
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(IntrusivePtr, TakingAnExpiredObjectIsReported)
{
    int destroyed = 0;
    auto* raw = new Tracked(&destroyed);
    const IntrusivePtrBase* base = raw;
    intrusive_ptr_add_ref(base);
    intrusive_ptr_weak_add_ref(base);
    // The only strong reference goes, so the object is destroyed here while its memory stays.
    intrusive_ptr_release(base);
    LogCapture log;
    intrusive_ptr_add_ref(base);
    EXPECT_TRUE(log.contains("!!! debug check (!ptr->expired_) failed", 1));
    intrusive_ptr_release(base);  // must not free memory the weak reference still holds
    EXPECT_EQ(destroyed, 1);
    intrusive_ptr_weak_release(base);
}

}  // namespace
