/*
 * Keeps a process-wide set of operation names, so that a repeated call stays silent until the set
 * is cleared.
 */
#include "CorvelModel/placeholder_log.h"

#include <string>
#include <unordered_set>

#include "logger/logger.h"

namespace {

std::unordered_set<std::string>& loggedOperations()
{
    static std::unordered_set<std::string> operations;
    return operations;
}

}  // namespace

void LogPlaceholderCall(const char* operation)
{
    // The second member is true only when the name was new.
    if (loggedOperations().insert(operation).second)
        LOG_MESSAGE(4, "placeholder: %s", operation);
}

void ResetPlaceholderLog() { loggedOperations().clear(); }
