/*
 * Exercises the process-wide logger through its macros: which clients a report reaches, how it is
 * held back, cut, lettered, coloured and written to a file, and how failed debug checks word their
 * reports. Most tests attach a client or a capture, emit reports, then compare what arrived. The
 * logger is a single shared instance, so a client left attached by one test would receive the
 * reports of the next; tests that add a client by hand therefore remove it themselves. Clients
 * remain the property of the test, which must detach them before they are destroyed.
 */
#include "logger/logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_support/log_capture.h"

namespace {

// The maximum is inclusive: a level 4 report reaches the clients with maximum 4 and 7 and passes
// over the one with 3. The clients are added in another order than they are constructed.
TEST(Logger, DeliversByMaximumLevelInOrderOfAddition)
{
    std::vector<std::string> seen;
    struct Tagged : LoggerClient {
        std::vector<std::string>* out;
        std::string tag;
        Tagged(std::vector<std::string>* o, std::string t) : out(o), tag(std::move(t)) {}
        void onMessage(int32_t, int32_t, const char*, const char*, const char* m) override
        {
            out->push_back(tag + ":" + m);
        }
    };
    auto* c3 = new Tagged(&seen, "max3");
    auto* c4 = new Tagged(&seen, "max4");
    auto* c7 = new Tagged(&seen, "max7");
    Logger::instance().addClient(c4, 4);
    Logger::instance().addClient(c3, 3);
    Logger::instance().addClient(c7, 7);
    LOG_MESSAGE(4, "warn %d", 1);
    Logger::instance().removeClient(c3);
    Logger::instance().removeClient(c4);
    Logger::instance().removeClient(c7);
    delete c3;
    delete c4;
    delete c7;
    EXPECT_EQ(seen, (std::vector<std::string>{"max4:warn 1", "max7:warn 1"}));
}

// Reports made before the log's clients exist reach them once they do,
// with their levels and sources, in order, and only once.
TEST(Logger, HeldReportsReachTheClientsAddedLater)
{
    // The bound counts reports, not levels: the level 6 report is kept as the second, while the
    // level 3 one is dropped as the third.
    LoggerClientHold hold(2);
    LOG_MESSAGE(2, "early %d", 1);
    LOG_MESSAGE(6, "early %d", 2);
    LOG_MESSAGE(3, "beyond the bound");
    // Created only after the early reports, so the capture can get them only through the release.
    LogCapture later;
    hold.release();
    LOG_MESSAGE(3, "after");
    // A second release must deliver nothing again; a repeat would raise the count of lines above
    // three.
    hold.release();
    const std::vector<LoggedLine> lines = later.lines();
    ASSERT_EQ(lines.size(), 3u);  // the one beyond the bound is dropped
    EXPECT_EQ(lines[0].level, 2);
    EXPECT_EQ(lines[0].text, "early 1");
    // GoogleTest compiles each test's body into a method called TestBody, which is the function a
    // held report must still name.
    EXPECT_NE(lines[0].function.find("TestBody"), std::string::npos);
    EXPECT_EQ(lines[1].level, 6);
    EXPECT_EQ(lines[1].text, "early 2");
    EXPECT_EQ(lines[2].text, "after");
}

TEST(Logger, LettersAndColours)
{
    // Levels outside 0 to 7, here 9 and -1, fall back to the letter and colour of level 7.
    const struct {
        int level;
        char letter;
        int attribute;
    } cases[] = {{0, 'M', 12}, {1, 'A', 12}, {2, 'C', 14}, {3, 'E', 12}, {4, 'W', 11},
                 {5, 'N', 1},  {6, 'I', 7},  {7, 'D', 8},  {9, 'D', 8},  {-1, 'D', 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(loggerLevelLetter(c.level), c.letter) << c.level;
        EXPECT_EQ(LoggerClientCout::colourAttribute(c.level), c.attribute) << c.level;
    }
    EXPECT_STREQ(LoggerClientCout::ansiColour(8), "\033[90m");
}

TEST(Logger, LongTextIsCut)
{
    LogCapture capture;
    // Of the 20000 characters 10239 are kept and 9761 dropped, and the report still arrives as one
    // line.
    std::string text(20000, 'x');
    LOG_MESSAGE(3, "%s", text.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text.size(), 10239u);
}

TEST(Logger, FileClientWritesLetterAndText)
{
    std::string path = ::testing::TempDir() + "logger_file_client.log";
    // A file left by an earlier run could otherwise supply the first lines read below.
    std::remove(path.c_str());
    auto* client = new LoggerClientFile(path);
    Logger::instance().addClient(client, 9);
    LOG_MESSAGE(3, "text %s", "here");
    LOG_MESSAGE(9, "debug");
    Logger::instance().removeClient(client);
    // Destroying the client before reading means the check does not depend on when its output is
    // flushed.
    delete client;
    std::ifstream in(path);
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, "E: text here");
    EXPECT_EQ(b, "D: debug");
}

TEST(Logger, FileClientThatCannotOpenStaysSilent)
{
    LoggerClientFile client("/nonexistent-folder/x/y.log");
    EXPECT_FALSE(client.isOpen());
    // Called directly, without attaching the client, so only its handling of an unopened file is
    // tested.
    client.onMessage(3, 1, "f", "g", "nothing");
}

TEST(Logger, DebugChecksReportAndContinue)
{
    LogCapture capture;
    int after = 0;
    DEBUG_CHECK(1 + 1 == 3);
    after = 1;
    DEBUG_NOENTRY;
    after = 2;
    DEBUG_CHECK(true);
    EXPECT_EQ(after, 2);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].level, 1);
    const std::string first = capture.lines()[0].text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(first.rfind("!!! debug check (1 + 1 == 3) failed at ", 0), 0u) << first;
    EXPECT_NE(first.find("logger_test.cpp, line "), std::string::npos);
    EXPECT_NE(first.find("(function "), std::string::npos);
    EXPECT_EQ(first.substr(first.size() - 4), " !!!");
    EXPECT_EQ(capture.lines()[1].text.rfind("!!! debug check (noentry) failed at ", 0), 0u);
}

