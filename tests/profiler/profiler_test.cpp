/*
 * Tests the profiler through its counters, its HTML report and the static helpers that convert
 * text and launch a viewer. The fixture tests share the one Profiler::instance(), so SetUp gives
 * it a folder of the test's own and an opener that only records the path, and TearDown leaves it
 * switched off. A fixture test mostly gets a counter by name, enables the profiler, lets
 * ProfilerScope objects begin and end, and then reads the counter or the dumped page. The tests
 * without the fixture need none of that state.
 */
#include "profiler/profiler.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// A temporary report folder, and a profiler that never launches a viewer.
class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep two test programs, or two tests of one program,
        // out of each other's folder.
        folder_ = fs::temp_directory_path() /
                  ("profiler_test_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        Profiler& p = Profiler::instance();
        p.setReportFolder(folder_.string());
        p.setReportOpener([this](const std::string& path) { opened_.push_back(path); });
    }
    void TearDown() override
    {
        Profiler& p = Profiler::instance();
        // The dump may call the opener, which writes to opened_, so it has to come while the
        // fixture still exists and before its folder is removed.
        if (p.isEnabled())
            p.disableAndDump();
        p.setReportFolder("");
        fs::remove_all(folder_);
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static ProfileCounter* counter(const char* function, const char* measure = "")
    {
        // Function and measure select the counter together: "MacroFunction" with an empty measure
        // and with "dynamic" are counted apart.
        return Profiler::getCounter(Name<Profile>(function), Name<Profile>(measure));
    }

    fs::path folder_;
    std::vector<std::string> opened_;
};

TEST_F(ProfilerTest, CountsNothingWhileOff)
{
    ProfileCounter* c = counter("OffFunction");
    // The same name gives the same pointer, so a test may look a counter up again after the code
    // that used it.
    EXPECT_EQ(c, counter("OffFunction"));
    for (int i = 0; i < 5; ++i)
        ProfilerScope scope(c);
    EXPECT_EQ(c->calls, 0);
    EXPECT_EQ(c->total, 0);
}

TEST_F(ProfilerTest, TimedPassesAppearInTheReport)
{
    Profiler& p = Profiler::instance();
    // Both texts hold characters that HTML reserves; the report checks below expect each of them
    // escaped.
    ProfileCounter* slow = counter("Slow<T>::run", "scene \"a\" & 'b'");
    ProfileCounter* idle = counter("NeverCalled");
    p.enable();
    for (int i = 0; i < 3; ++i) {
        ProfilerScope scope(slow);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(slow->calls, 3);
    EXPECT_EQ(idle->calls, 0);
    const double average = p.getAverageMs(*slow);
    // Each sleep lasts at least 10 ms but may overrun on a busy machine, hence the wide upper
    // bound.
    EXPECT_GE(average, 9.5);
    EXPECT_LT(average, 100.0);
    // A counter without calls has the average 0 instead of a division by zero.
    EXPECT_EQ(p.getAverageMs(*idle), 0.0);

    p.disableAndDump();
    ASSERT_EQ(opened_.size(), 1u);
    const std::string path = opened_[0];
    EXPECT_EQ(fs::path(path).parent_path(), folder_);
    const std::string file = fs::path(path).filename().string();
    // The time stamp differs from run to run, so only the length is compared; the date in the
    // sample merely supplies the right width.
    ASSERT_EQ(file.size(), std::string("brackwen_profiler_2026-01-01_00-00-00.html").size());
    EXPECT_EQ(file.rfind("brackwen_profiler_", 0), 0u);
    EXPECT_EQ(file.substr(file.size() - 5), ".html");

    const std::string html = read(path);
    EXPECT_EQ(html.rfind("<html><title>", 0), 0u);
    EXPECT_NE(html.find("<td bgcolor = #FFE5B7 class = \"func\">Slow&lt;T&gt;::run"), std::string::npos);
    EXPECT_NE(html.find("class = \"mes\">scene &quot;a&quot; &amp; &apos;b&apos;"), std::string::npos);
    EXPECT_NE(html.find("<td bgcolor = #FFE5B7 class = \"count\">3"), std::string::npos);
    // The largest average comes first; rows alternate their colour.
    EXPECT_LT(html.find("Slow&lt;"), html.find("NeverCalled"));
    EXPECT_NE(html.find("<td bgcolor = #FFD180 class = \"func\">"), std::string::npos);
    EXPECT_NE(html.find("class = \"time\">0.000000000"), std::string::npos);
    // The three closing tags take 8 + 7 + 7 = 22 characters and must be the very last ones, with
    // no newline after them.
    EXPECT_EQ(html.substr(html.size() - 22), "</table></body></html>");
    // Texts are in Windows-1251: "Функция" is D4 F3 ED EA F6 E8 FF.
    EXPECT_NE(html.find("<b>\xD4\xF3\xED\xEA\xF6\xE8\xFF</b>"), std::string::npos);
    // Dumping zeroed the counters.
    EXPECT_EQ(slow->calls, 0);
}

TEST_F(ProfilerTest, ScopeCountsByTheStateAtItsStart)
{
    Profiler& p = Profiler::instance();
    ProfileCounter* c = counter("Toggled");
    {
        ProfilerScope offAtStart(c);
        p.enable();
    }
    EXPECT_EQ(c->calls, 0);
    {
        ProfilerScope onAtStart(c);
        // Switching off inside the scope does not lose the pass, because the profiler was on when
        // the scope began.
        p.disable();
    }
    EXPECT_EQ(c->calls, 1);
    p.enable();
    {
        ProfilerScope onAgain(c);
        p.disableAndDump();  // zeroing clears the started flag as well
    }
    // The scope ends after the zeroing, finds the counter's started flag cleared and adds nothing
    // to it.
    EXPECT_EQ(c->calls, 0);
}

TEST_F(ProfilerTest, ResetWhileOnIsReportedAndStillZeroes)
{
    Profiler& p = Profiler::instance();
    ProfileCounter* c = counter("ResetMe");
    p.enable();
    { ProfilerScope scope(c); }
    LogCapture log;
    p.resetCounters();
    EXPECT_TRUE(log.contains("debug check (!isEnabled())", 1));
    // The failed check is logged but does not stop the reset: the one call counted above is gone.
    EXPECT_EQ(c->calls, 0);
    EXPECT_FALSE(c->started);
}

TEST_F(ProfilerTest, StaticScopeMacroAndUnwritableFolder)
{
    Profiler& p = Profiler::instance();
    p.enable();
    for (int i = 0; i < 2; ++i) {
        PROFILER_SCOPE_STATIC("MacroFunction", "");
    }
    { PROFILER_SCOPE("MacroFunction", "dynamic"); }
    // Both rounds of the loop went to the counter that a lookup by name finds, so the static form
    // counts each pass and not just the first.
    EXPECT_EQ(counter("MacroFunction")->calls, 2);
    EXPECT_EQ(counter("MacroFunction", "dynamic")->calls, 1);
    // Nothing creates this folder, so no report can be written and the opener must not be called.
    p.setReportFolder((folder_ / "missing" / "deeper").string());
    p.disableAndDump();
    EXPECT_TRUE(opened_.empty());
}

TEST_F(ProfilerTest, DefaultFolderIsTheProgramsFolder)
{
    Profiler& p = Profiler::instance();
    p.setReportFolder("");
    const std::string path = p.dumpResults();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), fs::read_symlink("/proc/self/exe").parent_path());
    // This report lies outside folder_, where TearDown would not remove it.
    fs::remove(path);
}

