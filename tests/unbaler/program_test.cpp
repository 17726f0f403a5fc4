// The unpacker program under a virtual display of its own: it opens its window, works, closes by
// itself and ends with its exit code.
#include <IL/il.h> // before wx, which defines _UNICODE

#include "pack_fixture.h"
#include "test_support/own_screen_server.h"
#include "x_close.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using fixture::Bytes;
using fixture::Entry;

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new fixture::WxDevIlEnvironment);

unsigned Colour(int x, int y, int, int) { return (x * 4) << 16 | (y * 4) << 8 | 0x40; }
unsigned Mask(int x, int, int w, int) { return x < w / 2 ? 0xFF : 0x00; }

// Runs `argv` with `folder` as its current folder (and its standard error into
// `errors` when given); returns the exit code, or -1 when the program did not end within
// `timeout` (it is then killed).
class Child {
public:
    Child(const std::vector<std::string>& argv, const fs::path& folder, const fs::path& errors = {})
    {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(folder.c_str()) != 0)
                ::_exit(127);
            if (!errors.empty()) {
                const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 || ::dup2(fd, 2) < 0)
                    ::_exit(127);
            }
            ::execve(args[0], args.data(), environ);
            ::_exit(127);
        }
    }
    ~Child()
    {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Running()
    {
        if (done_)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            done_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return !done_;
    }
    pid_t Pid() const { return pid_; }

    int Wait(std::chrono::seconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Running()) {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return code_;
    }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int code_ = -1;
};

// Runs a tool from the PATH (no shell) and returns its standard output.
std::string Capture(const std::vector<std::string>& argv)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    char buffer[256];
    ssize_t got = 0;
    while (spawned == 0 && (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    if (spawned == 0)
        ::waitpid(pid, nullptr, 0);
    return out;
}

// The first visible window of process `pid` whose title holds `title`, waiting up to
// 30 seconds for it; empty when none came. Other tests may show windows on the same
// display at the same time.
std::string WaitForWindow(pid_t pid, const std::string& title)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        const std::string found = Capture({"xdotool", "search", "--all", "--onlyvisible",
            "--pid", std::to_string(pid), "--name", title});
        if (!found.empty())
            return found.substr(0, found.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

struct Size {
    int width = 0;
    int height = 0;
};

Size WindowSize(const std::string& id)
{
    const std::string geometry = Capture({"xdotool", "getwindowgeometry", "--shell", id});
    Size size;
    for (std::size_t at = 0; at < geometry.size();) {
        const std::size_t end = geometry.find('\n', at);
        const std::string line = geometry.substr(at, end - at);
        if (line.rfind("WIDTH=", 0) == 0)
            size.width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0)
            size.height = std::stoi(line.substr(7));
        at = end == std::string::npos ? geometry.size() : end + 1;
    }
    return size;
}

// Clicks at (x, y) in the window.
void Click(const std::string& id, int x, int y)
{
    Capture({"xdotool", "mousemove", "--window", id, std::to_string(x), std::to_string(y), "click", "1"});
}

// A virtual X server of this test's own: the pointer and the windows of tests that run
// at the same time on a shared display would get in each other's way.
class PrivateDisplay {
public:
    PrivateDisplay() : server_(1280, 1024) {}
    const std::string& Name() const { return server_.name(); }

private:
    OwnScreenServer server_;
};

// A gettext catalog (.mo) holding `texts` (original, translation), UTF-8.
Bytes MakeCatalog(std::vector<std::pair<std::string, std::string>> texts)
{
    texts.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
    std::sort(texts.begin(), texts.end());
    const uint32_t count = static_cast<uint32_t>(texts.size());
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * count;
    uint32_t data = translations + 8 * count;
    std::vector<uint32_t> header = {0x950412de, 0, count, originals, translations, 0, data};
    std::vector<uint32_t> tables;
    std::string strings;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& text : texts) {
            const std::string& str = pass == 0 ? text.first : text.second;
            tables.push_back(static_cast<uint32_t>(str.size()));
            tables.push_back(data + static_cast<uint32_t>(strings.size()));
            strings += str;
            strings += '\0';
        }
    Bytes out;
    auto put = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    for (uint32_t value : header)
        put(value);
    for (uint32_t value : tables)
        put(value);
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

class UnbalerProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* bin = std::getenv("CORVEL_BINARY_DIR");
        ASSERT_NE(bin, nullptr);
        display_ = std::make_unique<PrivateDisplay>();
        ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", display_->Name().c_str(), 1);
        program_ = std::string(bin) + "/bin/Unbaler";
        char pattern[] = "/tmp/unbaler_program_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "game");
        fs::create_directories(root_ / "cache");
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        archive_ = root_ / "cache" / "Gloamwick" / "resources.dat";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string PackPath() const { return (root_ / "game" / "resources.pak").string(); }

    std::unique_ptr<PrivateDisplay> display_;
    std::string program_;
    fs::path root_;
    fs::path archive_;
};

