#pragma once
// Observer lists.
//
// An interface T derives from Callback<T>; a sender holds a
// CallbackSystem<T, Tag>, an ordered list of attached callbacks it walks to
// call one operation on each.  Every attachment is a CallbackShell linked into
// the system's list and into the callback's own list of shells, so that a
// callback that is destroyed leaves its shells behind pointing to nothing; a
// system drops such shells the next time it walks its list.  A managed
// attachment owns a share of the callback: the callback is deleted with its
// last managed shell.
//
// During a dispatch a callback may attach and detach callbacks (itself
// included) and may destroy itself: shells detached while the system walks
// its list are only marked, and the walk unlinks them, so the shell it stands
// on is never freed under it.
//
// Not locked: a system is used from one thread, or only under its owner's lock.

#include <cstdint>
#include <cstring>
#include <utility>

#include <boost/intrusive/list.hpp>

#include "logger/logger.h"

struct CallbackSystemDefaultTag {};

template <class Class>
class CallbackShell;
template <class T, class Tag>
class CallbackSystem;

namespace callback_detail {
using AutoUnlinkHook =
    boost::intrusive::list_member_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;
}  // namespace callback_detail

template <class T>
class Callback {
public:
    typedef T Type;

    Callback() = default;
    // A copy is not attached anywhere; assigning leaves the attachments alone.
    Callback(const Callback&) {}
    Callback& operator=(const Callback&) { return *this; }

    virtual ~Callback()
    {
        while (!shells_.empty()) {
            Shell& shell = shells_.front();
            shells_.pop_front();
            shell.callback_ = nullptr;  // the shell stays in its system's list
        }
        managedRefs_ = 0;
    }

    int32_t getManagedRefs() const { return managedRefs_; }

private:
    template <class>
    friend class CallbackShell;
    using Shell = CallbackShell<Callback<T>>;
    using ShellList = boost::intrusive::list<
        Shell,
        boost::intrusive::member_hook<Shell, callback_detail::AutoUnlinkHook, &Shell::callbackLink_>,
        boost::intrusive::constant_time_size<false>>;

    int32_t managedRefs_ = 0;
    ShellList shells_;
};

// One attachment of a callback to a system.
template <class Class>
class CallbackShell {
public:
    typedef uint64_t uint64;

    CallbackShell(Class& callback, bool managed) : callback_(&callback), managed_(managed)
    {
        // The walk converts statically; that only works when the interface
        // sits at the same address as its callback base.
        DEBUG_CHECK(reinterpret_cast<uint64>(static_cast<typename Class::Type*>(&callback)) ==
                    reinterpret_cast<uint64>(dynamic_cast<typename Class::Type*>(&callback)));
        if (managed_)
            ++callback.managedRefs_;
        callback.shells_.push_back(*this);
    }

    CallbackShell(const CallbackShell&) = delete;
    CallbackShell& operator=(const CallbackShell&) = delete;

    ~CallbackShell()
    {
        systemLink_.unlink();
        callbackLink_.unlink();
        if (managed_ && callback_) {
            Class& callback = *callback_;
            callback_ = nullptr;
            DEBUG_CHECK(callback.managedRefs_ > 0);
            if (--callback.managedRefs_ == 0)
                delete &callback;
        }
    }

    // (Class stays incomplete here while a class derives from both a system
    // and a callback of its own kind, so its Type is named only in bodies.)
    auto get() const
    {
        DEBUG_CHECK(callback_);
        return static_cast<typename Class::Type*>(callback_);
    }

    bool isManaged() const { return managed_; }

private:
    template <class>
    friend class Callback;
    template <class, class>
    friend class CallbackSystem;

    callback_detail::AutoUnlinkHook systemLink_;
    callback_detail::AutoUnlinkHook callbackLink_;
    Class* callback_;
    bool managed_;
    bool detached_ = false;  // detached during a walk; the walk unlinks it
};

template <class T, class Tag = CallbackSystemDefaultTag>
class CallbackSystem {
public:
    using Shell = CallbackShell<Callback<T>>;

    CallbackSystem() = default;
    // A copy starts with no attachments; assigning keeps this system's own.
    CallbackSystem(const CallbackSystem&) {}
    CallbackSystem& operator=(const CallbackSystem&) { return *this; }