TEST(ProfilerText, Cp1251AndEscaping)
{
    // Ё and ё sit at A8 and B8, apart from the run C0 to FF that holds the other Russian letters;
    // Я (DF) and а (E0) are where capitals meet small letters in that run.
    EXPECT_EQ(Profiler::toCp1251("abc Ёё Яа"), "abc \xA8\xB8 \xDF\xE0");
    // The three UTF-8 bytes of € become a single question mark, and the byte FF, which cannot
    // occur in UTF-8, becomes another.
    EXPECT_EQ(Profiler::toCp1251("€\xFF"), "??");
    EXPECT_EQ(Profiler::escapeHtml("a&<b>\"'"), "a&amp;&lt;b&gt;&quot;&apos;");
}

// Processes whose parent is this one, zombies included.
int childProcesses()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        // An entry without a readable stat file, such as a process that has ended meanwhile, gives
        // no line and is skipped.
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        // From "12 (a b) S 77 ..." this leaves " S 77 ...", which reads as state S and parent 77.
        std::istringstream fields(text.substr(close + 1));
        std::string state;
        long parent = 0;
        if (fields >> state >> parent && parent == long(getpid()))
            ++count;
    }
    return count;
}

// The report path reaches the viewer as one argument, untouched by any shell:
// a stand-in xdg-open early on PATH records what it was given.
TEST(ProfilerOpen, PathIsOneArgumentWithoutShell)
{
    const fs::path dir = fs::temp_directory_path() / ("profiler_open_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path record = dir / "args.txt";
    const fs::path marker = dir / "injected";
    {
        std::ofstream script(dir / "xdg-open");
        // The script writes to a temporary name and renames it, so once the record exists it is
        // complete and the polling below cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '"
               << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
    // A shell would run the touch command and cut the text at the blanks and the semicolon; then
    // the marker would exist or the recorded argument would differ.
    const std::string tricky = dir.string() + "/report $(touch " + marker.string() + "); x.html";
    EXPECT_TRUE(Profiler::openWithDesktop(tricky));
    setenv("PATH", saved.c_str(), 1);
    for (int i = 0; i < 200 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, tricky);
    EXPECT_FALSE(fs::exists(marker));
    // The opener has ended: nothing of it stays behind, not even a zombie.
    int children = -1;
    // Waits up to 5 seconds for the count to reach zero. A child process left behind by an earlier
    // test in this program would fail the check as well.
    for (int i = 0; i < 500 && (children = childProcesses()) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(children, 0);
    fs::remove_all(dir);
}

}  // namespace
