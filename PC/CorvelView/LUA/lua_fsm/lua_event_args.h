#pragma once
// The argument text of a script event: values written as single-quoted Lua
// literals separated by ", ", "''" when there is none.  Every caller builds
// it here, so no value can end a literal early and become code.
//
// Pure functions; any thread.

#include <string>
#include <vector>

namespace LuaEventArgs {

// The text as one single-quoted literal: a backslash and a single quote get
// a backslash before them; every other byte stays as it is.
std::string quote(const std::string& text);
// The literals of the values joined by ", "; "''" for no values.
std::string join(const std::vector<std::string>& values);

// Reads an argument text back into its values: a list, separated by commas
// with optional blanks, of single-quoted literals (escapes as `quote` writes
// them) and plain decimal numbers (kept as their text).  False, `values`
// unspecified, for anything else.
bool parse(const char* text, std::vector<std::string>& values);

}  // namespace LuaEventArgs