    ~CallbackSystem()
    {
        DEBUG_CHECK(!processing_);
        while (!shells_.empty())
            delete &shells_.front();
    }

    // Links the callback at the front: it is called first.
    void attach(T* callback, bool managed = false)
    {
        DEBUG_CHECK(!isAttached(callback));
        shells_.push_front(*new Shell(*callback, managed));
    }

    // Links the callback at the end: it is called last.
    void attachBack(T* callback, bool managed = false)
    {
        DEBUG_CHECK(!isAttached(callback));
        DEBUG_CHECK(!processing_);
        shells_.push_back(*new Shell(*callback, managed));
    }

    // Removes the first attachment of the callback (nothing when there is
    // none); a managed attachment gives up its share.
    void detach(T* callback)
    {
        Shell* shell = findShell(callback);
        if (!shell)
            return;
        if (processing_) {
            shell->detached_ = true;
            ++detachedPending_;
        } else {
            delete shell;
        }
    }

    bool isAttached(T* callback) const { return findShell(callback) != nullptr; }

    bool isProcessing() const { return processing_ != 0; }

    // Number of shells in the list, including those whose callback is gone.
    size_t getNumShells() const { return shells_.size(); }

    // Calls the operation with the arguments on every attached callback,
    // front to back.
    template <class R, class... Params, class... Args>
    void dispatch(R (T::*operation)(Params...), Args&&... args)
    {
        walk([&](T& callback) { (callback.*operation)(args...); });
    }

    template <class R, class... Params, class... Args>
    void dispatch(R (T::*operation)(Params...) const, Args&&... args)
    {
        walk([&](T& callback) { (callback.*operation)(args...); });
    }

    // Calls the function with every attached callback, front to back.
    template <class Function>
    void forEach(Function&& function)
    {
        walk(function);
    }

private:
    using ShellList = boost::intrusive::list<
        Shell,
        boost::intrusive::member_hook<Shell, callback_detail::AutoUnlinkHook, &Shell::systemLink_>,
        boost::intrusive::constant_time_size<false>>;

    struct ProcessingScope {
        explicit ProcessingScope(CallbackSystem& s) : system(s) { ++system.processing_; }
        ~ProcessingScope()
        {
            if (--system.processing_ == 0 && system.detachedPending_ != 0)
                system.dropDetached();
        }
        CallbackSystem& system;
    };

    Shell* findShell(T* callback) const
    {
        if (!callback)
            return nullptr;
        const Callback<T>* target = callback;
        for (const Shell& shell : shells_)
            if (shell.callback_ == target && !shell.detached_)
                return const_cast<Shell*>(&shell);
        return nullptr;
    }

    // The next link of a shell is read after its call returns, so a callback
    // attached at the front during the walk is not called in it, one attached
    // at the back is, and one detached before it is reached is not.  Only the
    // outermost walk of a nested dispatch frees shells, and only the one it
    // has just left.
    template <class Function>
    void walk(Function&& function)
    {
        ProcessingScope scope(*this);
        auto it = shells_.begin();
        while (it != shells_.end()) {
            Shell& shell = *it;
            if (shell.callback_ && !shell.detached_) {
                function(*static_cast<T*>(shell.callback_));
                it = shells_.iterator_to(shell);
                ++it;
            } else {
                ++it;
                if (processing_ == 1)
                    destroyShell(shell);
            }
        }
    }

    void destroyShell(Shell& shell)
    {
        if (shell.detached_)
            --detachedPending_;
        delete &shell;
    }

    // Frees shells detached during a walk.  Deleting a managed callback may
    // detach more, so detaching stays deferred while this runs.
    void dropDetached()
    {
        while (detachedPending_ != 0) {
            bool found = false;
            ++processing_;
            for (auto it = shells_.begin(); it != shells_.end();) {
                Shell& shell = *it;
                ++it;
                if (shell.detached_) {
                    found = true;
                    destroyShell(shell);
                }
            }
            --processing_;
            if (!found)
                detachedPending_ = 0;
        }
    }

    ShellList shells_;
    int32_t processing_ = 0;  // depth of the dispatches under way
    int32_t detachedPending_ = 0;
};
