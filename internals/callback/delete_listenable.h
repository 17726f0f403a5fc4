#pragma once
// Telling others that an object goes away.  An object derives from
// DeleteListenable<T>; whoever holds a plain pointer to it attaches a
// DeleteListenableCallback<T> and is called with the object's address when
// the object is destroyed.  By then the object's own parts are gone: the
// address is for comparing, not for calling.
//
// Same thread rule as CallbackSystem: one thread, or under the owner's lock.

#include "callback/callback.h"

template <class T>
class DeleteListenableCallback : public Callback<DeleteListenableCallback<T>> {
public:
    // The object at that address is being destroyed.
    virtual void onDelete(T* object) = 0;
};

template <class T>
class DeleteListenable {
public:
    // `self` is the object as T, given by the derived class.
    explicit DeleteListenable(T* self) : self_(self) {}
    DeleteListenable(const DeleteListenable&) = delete;
    DeleteListenable& operator=(const DeleteListenable&) = delete;
    // Tells every listener, in list order, then drops the list.
    virtual ~DeleteListenable() { deleteListeners_.dispatch(&DeleteListenableCallback<T>::onDelete, self_); }

    void attachDeleteListener(DeleteListenableCallback<T>* listener, bool managed = false)
    {
        deleteListeners_.attach(listener, managed);
    }
    void detachDeleteListener(DeleteListenableCallback<T>* listener) { deleteListeners_.detach(listener); }
    CallbackSystem<DeleteListenableCallback<T>>& getDeleteListeners() { return deleteListeners_; }

private:
    T* self_;
    CallbackSystem<DeleteListenableCallback<T>> deleteListeners_;
};
