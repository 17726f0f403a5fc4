#pragma once
// Timing of named stretches of code.
//
// A ProfilerScope starts a counter when made and stops it when destroyed; each
// counter is keyed by two names of kind Profile, the function and a measure
// that tells measurements of one function apart.  Profiling is off at start:
// the scopes then find their counters and count nothing.  Switched on, the
// counters add up time; switching off writes an HTML report sorted by average
// time per call into the program's folder and opens it.
//
// Main thread only: the counters and their map are not locked.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "name/name.h"

class Profile;  // kind of the profiler's names

struct ProfileCounter {
    Name<Profile> function;
    Name<Profile> measure;
    int64_t total = 0;  // counter ticks
    int32_t calls = 0;
    bool started = false;
    int64_t start = 0;
};

class Profiler {
public:
    // Opens a written report; the default hands the path to xdg-open.
    using ReportOpener = std::function<void(const std::string& path)>;

    static Profiler& instance();

    // The counter of the pair, made on first use; its address never changes.
    static ProfileCounter* getCounter(Name<Profile> function, Name<Profile> measure);
    ProfileCounter* findOrAddCounter(Name<Profile> function, Name<Profile> measure);

    void startProfiler(ProfileCounter* profileID);
    void stopProfiler(ProfileCounter* profileID);

    bool isEnabled() const { return enabled_; }
    void enable() { enabled_ = true; }
    // Switches profiling off without a report; open scopes started while on
    // still count when they close.
    void disable() { enabled_ = false; }
    // Switches profiling off, writes the report, then zeroes the counters.
    void disableAndDump();
    void resetCounters();
    // Writes the report and opens it; gives the report's path, or an empty
    // text when the file could not be created.
    std::string dumpResults();

    // Average time per call in milliseconds (0 without calls).
    double getAverageMs(const ProfileCounter& counter) const;
    int64_t getFrequency() const { return frequency_; }
    size_t getNumCounters() const { return counters_.size(); }

    void setReportOpener(ReportOpener opener) { opener_ = std::move(opener); }
    // Where reports go; empty (the default) is the program's own folder.
    void setReportFolder(std::string folder) { reportFolder_ = std::move(folder); }

    // Starts xdg-open with the path as its one argument, without a shell.
    static bool openWithDesktop(const std::string& path);
    // The report's texts are Windows-1251; other characters become '?'.
    static std::string toCp1251(const std::string& utf8);
    static std::string escapeHtml(const std::string& text);

    ~Profiler();

private:
    Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    static int64_t readCounter();

    std::map<std::pair<Name<Profile>, Name<Profile>>, ProfileCounter> counters_;
    int64_t frequency_;
    bool enabled_ = false;
    ReportOpener opener_;
    std::string reportFolder_;
};

class ProfilerScope {
public:
    explicit ProfilerScope(ProfileCounter* counter) : counter_(counter)
    {
        Profiler::instance().startProfiler(counter_);
    }
    ~ProfilerScope() { Profiler::instance().stopProfiler(counter_); }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;

private:
    ProfileCounter* counter_;
};

#define PROFILER_CONCAT_INNER(a, b) a##b
#define PROFILER_CONCAT(a, b) PROFILER_CONCAT_INNER(a, b)

// A scope with fixed names: its counter is looked up once.
#define PROFILER_SCOPE_STATIC(functionName, measureName)                                        \
    static ProfileCounter* const PROFILER_CONCAT(profilerCounter_, __LINE__) =                  \
        Profiler::getCounter(Name<Profile>(functionName), Name<Profile>(measureName));         \
    ProfilerScope PROFILER_CONCAT(profilerScope_, __LINE__)(PROFILER_CONCAT(profilerCounter_, __LINE__))

// A scope whose names change: its counter is looked up on every pass.
#define PROFILER_SCOPE(functionName, measureName)                                               \
    ProfilerScope PROFILER_CONCAT(profilerScope_, __LINE__)(                                    \
        Profiler::getCounter(Name<Profile>(functionName), Name<Profile>(measureName)))
