/*
 * Decodes a PNG from the resources with DevIL, registers it as an icon and puts that icon on a
 * window. The two functions share only the icon number, so Register has to succeed before
 * SetOnWindow has an icon to set.
 */
#include "program_icon.h"

#include <IL/il.h>

#include <memory>

#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace TProgramIcon {

namespace {

constexpr const char* kPicture = "icons/gloamwick.png";

}  // namespace

bool Register()
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data(PhysFsExt::bufferFromFile(kPicture, size));
    if (!data) {
        LOG_MESSAGE(2, "Program icon: can't read \"%s\"", kPicture);
        return false;
    }
    // Rows top first, as the icon wants them.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    const ILuint image = ilGenImage();
    ilBindImage(image);
    bool registered = false;
    if (ilLoadL(IL_PNG, data.get(), size) == IL_TRUE && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        const int width = ilGetInteger(IL_IMAGE_WIDTH);
        const int height = ilGetInteger(IL_IMAGE_HEIGHT);
        if (HICON icon = platformCreateIconRGBA(width, height, ilGetData())) {
            platformRegisterIcon(kIconId, icon);
            registered = true;
        }
    }
    // ilGetData points into the bound image, so the image goes only after the icon was made from
    // its pixels.
    ilDeleteImage(image);
    // DevIL's error queue is global: emptying it keeps a failed decode from surfacing in a later
    // ilGetError.
    while (ilGetError() != IL_NO_ERROR) {
    }
    if (!registered)
        LOG_MESSAGE(2, "Program icon: can't decode \"%s\"", kPicture);
    return registered;
}

void SetOnWindow(HWND window)
{
    platformSetWindowIcons(window, kIconId);
}

}  // namespace TProgramIcon
