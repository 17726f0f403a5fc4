#include "platform/process/desktop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Holds the video subsystem for the length of a call (SDL counts the
// starts, so a subsystem the game started already stays up afterwards).
class VideoScope {
public:
    VideoScope() : started_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoScope()
    {
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoScope(const VideoScope&) = delete;
    VideoScope& operator=(const VideoScope&) = delete;
    bool started() const { return started_; }

private:
    bool started_;
};

// Whether a box could be seen: a video driver that draws nowhere, or no
// display server to connect to, shows it to no one.  SDL would still try
// its X11 box there, in a child process forked from this threaded one,
// which can hang for good instead of failing.
bool boxCanBeSeen()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

bool platformDesktopSize(int* width, int* height)
{
    VideoScope video;
    SDL_DisplayMode mode{};
    if (!video.started() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

bool platformShowErrorBox(const std::string& caption, const std::string& text)
{
    {
        VideoScope video;
        if (video.started() && boxCanBeSeen() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(),
                                                        text.c_str(), nullptr) == 0)
            return true;
    }
    return std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str()) > 0;
}
