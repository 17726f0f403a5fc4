#pragma once
// Marks an operation of a placeholder module, one that stands in for a module
// the game does not have yet: its first call is logged at level 4 as
// "placeholder: <Class>::<Method>", so a run shows which stand-ins it went
// through without flooding the log every frame.
//
// Main thread only.

// Logs the operation unless it was logged since the last reset.
void LogPlaceholderCall(const char* operation);
// Forgets which operations were logged (tests start from a clean slate).
void ResetPlaceholderLog();

#define LOG_PLACEHOLDER_CALL(operation) LogPlaceholderCall(operation)
