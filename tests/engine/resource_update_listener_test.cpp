/*
 * Checks that a change to a watched file travels from the listener's watcher thread to the
 * registered callbacks, and on to an in-place reload of a resource. A test registers a recorder
 * for a path, changes the file or its modification time and then runs the root update handler,
 * from which the notices are dispatched on the test's own thread. Since the watcher works in real
 * time, tests poll with a time limit, or wait for a while to show that nothing more arrives.
 */
#include "engine/resource_update_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/resource_man.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "test_support/zip_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Records every notice under a label.
class Recorder : public ResourceUpdateCallback {
public:
    Recorder(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}
    void resourceChanged(const std::string& path) override
    {
        // Logged before the hook runs, so the entry is already there when the hook registers
        // callbacks or changes further files.
        log_.push_back(label_ + ":" + path);
        if (onChange)
            onChange(path);
    }
    std::function<void(const std::string&)> onChange;

private:
    std::vector<std::string>& log_;
    std::string label_;
};

class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        ResourceUpdateListener::initialize();
        listener_ = ResourceUpdateListener::instance();
    }
    void TearDown() override
    {
        // A test may have stopped the listener itself; the null pointer then prevents a second
        // shutdown.
        if (listener_)
            stopListener();
    }
    void stopListener()
    {
        ResourceUpdateListener::shutdown();
        listener_ = nullptr;
    }

    // Runs the frame's update until `done` holds or the time is up.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 4.0)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            // The elapsed time passed is 0, so nothing here depends on frame time; the waiting is
            // done by the sleep below, which gives the watcher time to work.
            UpdateHandler::root().update(0.0);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look after the deadline. With a time of zero or less this is the only check,
        // and no update is run.
        return done();
    }
    // Runs the frame's update for a while, for checking that nothing comes.
    void pumpFor(double seconds)
    {
        pumpUntil([] { return false; }, seconds);
    }

    PhysFsSandbox fs_;
    ResourceUpdateListener* listener_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(ListenerTest, ChangedFileIsToldNewestCallbackFirstAndOnce)
{
    fs_.write("a.txt", "a");
    // Modification times are set by hand because two writes in quick succession could end up with
    // the same timestamp and look like no change.
    fs_.setModTime("a.txt", 1000000000);
    Recorder first(log_, "first"), second(log_, "second");
    listener_->registerCallback("/a.txt", &first);
    listener_->registerCallback("/a.txt", &second);
    // Were it added a second time, the log would get three lines; were it moved to the newest
    // place, "first" would be told before "second".
    listener_->registerCallback("/a.txt", &first);  // already there: no change

    fs_.setModTime("a.txt", 1000000100);
    ASSERT_TRUE(pumpUntil([&] { return !log_.empty(); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"second:/a.txt", "first:/a.txt"}));
    // Waits on to show that the change is told once and not again at later scans.
    pumpFor(1.3);
    EXPECT_EQ(log_.size(), 2u);
}

TEST_F(ListenerTest, RemovedFileIsReportedOnceAndAgainWhenRestored)
{
    fs_.write("gone.txt", "x");
    Recorder rec(log_, "r");
    listener_->registerCallback("/gone.txt", &rec);
    // Disappearing counts as a change, but the file staying away does not. Coming back is a change
    // again, which gives the second entry.
    fs_.remove("gone.txt");
    ASSERT_TRUE(pumpUntil([&] { return log_.size() == 1; }));
    pumpFor(1.3);
    EXPECT_EQ(log_.size(), 1u);
    fs_.write("gone.txt", "y");
    ASSERT_TRUE(pumpUntil([&] { return log_.size() == 2; }));
}

TEST_F(ListenerTest, CallbackRegisteredDuringDispatchIsToldFromTheNextChange)
{
    fs_.write("p.txt", "x");
    fs_.setModTime("p.txt", 1000000000);
    Recorder early(log_, "early"), late(log_, "late");
    // Adds to the callback list of the very path being dispatched. The newcomer must not be called
    // in that round, and the round must survive the change to the list.
    early.onChange = [&](const std::string& path) { listener_->registerCallback(path, &late); };
    listener_->registerCallback("/p.txt", &early);

    fs_.setModTime("p.txt", 1000000001);
    ASSERT_TRUE(pumpUntil([&] { return !log_.empty(); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"early:/p.txt"}));

    fs_.setModTime("p.txt", 1000000002);
    // One entry from the first change and two from the second. The late callback is the newer one,
    // so it now comes first. The hook registers it again, which has no effect.
    ASSERT_TRUE(pumpUntil([&] { return log_.size() == 3; }));
    EXPECT_EQ(log_[1], "late:/p.txt");
    EXPECT_EQ(log_[2], "early:/p.txt");
}

TEST_F(ListenerTest, PathsChangedInOneScanAreDispatchedInReversePathOrder)
{
    // All three files start from one known time, so that only the times set later count as
    // changes.
    for (const char* p : {"trigger.txt", "a.txt", "b.txt"}) {
        fs_.write(p, p);
        fs_.setModTime(p, 1000000000);
    }
    Recorder trigger(log_, "t"), rec(log_, "r");
    // The watcher cannot scan while the main thread dispatches, so both files
    // changed from inside a callback are seen by one scan.
    trigger.onChange = [&](const std::string&) {
        fs_.setModTime("b.txt", 1000000005);
        fs_.setModTime("a.txt", 1000000005);
    };
    listener_->registerCallback("/trigger.txt", &trigger);
    listener_->registerCallback("/a.txt", &rec);
    listener_->registerCallback("/b.txt", &rec);

    fs_.setModTime("trigger.txt", 1000000001);
    ASSERT_TRUE(pumpUntil([&] { return log_.size() == 3; }));
    // Both later changes come from one scan, and "/b.txt" sorts after "/a.txt", so it is told
    // first.
    EXPECT_EQ(log_, (std::vector<std::string>{"t:/trigger.txt", "r:/b.txt", "r:/a.txt"}));
}

