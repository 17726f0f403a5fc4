#pragma once
// The list of splash screens.
//
// Main thread only.

#include <cstdint>

namespace TSplashScreensXmlParser {

// Frees the splash list text.
void Shutdown();

}  // namespace TSplashScreensXmlParser
