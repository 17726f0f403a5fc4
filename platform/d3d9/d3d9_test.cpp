// Test hooks that reach into a device, and the PNG writer for read-backs.

#include <png.h>

#include <cstdio>

#include "platform/d3d9/d3d9_impl.h"

namespace d3d9test {

namespace {

// Lets tests steer and inspect one device, and saves images as PNG files. The device hooks share
// this downcast, which is valid only for a device made by this layer, and each one checks for null
// before using it. With a null device the forcing hooks do nothing, the statistics come back as
// zeroed structs and the read-back returns false. A read-back image can then be probed pixel by
// pixel or handed to writePng.
d3d9impl::Device* impl(IDirect3DDevice9* device) { return static_cast<d3d9impl::Device*>(device); }

}  // namespace

void forceDeviceLoss(IDirect3DDevice9* device, int lostChecks)
{
    if (device)
        impl(device)->forceLoss(lostChecks);
}

void failResets(IDirect3DDevice9* device, int count, HRESULT result)
{
    if (device)
        impl(device)->failResets(count, result);
}

DeviceCounters counters(IDirect3DDevice9* device)
{
    return device ? impl(device)->counters() : DeviceCounters{};
}

DeviceMemory memory(IDirect3DDevice9* device)
{
    return device ? impl(device)->memory() : DeviceMemory{};
}

uint32_t Image::pixel(int x, int y) const
{
    // Coordinates outside the image read as 0, the same value as a transparent black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Reorders R, G, B, A bytes: 10 20 30 FF (hex) becomes 0xFF102030.
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

bool readBackBuffer(IDirect3DDevice9* device, Image& image)
{
    return device && impl(device)->readBackBuffer(image);
}

bool writePng(const std::string& path, const Image& image)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // A libpng error jumps back here with a non-zero value, which skips the body and leaves ok
    // false, so the cleanup below still runs.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                     static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y)
            png_write_row(png, const_cast<png_bytep>(&image.rgba[static_cast<size_t>(y) * image.width * 4]));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first so the file is closed on failure too; its result counts because buffered
    // bytes may only reach the disk here.
    return std::fclose(file) == 0 && ok;
}

}  // namespace d3d9test