TEST_F(UnbalerProgramTest, WindowUnpacksTheGamesPackAndClosesByItself)
{
    const Bytes colour = fixture::MakeJpeg(32, 32, false, Colour);
    const Bytes mask = fixture::MakeJpeg(32, 32, true, Mask);
    fixture::WritePack(PackPath(), {
        {"Episode01/back.jpg", colour}, {"Episode01/back.a", mask},
        {"scripts/main.lua", fixture::Text("-- script")}, {"a.jpg", colour},
    });

    Child child({program_}, root_ / "game");
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0);

    std::vector<fixture::ArchiveEntry> entries;
    ASSERT_TRUE(fixture::ReadArchive(archive_.string(), entries));
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Episode01/back.tga", "a.jpg", "scripts/main.lua"}));
}

TEST_F(UnbalerProgramTest, ExitCodesWithoutAPack)
{
    // Neither pack nor archive: 3, without a message box (one would keep it open).
    {
        Child child({program_}, root_ / "game");
        EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 3);
        EXPECT_FALSE(fs::exists(archive_));
    }
    // An archive of an earlier run: 0, and it stays as it was.
    fixture::WriteFile(archive_.string(), fixture::Text("earlier"));
    {
        Child child({program_}, root_ / "game");
        EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 0);
        EXPECT_EQ(fixture::ReadFile(archive_.string()), fixture::Text("earlier"));
    }
}

TEST_F(UnbalerProgramTest, WithoutADisplayEndsWithThreeAndSaysWhy)
{
    fixture::WritePack(PackPath(), {{"a.txt", fixture::Text("a")}});
    fixture::WriteFile(archive_.string(), fixture::Text("earlier"));
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const fs::path errors = root_ / "errors.txt";
    Child child({program_}, root_ / "game", errors);
    EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 3);
    const Bytes text = fixture::ReadFile(errors.string());
    EXPECT_NE(std::string(text.begin(), text.end()).find("Unbaler: cannot open its window"), std::string::npos);
    // Exit code 3 removes the archive, as after any failed run.
    EXPECT_FALSE(fs::exists(archive_));

    // Without a pack the earlier archive is the result, as with a window: 0, untouched.
    fs::remove(PackPath());
    fixture::WriteFile(archive_.string(), fixture::Text("earlier"));
    Child again({program_}, root_ / "game", errors);
    EXPECT_EQ(again.Wait(std::chrono::seconds(60)), 0);
    EXPECT_EQ(fixture::ReadFile(archive_.string()), fixture::Text("earlier"));
}

