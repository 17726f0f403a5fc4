#pragma once
// The memory lines of the log: the process's memory in use at a fixed point
// of the game, under a tag such as "[MEM_04]".
//
// Any thread (the logger locks).

// Logs "<tag> memory used <n> MB" (resident memory shifted right by 20) at
// level 3, or "<tag> ERROR" when the size cannot be read.
void LogMemoryInUse(const char* tag);
