#pragma once
// The list of splash screens, "/SplashScreens/SplashScreens.xml", read by
// position: under the root "splash_screens" each child is one splash in
// showing order; its first child's first attribute names the picture or
// video, and among the siblings after that first child "screen_sound",
// "screen_type" and "screen_duration" give, each by its first attribute, the
// sound (empty for none), the type ("Video" exactly for a video, anything
// else a picture) and the duration in seconds.  The file's text is kept from
// Initialize to Shutdown and parsed again at each query.  Failures are
// logged at level 3 under "TSplashScreensXmlParser" and give no record; an
// entry that lacks a part, or whose name or sound does not fit its field,
// gives a record marked broken, logged.
//
// Main thread only.

#include <cstdint>

// One splash, as the list describes it.
struct TSplashScreenParameters {
    char name[250];   // texture name of the picture or video, no extension
    char sound[250];  // sound to play, empty for none
    int32_t isPicture;
    int32_t noSound;
    double duration;  // seconds the splash stays
    // 1 when the entry lacks one of its four parts or holds a name or sound
    // too long for its field: the splash is skipped.
    int32_t broken;
};

namespace TSplashScreensXmlParser {

constexpr const char* kFileName = "/SplashScreens/SplashScreens.xml";

// Reads the list once and keeps its text; a second call keeps the first text.
void Initialize();
// Frees the kept text.
void Shutdown();
// The splash at `index` (from 0) in the module's one record, overwritten by
// every call; null when the list has no such splash or cannot be read.
const TSplashScreenParameters* GetSplashScreenParameters(int32_t index);

}  // namespace TSplashScreensXmlParser