TEST_F(UnbalerProgramTest, CancelOrCloseEndsWithThreeAndNoArchive)
{
    // Enough image pairs to keep the worker busy for far longer than the test waits.
    const Bytes colour = fixture::MakeJpeg(64, 64, false, Colour);
    const Bytes mask = fixture::MakeJpeg(64, 64, true, Mask);
    std::vector<Entry> entries;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "pictures/p" + std::to_string(100000 + i);
        entries.push_back({name + ".jpg", colour});
        entries.push_back({name + ".a", mask});
    }
    fixture::WritePack(PackPath(), entries, true);

    for (const bool viaButton : {true, false}) {
        SCOPED_TRACE(viaButton ? "Cancel button" : "close request");
        Child child({program_}, root_ / "game");
        const std::string id = WaitForWindow(child.Pid(), "Unpacking resources");
        ASSERT_FALSE(id.empty());
        const Size size = WindowSize(id);
        ASSERT_GT(size.width, 350);
        if (const char* shot = std::getenv("UNBALER_SCREENSHOT"))
            Capture({"import", "-window", "root", shot});
        if (viaButton) {
            // The Cancel button sits at the right end of the row.
            Click(id, size.width - 40, size.height / 2);
        } else {
            ASSERT_TRUE(RequestWindowClose(display_->Name().c_str(), std::stoul(id)));
        }
        EXPECT_EQ(child.Wait(std::chrono::seconds(120)), 3);
        EXPECT_FALSE(fs::exists(archive_));
    }
}

TEST_F(UnbalerProgramTest, MessagesAreShownByTheWindowAndWaitForTheirAnswer)
{
    struct Case {
        const char* caption;
        std::vector<Entry> pack;
        int exitCode;
        std::vector<std::string> archived; // empty: no archive stays
    };
    const Case cases[] = {
        // A pair that does not convert is reported, and the run fails.
        {"Conversion error",
            {{"a.jpg", fixture::Text("bad")}, {"a.a", fixture::Text("bad")},
                {"b.txt", fixture::Text("ok")}},
            3, {}},
        // A pack that is no ZIP ends the run.
        {"Error while unpacking", {}, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        if (c.pack.empty())
            fixture::WriteFile(PackPath(), fixture::Text(std::string(4000, 'z')));
        else
            fixture::WritePack(PackPath(), c.pack);

        Child child({program_}, root_ / "game");
        const std::string box = WaitForWindow(child.Pid(), c.caption);
        ASSERT_FALSE(box.empty());
        // The worker waits for the answer: the program is still there.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(child.Running());
        const Size size = WindowSize(box);
        Click(box, size.width - 40, size.height - 25); // the OK button
        EXPECT_EQ(child.Wait(std::chrono::seconds(60)), c.exitCode);

        std::vector<fixture::ArchiveEntry> entries;
        if (c.archived.empty()) {
            EXPECT_FALSE(fs::exists(archive_));
            continue;
        }
        ASSERT_TRUE(fixture::ReadArchive(archive_.string(), entries));
        ASSERT_EQ(entries.size(), c.archived.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].name, c.archived[i]);
    }
}

TEST_F(UnbalerProgramTest, TextsComeFromTheCatalogInTheCurrentFolder)
{
    fs::create_directories(root_ / "game" / "en");
    fixture::WriteFile((root_ / "game" / "en" / "unbaler.mo").string(), MakeCatalog({
        {"Unpacking resources...", "Auspacken der Daten"},
        {"Conversion error", "Bildfehler"},
    }));
    fixture::WritePack(PackPath(), {{"a.jpg", fixture::Text("bad")}, {"a.a", fixture::Text("bad")}});

    Child child({program_}, root_ / "game");
    // The worker's caption and the window's title both come from the catalog.
    const std::string box = WaitForWindow(child.Pid(), "Bildfehler");
    ASSERT_FALSE(box.empty());
    EXPECT_FALSE(WaitForWindow(child.Pid(), "Auspacken der Daten").empty());
    const Size size = WindowSize(box);
    Click(box, size.width - 40, size.height - 25);
    EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 3) << "its only picture did not convert";
}

} // namespace
