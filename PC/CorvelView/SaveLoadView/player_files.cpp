/*
 * Hands each write to ReplaceFileAtomically and keeps the error text of the first failure nobody
 * has taken yet in one shared string, which TakeUntoldFailure empties.
 */
#include "CorvelView/SaveLoadView/player_files.h"

#include <cstring>

#include "CorvelView/SaveLoadView/replace_file.h"

namespace {

// The reason not told yet; empty when there is none.
std::string untold;

}  // namespace

namespace PlayerFiles {

bool Write(const std::string& path, const std::string& text, const char* closeError)
{
    int error = 0;
    if (ReplaceFileAtomically(path, text, closeError, &error))
        return true;
    // A later success does not clear the text; only TakeUntoldFailure and Reset do.
    if (untold.empty())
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
    untold.clear();
}

}  // namespace PlayerFiles
