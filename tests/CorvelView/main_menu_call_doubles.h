#pragma once
// The call log of main_menu_call_doubles.cpp and the answers of its save-file
// queries.

#include <string>
#include <vector>

extern std::vector<std::string> gMenuCalls;
extern bool gSaveFileLoaded;
extern bool gSharedFileLoaded;
extern bool gEpisodesListClosed;
