#pragma once
// What stand-ins linked ahead of the game library record: one level-3 log
// line "<kind>: <call>" per call, read back by the tests from a LogCapture.

#include "logger/logger.h"

#include <string>

inline void recordCall(const char* kind, const std::string& call)
{
    LOG_MESSAGE(3, "%s: %s", kind, call.c_str());
}

// A text argument as the line shows it.
inline std::string callText(const char* value)
{
    return value ? value : "(null)";
}
