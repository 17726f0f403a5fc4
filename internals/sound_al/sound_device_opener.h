#pragma once
// How the OpenAL sound system reaches its output device: the system asks for
// the software device by name first and for the default device next.  The
// game opens real devices; tests open OpenAL Soft's loopback device (which
// renders on request) or none at all.  Used on the main thread only.

#include <AL/alc.h>

class SoundDeviceOpener {
public:
    virtual ~SoundDeviceOpener() = default;
    // The named device, or the default one when name is null; null when it
    // does not open.
    virtual ALCdevice* openDevice(const char* name) = 0;
    // Zero-terminated attributes for the context made on a device this
    // opened; null for none.
    virtual const ALCint* contextAttributes() const { return nullptr; }
};

// The machine's own devices through alcOpenDevice.
class SystemSoundDeviceOpener : public SoundDeviceOpener {
public:
    ALCdevice* openDevice(const char* name) override;
};