struct Probe {
    // The check and the return must stay on one source line: the returned number is the line the
    // report is expected to name.
    int check(int value) const { DEBUG_CHECK(value > 0); return __LINE__; }
};

// Both template arguments must vanish from the reported name, leaving Holder::check.
template <class T, int N>
struct Holder {
    int check(const T& value) const { DEBUG_CHECK(value != T()); return __LINE__; }
};

int freeNoEntry() { DEBUG_NOENTRY; return __LINE__; }

// Reports name the function as "Class::method", whatever the compiler spells.
TEST(Logger, DebugReportsNameTheFunctionAsClassAndMethod)
{
    LogCapture capture;
    const std::string file = __FILE__;
    const int method = Probe().check(0);
    const int templateMethod = Holder<std::string, 3>().check("");
    const int freeFunction = freeNoEntry();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "!!! debug check (value > 0) failed at " + file + ", line " +
                                 std::to_string(method) + " (function Probe::check) !!!");
    EXPECT_EQ(lines[1].text, "!!! debug check (value != T()) failed at " + file + ", line " +
                                 std::to_string(templateMethod) + " (function Holder::check) !!!");
    EXPECT_EQ(lines[2].text, "!!! debug check (noentry) failed at " + file + ", line " +
                                 std::to_string(freeFunction) + " (function freeNoEntry) !!!");
}

TEST(Logger, DebugFunctionNameFromCompilerSignatures)
{
    // Return types, parameters, template arguments and the anonymous namespace are stripped, and a
    // lambda is named by its enclosing method. Operators are the awkward cases: the < of operator<
    // opens no template list, and the first parentheses of operator() are part of the name.
    const std::pair<const char*, const char*> cases[] = {
        {"SceneNode* SceneNode::attachChild(SceneNode*)", "SceneNode::attachChild"},
        {"void CallbackSystem<T, Tag>::attach(T*, bool) [with T = InputHandler; Tag = "
         "CallbackSystemDefaultTag]",
         "CallbackSystem::attach"},
        {"std::vector<int> Outer<T>::Inner::make(const std::map<int, int>&) const [with T = int]",
         "Outer::Inner::make"},
        {"static Profiler& Profiler::instance()", "Profiler::instance"},
        {"Scene::~Scene()", "Scene::~Scene"},
        {"int main()", "main"},
        {"void {anonymous}::helper(int)", "helper"},
        {"Scene::updatePass(SceneNode*, double)::<lambda(SceneNode*)>", "Scene::updatePass"},
        {"bool Name<T>::operator<(const Name<T>&) const [with T = Profile]", "Name::operator<"},
        {"bool Less::operator()(int, int) const", "Less::operator()"},
        {"Wrapper::operator bool() const", "Wrapper::operator bool"},
        {"std::ostream& operator<<(std::ostream&, const Vector3&)", "operator<<"},
        {"", ""},
    };
    for (const auto& [signature, expected] : cases)
        EXPECT_EQ(debugFunctionName(signature), expected) << signature;
    EXPECT_EQ(debugFunctionName(nullptr), "");
}

TEST(Logger, ReportsFromSeveralThreadsNeverInterleave)
{
    // A client that writes a report in two halves would expose interleaving.
    struct Halves : LoggerClient {
        // Deliberately unguarded: only the logger's own serialising of deliveries keeps the
        // threads from appending at once.
        std::string out;
        void onMessage(int32_t, int32_t, const char*, const char*, const char* m) override
        {
            out += '<';
            // Invites another thread to run between the two halves of a report.
            std::this_thread::yield();
            out += m;
            out += '>';
        }
    } client;
    Logger::instance().addClient(&client, 7);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                LOG_MESSAGE(6, "%d", t);
        });
    // Joining before the client is removed ensures that every report has been delivered to it.
    for (auto& th : threads)
        th.join();
    Logger::instance().removeClient(&client);
    // Four threads send 200 reports each, and a one-digit thread number between brackets makes
    // three characters, so 2400 in all.
    ASSERT_EQ(client.out.size(), 800u * 3);
    for (size_t i = 0; i < client.out.size(); i += 3) {
        EXPECT_EQ(client.out[i], '<');
        EXPECT_EQ(client.out[i + 2], '>');
    }
}

TEST(Logger, NoClientsLeavesTheMutexFree)
{
    LOG_MESSAGE(3, "dropped");
    // A mutex left locked by the first report would block this thread, so a failure shows as a
    // hang in the join rather than as a failed expectation.
    std::thread other([] { LOG_MESSAGE(3, "also dropped"); });
    other.join();
    SUCCEED();
}

}  // namespace
