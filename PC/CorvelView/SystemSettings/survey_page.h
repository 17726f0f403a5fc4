#pragma once
// Opens the survey address of the settings in the player's browser, for the
// script export that shows it and for the end of the game.  Only web
// addresses (http or https) are opened, through the desktop's opener with
// the address as its one argument; anything else is logged and skipped, so a
// settings file cannot make the game start a program or open a local file.
//
// Main thread only.

namespace TSurveyPage {

// Opens the address (at most its first 2048 characters); an empty address
// does nothing.  True when the opener was started.
bool Open(const char* address);

}  // namespace TSurveyPage
