/*
 * Measures stretches of code with named counters and writes the averages as an HTML table.
 * getCounter() finds or creates the counter for a function and measure name, and startProfiler()
 * and stopProfiler() add the nanoseconds between them to it. disableAndDump(), or the destructor
 * if profiling is still on, ends the measuring and calls dumpResults(), which sorts the counters,
 * writes the page in the Windows-1251 encoding and hands its path to the opener. Profiling must be
 * off before results are dumped or counters reset.
 */
#include "profiler/profiler.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "logger/logger.h"
#include "platform/process/process.h"

namespace {

// Both parts stay empty when the program's path can't be read; dumpResults() then writes to the
// current directory unless a report folder is set.
struct ProgramPath {
    std::string folder;  // with its trailing slash
    std::string file;
};

ProgramPath programPath()
{
    char buf[1024];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    ProgramPath result;
    if (n <= 0)
        return result;
    // readlink() adds no terminating zero, so the string is built from the returned length.
    const std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        result.file = path;
    } else {
        result.folder = path.substr(0, slash + 1);
        result.file = path.substr(slash + 1);
    }
    return result;
}

// A result that does not fit the 64-byte buffer comes out empty, since strftime() then returns 0.
std::string formatLocalTime(std::time_t when, const char* format)
{
    std::tm local{};
    localtime_r(&when, &local);
    char buf[64];
    const size_t n = std::strftime(buf, sizeof(buf), format, &local);
    return std::string(buf, n);
}

// All report text passes through here, so callers hand over UTF-8 and the file holds one byte per
// character.
void writeText(std::FILE* file, const std::string& utf8)
{
    const std::string text = Profiler::toCp1251(utf8);
    std::fwrite(text.data(), 1, text.size(), file);
}

// Output is limited to 2047 bytes of UTF-8 and the rest is dropped. Function and measure names,
// whose length is open, therefore go through writeText() instead.
template <class... Args>
void writeFormat(std::FILE* file, const char* format, Args... args)
{
    char buf[2048];
    std::snprintf(buf, sizeof(buf), format, args...);
    writeText(file, buf);
}

}  // namespace

Profiler& Profiler::instance()
{
    static Profiler profiler;
    return profiler;
}

// The frequency is in ticks per second and must agree with readCounter(), which counts
// nanoseconds.
Profiler::Profiler() : frequency_(1000000000)
{
    // Made first, so they are still there when the report is written at exit.
    Logger::instance();
    Name<Profile>::groupIndexByHash();
    Name<Profile>::groups();
    opener_ = [](const std::string& path) { openWithDesktop(path); };
}

Profiler::~Profiler()
{
    if (enabled_) {
        // Switched off first, because dumpResults() checks that profiling is no longer enabled.
        enabled_ = false;
        dumpResults();
    }
}

// The steady clock is used because it never runs backwards; a change of the system time would
// otherwise distort an interval.
int64_t Profiler::readCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ProfileCounter* Profiler::getCounter(Name<Profile> function, Name<Profile> measure)
{
    return instance().findOrAddCounter(function, measure);
}

// The same pair of names gives the same counter, so separate places that use equal names add to
// one row of the report.
ProfileCounter* Profiler::findOrAddCounter(Name<Profile> function, Name<Profile> measure)
{
    auto key = std::make_pair(function, measure);
    auto found = counters_.find(key);
    if (found == counters_.end()) {
        ProfileCounter counter;
        counter.function = function;
        counter.measure = measure;
        found = counters_.emplace(key, counter).first;
    }
    return &found->second;
}

void Profiler::startProfiler(ProfileCounter* profileID)
{
    DEBUG_CHECK(profileID);
    if (!profileID)
        return;
    if (enabled_) {
        profileID->start = readCounter();
        profileID->started = true;
    } else {
        // Clearing the mark makes the matching stop do nothing, even if profiling is enabled in
        // between; otherwise it would measure from an old start value.
        profileID->started = false;
    }
}

void Profiler::stopProfiler(ProfileCounter* profileID)
{
    DEBUG_CHECK(profileID);
    // The test is on the start mark and not on enabled_, so an interval begun while profiling was
    // on is still counted if profiling is switched off before it ends.
    if (!profileID || !profileID->started)
        return;
    const int64_t now = readCounter();
    ++profileID->calls;
    profileID->total += now - profileID->start;
}

void Profiler::disableAndDump()
{
    enabled_ = false;
    dumpResults();
    resetCounters();
}

// Counters are zeroed, not erased, so a reset leaves pointers handed out by getCounter() valid.
// Clearing the start mark discards intervals still open at this point.
void Profiler::resetCounters()
{
    DEBUG_CHECK(!isEnabled());
    for (auto& entry : counters_) {
        entry.second.total = 0;
        entry.second.calls = 0;
        entry.second.started = false;
    }
}

double Profiler::getAverageMs(const ProfileCounter& counter) const
{
    // A counter that was created but never stopped has no calls; returning 0 avoids the division
    // and sorts it to the end of the report.
    if (counter.calls == 0)
        return 0.0;
    // Ticks times 1000 over ticks per second gives milliseconds: 3,000,000 ns in 2 calls is 3e9 /
    // 2e9 = 1.5 ms.
    return static_cast<double>(counter.total) * 1000.0 /
           (static_cast<double>(frequency_) * static_cast<double>(counter.calls));
}

