#pragma once
// Hot reload of changed content files.
//
// Code that loaded a file registers its path with a ResourceUpdateCallback.  A
// watcher thread compares the PhysicsFS modification time of every registered
// path with the one last seen, once a second, and queues the paths that
// changed; the main thread, inside the frame's update, tells every callback of
// each queued path (last queued first, newest callback first).  Callbacks run
// under the listener's recursive lock, so a callback may register further
// paths.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "callback/callback.h"
#include "engine/update_handler.h"
#include "intrusive_ptr/intrusive_ptr.h"

class ResourceUpdateCallback : public Callback<ResourceUpdateCallback> {
public:
    ~ResourceUpdateCallback() override = default;
    // The registered file at `path` changed.  Called on the main thread.
    virtual void resourceChanged(const std::string& path) = 0;
};

class ResourceUpdateListener : public UpdateHandler {
public:
    // One watched path.
    class Resource : public virtual IntrusivePtrBase {
    public:
        int64_t modTime_ = -1;  // last seen; -1 when PhysicsFS cannot tell
        CallbackSystem<ResourceUpdateCallback, CallbackSystemDefaultTag> callbacks_;
    };

    // Creates the listener and starts its watcher thread.
    static void initialize();
    // Stops and joins the watcher, then destroys the listener.
    static void shutdown();
    static ResourceUpdateListener* instance();
    // The listener, or null when none runs (no debug check).
    static ResourceUpdateListener* existing() { return self_; }

    ~ResourceUpdateListener() override;

    // Starts the watcher thread.
    void start();

    // Watches `path` for `callback`.  The time is taken now, so a change made
    // before registration never counts.  A pair already registered changes
    // nothing.  Without `atBack` the callback goes to the front of the path's
    // list and is told first.
    void registerCallback(const std::string& path, ResourceUpdateCallback* callback, bool managed = false,
                          bool atBack = false);

    // Main-thread dispatch of the queued paths.
    void handleUpdate(double dt) override;

    // The PhysicsFS modification time of a path, -1 when it cannot be told.
    static int64_t modificationTime(const std::string& path);

private:
    ResourceUpdateListener();
    ResourceUpdateListener(const ResourceUpdateListener&) = delete;
    ResourceUpdateListener& operator=(const ResourceUpdateListener&) = delete;

    void threadFunc();
    // One comparison of every watched path; returns whether anything changed.
    void scan();

    static ResourceUpdateListener* self_;

    std::map<std::string, IntrusivePtr<Resource>> watchedFiles_;
    std::vector<std::string> changedPaths_;
    std::atomic<bool> hasChanges_{false};
    std::atomic<bool> stopRequested_{false};
    std::recursive_mutex mutex_;
    std::unique_ptr<std::thread> listenerThread_;

    // The watcher's pause between scans, cut short by the shut-down.
    std::mutex sleepMutex_;
    std::condition_variable sleepCondition_;
};
