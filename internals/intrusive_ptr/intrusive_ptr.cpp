#include "intrusive_ptr/intrusive_ptr.h"

#include <new>

#include "logger/logger.h"

// What stays of an expired object: the counts, in a live object placed where
// the counting base used to be, plus the start of the whole object's memory
// (which differs from the base's address when the base is virtual or not the
// first one).  The tombstone always fits: it is placed at the address of the
// destroyed base, and the block it records is freed, never the tombstone.
class IntrusivePtrTombstone {
public:
    static void expire(const IntrusivePtrBase* ptr)
    {
        auto* object = const_cast<IntrusivePtrBase*>(ptr);
        void* block = dynamic_cast<void*>(object);
        const int32_t weak = object->weakCount_;
        object->~IntrusivePtrBase();  // virtual: destroys the most-derived object
        auto* stone = ::new (static_cast<void*>(object)) IntrusivePtrBase();
        stone->weakCount_ = weak;
        stone->expired_ = true;
        blocks().remember(stone, block);
    }

    static void free(const IntrusivePtrBase* ptr)
    {
        auto* stone = const_cast<IntrusivePtrBase*>(ptr);
        void* block = blocks().take(stone);
        stone->~IntrusivePtrBase();
        ::operator delete(block);
    }

private:
    // Expired objects are rare (nothing in the game takes weak references),
    // so their blocks are kept in a small table rather than in every object.
    struct Blocks {
        struct Entry {
            const void* stone;
            void* block;
        };
        Entry* entries = nullptr;
        size_t size = 0;
        size_t capacity = 0;

        void remember(const void* stone, void* block)
        {
            if (size == capacity) {
                const size_t grown = capacity ? capacity * 2 : 8;
                auto* bigger = new Entry[grown];
                for (size_t i = 0; i < size; ++i)
                    bigger[i] = entries[i];
                delete[] entries;
                entries = bigger;
                capacity = grown;
            }
            entries[size++] = {stone, block};
        }
        void* take(const void* stone)
        {
            for (size_t i = 0; i < size; ++i) {
                if (entries[i].stone == stone) {
                    void* block = entries[i].block;
                    entries[i] = entries[--size];
                    return block;
                }
            }
            DEBUG_NOENTRY;
            return nullptr;
        }
        ~Blocks() { delete[] entries; }
    };
    static Blocks& blocks()
    {
        static Blocks table;
        return table;
    }
};

void intrusive_ptr_add_ref(const IntrusivePtrBase* ptr)
{
    DEBUG_CHECK(!ptr->expired_);
    ++ptr->refCount_;
}

void intrusive_ptr_release(const IntrusivePtrBase* ptr)
{
    if (--ptr->refCount_ != 0)
        return;
    // A reference wrongly taken to an expired object is reported when taken;
    // the memory then still belongs to the weak references.
    if (ptr->expired_)
        return;
    if (ptr->weakCount_ != 0)
        IntrusivePtrTombstone::expire(ptr);
    else
        delete ptr;
}

void intrusive_ptr_weak_add_ref(const IntrusivePtrBase* ptr)
{
    ++ptr->weakCount_;
}

void intrusive_ptr_weak_release(const IntrusivePtrBase* ptr)
{
    if (--ptr->weakCount_ != 0 || ptr->refCount_ != 0)
        return;
    if (ptr->expired_)
        IntrusivePtrTombstone::free(ptr);
}

bool intrusive_ptr_expired(const IntrusivePtrBase* ptr)
{
    return ptr->expired_;
}
