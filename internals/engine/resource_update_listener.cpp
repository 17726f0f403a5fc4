/*
 * Polls the modification times of registered paths on a watcher thread and reports differences to
 * callbacks from the update call. Registration records a starting time, scan() compares against it
 * and queues paths, and handleUpdate() drains the queue. The map and the queue are shared under
 * mutex_, while sleepMutex_ serves only the watcher's pause and its stop request. initialize()
 * must come before instance() is used, and shutdown() ends the thread.
 */
#include "engine/resource_update_listener.h"

#include <physfs.h>

#include <chrono>

#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

ResourceUpdateListener* ResourceUpdateListener::self_ = nullptr;

void ResourceUpdateListener::initialize()
{
    DEBUG_CHECK(!self_);
    if (self_)
        return;
    // self_ is set before start() because the new thread looks the listener up through instance()
    // and exits at once if it finds null.
    self_ = new ResourceUpdateListener();
    self_->start();
}

void ResourceUpdateListener::shutdown()
{
    DEBUG_CHECK(self_);
    if (!self_)
        return;
    // The watcher reaches the listener through instance() until it is
    // joined, so self_ is cleared only after the destruction.
    delete self_;
    self_ = nullptr;
}

ResourceUpdateListener* ResourceUpdateListener::instance()
{
    DEBUG_CHECK(self_);
    return self_;
}

ResourceUpdateListener::ResourceUpdateListener()
{
    UpdateHandler::root().attachAfter(this, false);
}

ResourceUpdateListener::~ResourceUpdateListener()
{
    {
        // Setting the flag under sleepMutex_ keeps it from falling between the watcher's test of
        // the flag and its wait; the notification would then be missed and the join could last a
        // full pause.
        std::lock_guard<std::mutex> lock(sleepMutex_);
        stopRequested_.store(true);
    }
    sleepCondition_.notify_all();
    if (listenerThread_ && listenerThread_->joinable())
        listenerThread_->join();
    listenerThread_.reset();
}

void ResourceUpdateListener::start()
{
    DEBUG_CHECK(!listenerThread_);
    if (listenerThread_ && listenerThread_->joinable()) {
        // A watcher already runs; it is stopped before the new one starts.
        {
            std::lock_guard<std::mutex> lock(sleepMutex_);
            stopRequested_.store(true);
        }
        sleepCondition_.notify_all();
        listenerThread_->join();
        stopRequested_.store(false);
    }
    listenerThread_ = std::make_unique<std::thread>(&ResourceUpdateListener::threadFunc, this);
}

int64_t ResourceUpdateListener::modificationTime(const std::string& path)
{
    PHYSFS_Stat stat;
    if (!PhysFsExt::stat(path.c_str(), stat))
        return -1;
    return stat.modtime;
}

void ResourceUpdateListener::registerCallback(const std::string& path, ResourceUpdateCallback* callback,
                                              bool managed, bool atBack)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A new path gets an empty entry here, filled just below. A null callback still leaves the
    // path watched.
    IntrusivePtr<Resource>& record = watchedFiles_[path];
    if (!record) {
        record = new Resource();
        record->modTime_ = modificationTime(path);
    }
    if (!callback || record->callbacks_.isAttached(callback))
        return;
    if (atBack)
        record->callbacks_.attachBack(callback, managed);
    else
        record->callbacks_.attach(callback, managed);
}

void ResourceUpdateListener::scan()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto& [path, record] : watchedFiles_) {
        const int64_t time = modificationTime(path);
        // Any difference counts, not just a later time. A file going from 100 to unreadable gives
        // -1 and is queued, and queued again when it returns. Two changes seen before a dispatch
        // queue the path twice.
        if (time != record->modTime_) {
            changedPaths_.push_back(path);
            hasChanges_.store(true, std::memory_order_relaxed);
            record->modTime_ = time;
        }
    }
}

void ResourceUpdateListener::threadFunc()
{
    for (;;) {
        ResourceUpdateListener* listener = instance();
        if (!listener || listener->stopRequested_.load(std::memory_order_relaxed))
            return;
        listener->scan();
        std::unique_lock<std::mutex> lock(listener->sleepMutex_);
        // The predicate is tested before sleeping, so a stop requested during the scan ends the
        // pause immediately.
        listener->sleepCondition_.wait_for(lock, std::chrono::milliseconds(1000),
                                           [listener] { return listener->stopRequested_.load(); });
    }
}

void ResourceUpdateListener::handleUpdate(double)
{
    // The flag spares idle frames the lock, which a running scan may hold; the queue itself is
    // read only under mutex_.
    if (!hasChanges_.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    while (!changedPaths_.empty()) {
        const std::string path = changedPaths_.back();
        auto it = watchedFiles_.find(path);
        if (it != watchedFiles_.end()) {
            // The record stays alive through the dispatch even if a callback
            // registers paths meanwhile.
            const IntrusivePtr<Resource> record = it->second;
            record->callbacks_.dispatch(&ResourceUpdateCallback::resourceChanged, path);
        }
        changedPaths_.pop_back();
    }
    // Cleared while mutex_ is still held, so a scan cannot queue a path between the drain and this
    // store and have its flag lost.
    hasChanges_.store(false, std::memory_order_relaxed);
}
