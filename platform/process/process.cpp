/*
 * Starts other programs with posix_spawn and reads facts about this process from /proc. Both
 * launchers close descriptors from 3 upwards in the child and share waitForChild(), but one waits
 * in the calling thread and the other in a detached one. Web addresses are checked first and then
 * handed to the general opener, which itself accepts any text.
 */
#include "platform/process/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Waits for the child, retrying when a signal interrupts the wait.
bool waitForChild(pid_t pid, int* status)
{
    // Ends with the child reaped or with an error other than an interruption; only in the first
    // case is *status meaningful.
    for (;;) {
        if (::waitpid(pid, status, 0) == pid)
            return true;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace

std::string platformProgramFolder()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        // readlink neither adds a terminator nor reports truncation, so a result that fills the
        // buffer may be cut short. At 4096 bytes the buffer grows to 8192 and the read is
        // repeated.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            const std::string::size_type slash = path.rfind('/');
            if (slash == std::string::npos)
                return std::string();
            // A program directly under the root, such as "/tool", gives "/", since cutting at
            // position 0 would leave an empty string.
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

PlatformRunResult platformRunProgram(const std::string& path, const std::string& folder,
                                     int* exitCode)
{
    if (path.empty() || path[0] != '/')
        return PlatformRunResult::kNotStarted;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return PlatformRunResult::kNotStarted;
    bool prepared = true;
    // An empty folder leaves the child in this process's current folder. The program path is
    // absolute, so the change of folder does not affect which file is started.
    if (!folder.empty())
        prepared = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) == 0;
    // Nothing this process has open leaks into the child (the instance lock
    // above all: a child that outlived us would keep it).
    prepared = prepared && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    pid_t pid = 0;
    // argv takes pointers to writable characters, so the path is copied with its terminator
    // instead of casting away const.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    char* argv[] = {name.data(), nullptr};
    // posix_spawn returns its error code rather than setting errno. The -1 only marks failed
    // preparation, so that both cases meet in one test after the actions are destroyed.
    const int error =
        prepared ? ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) : -1;
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return PlatformRunResult::kNotStarted;
    int status = 0;
    if (!waitForChild(pid, &status) || !WIFEXITED(status))
        return PlatformRunResult::kNoExitCode;
    // Written only on kExited; with the other results the caller's variable keeps its value. A
    // null pointer means the code is not wanted.
    if (exitCode)
        *exitCode = WEXITSTATUS(status);
    return PlatformRunResult::kExited;
}

bool platformMemoryInUse(uint64_t* bytes)
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return false;
    unsigned long long sizePages = 0, residentPages = 0;
    // Both fields count pages, and the first is read only to reach the second. With 4096-byte
    // pages, 5000 resident pages give 20,480,000 bytes.
    const int read = std::fscanf(file, "%llu %llu", &sizePages, &residentPages);
    std::fclose(file);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (read != 2 || pageSize <= 0)
        return false;
    *bytes = static_cast<uint64_t>(residentPages) * static_cast<uint64_t>(pageSize);
    return true;
}

bool platformOpenWithDesktop(const std::string& what)
{
    std::string program = "xdg-open";
    std::vector<char> argument(what.begin(), what.end());
    argument.push_back('\0');
    char* argv[] = {&program[0], argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    pid_t pid = 0;
    // posix_spawnp searches PATH for the opener. The text travels as a single argv entry, so
    // spaces or shell characters in it are not interpreted on the way.
    const int error = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0
                          ? ::posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ)
                          : -1;
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    // The opener may take its time (some desktops keep it until the viewer
    // closes): a detached waiter reaps it whenever it ends, so it never stays
    // behind as a zombie and the caller never waits for it.
    try {
        // The pid is captured by value because this function returns while the thread is still
        // waiting.
        std::thread([pid] {
            int status = 0;
            waitForChild(pid, &status);
        }).detach();
    } catch (const std::system_error&) {
        // Without a waiter the opener stays a zombie until this process ends.
    }
    // True means only that the opener was started; its exit status is discarded.
    return true;
}

bool platformIsWebAddress(const std::string& address)
{
    auto startsWith = [&address](const char* scheme) {
        size_t i = 0;
        for (; scheme[i] != '\0'; ++i) {
            if (i >= address.size())
                return false;
            char c = address[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i])
                return false;
        }
        return address.size() > i;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and being
    // refused where char is signed.
    for (const char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool platformOpenWebAddress(const std::string& address)
{
    return platformIsWebAddress(address) && platformOpenWithDesktop(address);
}
