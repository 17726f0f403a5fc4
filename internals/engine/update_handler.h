#pragma once
// The per-frame update tree.
//
// A handler has two ordered lists of child handlers, one run before it and one
// run after it; updating a handler runs its whole subtree.  One process-wide
// root holds the tree and is run once per frame by Core::update.  Children go
// to the front of their list, so the one attached last runs first.  A handler
// that is destroyed leaves its parent's list at the parent's next update.
//
// Main thread only.

#include <string>

#include "callback/callback.h"

struct UpdateHandlerBeforeTag {};
struct UpdateHandlerAfterTag {};

class UpdateHandler : public CallbackSystem<UpdateHandler, UpdateHandlerBeforeTag>,
                      public CallbackSystem<UpdateHandler, UpdateHandlerAfterTag>,
                      public Callback<UpdateHandler> {
public:
    using BeforeList = CallbackSystem<UpdateHandler, UpdateHandlerBeforeTag>;
    using AfterList = CallbackSystem<UpdateHandler, UpdateHandlerAfterTag>;

    UpdateHandler() = default;
    // A copy has no children and is attached nowhere.
    UpdateHandler(const UpdateHandler& other);
    UpdateHandler& operator=(const UpdateHandler&) { return *this; }
    // Leaves the parents' lists, then deletes the children it owns.
    ~UpdateHandler() override;

    // This handler's own work for the frame; dt in seconds.
    virtual void handleUpdate(double dt) {}

    // Runs the before-children, this handler, then the after-children.
    void update(double dt);

    // Attach at the front of a list; with managed true the list owns the child.
    void attachBefore(UpdateHandler* handler, bool managed = false);
    void attachAfter(UpdateHandler* handler, bool managed = false);
    void detachBefore(UpdateHandler* handler) { BeforeList::detach(handler); }
    void detachAfter(UpdateHandler* handler) { AfterList::detach(handler); }
    bool isAttachedBefore(UpdateHandler* handler) const { return BeforeList::isAttached(handler); }
    bool isAttachedAfter(UpdateHandler* handler) const { return AfterList::isAttached(handler); }

    // When set, the handler deletes itself at the end of its next update.
    void setDeleteAfterUpdate(bool value) { deleteAfterUpdate_ = value; }
    bool getDeleteAfterUpdate() const { return deleteAfterUpdate_; }

    // Writes the subtree to the log at level 7.
    void dump(const std::string& indent = std::string());

    // The root of the tree, made on first use.
    static UpdateHandler& root();
    static void updateRoot(double dt);

private:
    bool deleteAfterUpdate_ = false;
};