TEST_F(ListenerTest, FilesInsideAnArchiveNeverChange)
{
    // The archive lies beside the sandbox directory and not in it, so its content is reachable
    // only through the mount, and the test has to delete it itself.
    const std::string zipPath = fs_.root() + "-archive.zip";
    ZipWriter zip;
    zip.add("z/in.txt", "zipped");
    ASSERT_TRUE(zip.write(zipPath));
    ASSERT_NE(PHYSFS_mount(zipPath.c_str(), nullptr, 1), 0);
    Recorder rec(log_, "r");
    listener_->registerCallback("/z/in.txt", &rec);
    pumpFor(2.2);
    EXPECT_TRUE(log_.empty());
    // The listener stops before the archive is unmounted; otherwise the watcher could see the file
    // vanish and take that for a change. The unmount in turn comes before the deletion, so PhysFS
    // is no longer using the archive.
    stopListener();
    PHYSFS_unmount(zipPath.c_str());
    std::filesystem::remove(zipPath);
}

TEST_F(ListenerTest, ShutdownIsQuickAndEndsTheNotices)
{
    fs_.write("s.txt", "x");
    Recorder rec(log_, "r");
    listener_->registerCallback("/s.txt", &rec);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the watcher is asleep now
    // A change that is pending when the listener goes down; no update has run since, so it must
    // never reach the recorder.
    fs_.setModTime("s.txt", 1000000000);
    const auto start = Clock::now();
    stopListener();
    // The watcher thread was put to sleep above, and shutdown must not be held up for long by that
    // sleep.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    UpdateHandler::root().update(0.0);  // the root's shell to the listener is empty now
    EXPECT_TRUE(log_.empty());
    LogCapture log;
    EXPECT_EQ(ResourceUpdateListener::instance(), nullptr);
    EXPECT_TRUE(log.contains("debug check (self_) failed", 1));
}

TEST_F(ListenerTest, DestroyedCallbackIsDroppedFromItsPath)
{
    fs_.write("d.txt", "x");
    fs_.setModTime("d.txt", 1000000000);
    Recorder stays(log_, "stays");
    listener_->registerCallback("/d.txt", &stays);
    {
        // Leaves its scope while registered and is never unregistered by hand. As the newest
        // callback it would be told first, so a leftover entry would show at once, as a call into
        // a dead object.
        Recorder goes(log_, "goes");
        listener_->registerCallback("/d.txt", &goes);
    }
    fs_.setModTime("d.txt", 1000000001);
    ASSERT_TRUE(pumpUntil([&] { return !log_.empty(); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"stays:/d.txt"}));
}

// A toy resource for the whole road of a hot reload.
class Note : public virtual IntrusivePtrBase {
public:
    explicit Note(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

Note* loadNote(const char*, const uint8_t* data, uint32_t size)
{
    // Null marks a failed load, which lets the test break the resource simply by emptying its
    // file.
    if (size == 0)
        return nullptr;
    return new Note(std::string(reinterpret_cast<const char*>(data), size));
}

class NoteMan : public ResourceMan<Note, NoteMan> {
public:
    NoteMan()
    {
        registerLoader("note", loadNote, nullptr);
        setDefaultResource(new Note("default"));
    }
};

TEST_F(ListenerTest, ResourceIsReloadedInPlaceAfterItsFileChanges)
{
    fs_.write("notes/hello.note", "hello");
    fs_.setModTime("notes/hello.note", 1000000000);
    NoteMan::initialize();
    // The test registers no callback of its own: loading the resource is enough for later changes
    // of its file to reach the manager.
    IntrusivePtr<Note> held = NoteMan::instance()->loadResource("Notes/Hello");
    ASSERT_EQ(held->text_, "hello");

    fs_.write("notes/hello.note", "changed");
    fs_.setModTime("notes/hello.note", 1000000010);
    EXPECT_TRUE(pumpUntil([&] { return held->text_ == "changed"; }));
    // The same object as before, so whoever held the note sees the new text without loading it
    // again.
    EXPECT_EQ(NoteMan::instance()->loadResource("notes/hello"), held.get());

    // An empty file does not load: the held note takes the default's text,
    // and the default itself stays as it was.
    fs_.write("notes/hello.note", "");
    fs_.setModTime("notes/hello.note", 1000000020);
    EXPECT_TRUE(pumpUntil([&] { return held->text_ == "default"; }));
    EXPECT_NE(held.get(), NoteMan::instance()->getDefaultResource());

    fs_.write("notes/hello.note", "again");
    fs_.setModTime("notes/hello.note", 1000000030);
    // The held note recovers from the failed load. It had only a copy of the default's text, so
    // the default keeps its own when "again" is written.
    EXPECT_TRUE(pumpUntil([&] { return held->text_ == "again"; }));
    EXPECT_EQ(NoteMan::instance()->getDefaultResource()->text_, "default");
    // Shut down here because the fixture knows only the listener, which must outlast the manager.
    // The held note has its own reference and is released when the test returns.
    NoteMan::shutdown();
}

}  // namespace
