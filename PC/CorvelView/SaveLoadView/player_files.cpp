#include "CorvelView/SaveLoadView/player_files.h"

#include <cstring>
#include <set>

#include "CorvelView/SaveLoadView/replace_file.h"

namespace {

// The files whose last write failed.
std::set<std::string> failing;
// The reason not told yet; empty when there is none.
std::string untold;

}  // namespace

namespace PlayerFiles {

bool Write(const std::string& path, const std::string& text, const char* closeError)
{
    int error = 0;
    if (ReplaceFileAtomically(path, text, closeError, &error)) {
        failing.erase(path);
        return true;
    }
    if (failing.insert(path).second && untold.empty())
        untold = std::strerror(error);
    return false;
}

std::string TakeUntoldFailure()
{
    std::string reason;
    reason.swap(untold);
    return reason;
}

bool HasUntoldFailure()
{
    return !untold.empty();
}

void Reset()
{
    failing.clear();
    untold.clear();
}

}  // namespace PlayerFiles