std::string Profiler::escapeHtml(const std::string& text)
{
    // The ampersand must come first, because the other replacements contain one and would be
    // escaped a second time.
    static const std::pair<const char*, const char*> replacements[] = {
        {"&", "&amp;"}, {"\"", "&quot;"}, {"'", "&apos;"}, {"<", "&lt;"}, {">", "&gt;"}};
    std::string result = text;
    for (const auto& r : replacements) {
        const std::string from = r.first, to = r.second;
        // The search goes on behind the inserted text. Starting again at the same place would find
        // the ampersand of its own replacement and never end.
        for (size_t at = result.find(from); at != std::string::npos;
             at = result.find(from, at + to.size()))
            result.replace(at, from.size(), to);
    }
    return result;
}

// Converts ASCII and the Russian letters; any other complete character becomes one '?'. The bytes
// D0 B6 give 0x10 shifted left by six, plus 0x36, which is 0x436, and so the output byte 0xC0 +
// 0x26 = 0xE6.
std::string Profiler::toCp1251(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        uint32_t code = 0;
        size_t length = 0;
        if ((c & 0xE0) == 0xC0) {
            code = c & 0x1Fu;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0Fu;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07u;
            length = 4;
        } else {
            // Reached for a stray continuation byte or a byte that can't begin a sequence.
            out += '?';
            ++i;
            continue;
        }
        // The length test runs before the continuation bytes are read, so a sequence cut off at
        // the end of the text is not read past its end.
        bool complete = i + length <= utf8.size();
        for (size_t k = 1; complete && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                complete = false;
            else
                code = (code << 6) | (next & 0x3Fu);
        }
        if (!complete) {
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still read. Continuation bytes left over give one '?' each.
            out += '?';
            ++i;
            continue;
        }
        i += length;
        // The range U+0410 to U+044F lies in the same order in Windows-1251, at 0xC0 to 0xFF, so
        // an offset is enough. The letters U+0401 and U+0451 lie outside it and are mapped singly.
        if (code >= 0x410 && code <= 0x44F)
            out += static_cast<char>(0xC0 + (code - 0x410));
        else if (code == 0x401)
            out += static_cast<char>(0xA8);
        else if (code == 0x451)
            out += static_cast<char>(0xB8);
        else
            out += '?';
    }
    return out;
}

bool Profiler::openWithDesktop(const std::string& path)
{
    if (!platformOpenWithDesktop(path)) {
        LOG_MESSAGE(4, "Profiler::openWithDesktop: can't start xdg-open for %s", path.c_str());
        return false;
    }
    return true;
}

// Returns the path of the report, or an empty string when the file can't be created, in which case
// the opener is not called.
std::string Profiler::dumpResults()
{
    DEBUG_CHECK(!isEnabled());
    const ProgramPath program = programPath();
    std::string folder = reportFolder_.empty() ? program.folder : reportFolder_;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // One time value serves both the file name and the heading, so the two agree.
    const std::time_t now = std::time(nullptr);
    const std::string path =
        folder + "brackwen_profiler_" + formatLocalTime(now, "%Y-%m-%d_%H-%M-%S") + ".html";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return std::string();

    const char* name = program.file.c_str();
    writeFormat(file,
                "<html><title>Отчет профайлера для %s</title><style type=\"text/css\"> td.func { "
                "text-align: left; color: #000000; } td.mes { text-align: left;} td.count { "
                "text-align: center; } td.time { text-align: left;} </style>",
                name);
    writeText(file, "<body bgcolor = #FFE5B7 style=\"font-size: 20px; font-family: Verdana, Arial \">");
    writeFormat(file,
                "<b>Отчет профайлера для %s</b><br>%s<br><p><table border = 0 cellpadding = 4 "
                "cellspacing = 1 style=\"font-size:13px; background-color: #FFB636\">",
                name, formatLocalTime(now, "%Y-%b-%d %H:%M:%S").c_str());
    writeText(file, "<tr>");
    writeText(file, "<td bgcolor = #FFD180 class = \"func\"><b>Функция</b>");
    writeText(file, "<td bgcolor = #FFD180 class = \"mes\"><b>Сообщение</b>");
    writeText(file, "<td bgcolor = #FFD180 class = \"mes\"><b>Кол-во вызовов</b>");
    writeText(file, "<td bgcolor = #FFD180 class = \"mes\"><b>Среднее время (мсек)</b>");
    std::fflush(file);

    std::vector<const ProfileCounter*> sorted;
    sorted.reserve(counters_.size());
    for (const auto& entry : counters_)
        sorted.push_back(&entry.second);
    // Slowest average first. The sort is stable, so counters with equal averages stay in the order
    // of counters_.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const ProfileCounter* a, const ProfileCounter* b) {
                         return getAverageMs(*a) > getAverageMs(*b);
                     });

    int row = 0;
    for (const ProfileCounter* counter : sorted) {
        // Names may hold characters such as the angle brackets of a template, which would
        // otherwise be taken for HTML tags.
        const std::string function = escapeHtml(counter->function.getGroupName());
        const std::string measure = escapeHtml(counter->measure.getGroupName());
        const char* colour = (row % 2 == 0) ? "FFE5B7" : "FFD180";
        writeText(file, "<tr>");
        writeText(file, std::string("<td bgcolor = #") + colour + " class = \"func\">" + function);
        writeText(file, std::string("<td bgcolor = #") + colour + " class = \"mes\">" + measure);
        writeFormat(file, "<td bgcolor = #%s class = \"count\">%d", colour, static_cast<int>(counter->calls));
        writeFormat(file, "<td bgcolor = #%s class = \"time\">%9.9f", colour, getAverageMs(*counter));
        ++row;
    }
    writeText(file, "</table></body></html>");
    // Closed before the opener runs, so that buffered output is written out and the viewer finds
    // the whole page.
    std::fclose(file);

    if (opener_)
        opener_(path);
    return path;
}
