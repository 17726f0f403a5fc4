/*
 * Opens output devices by handing the name straight to OpenAL.
 */
#include "sound_al/sound_device_opener.h"

ALCdevice* SystemSoundDeviceOpener::openDevice(const char* name)
{
    return alcOpenDevice(name);
}
