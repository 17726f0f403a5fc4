#pragma once
// Process services standing in for the desktop's: the running program's
// folder, starting a helper program and waiting for its exit code, the
// memory in use, and handing a file or an address to the desktop's opener.
// Nothing here goes through a shell or a PATH search for the program it
// starts, except that the desktop's opener itself ("xdg-open") is looked up
// on PATH; what it opens always reaches it as one argument.
//
// Any thread, as long as no other thread changes the environment or the
// current folder while a program is being started.

#include <cstdint>
#include <string>

// The folder of the running executable (from /proc/self/exe) without a
// trailing '/'; empty when it cannot be read.
std::string platformProgramFolder();

// How a started program ended.
enum class PlatformRunResult {
    kNotStarted,  // the program could not be started
    kNoExitCode,  // it ended without an exit code (a signal) or could not be waited for
    kExited       // it exited; the code is in *exitCode
};

// Starts the program at an absolute path with no arguments beyond its own
// name, the environment of this process, `folder` as its current folder and
// no descriptor of this process but standard input, output and error; then
// waits for it without time-out.  A relative path is refused (kNotStarted).
PlatformRunResult platformRunProgram(const std::string& path, const std::string& folder,
                                     int* exitCode);

// The resident set size in bytes, from /proc/self/statm; false when it
// cannot be read.
bool platformMemoryInUse(uint64_t* bytes);

// Starts the desktop's opener with the text as its one argument and returns
// without waiting for it (a detached waiter reaps it); false when it could
// not be started.
bool platformOpenWithDesktop(const std::string& what);

// True for an address that starts with "http://" or "https://" (letters of
// the scheme in any case) and holds no control character.
bool platformIsWebAddress(const std::string& address);
// Opens a web address with the desktop's opener; anything that is not a web
// address is refused (false) without starting anything.
bool platformOpenWebAddress(const std::string& address);
