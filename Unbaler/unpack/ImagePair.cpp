#include "unpack/ImagePair.h"

#include <IL/il.h>

#include <limits>

namespace unbaler {

namespace {

void DrainErrors()
{
    for (int i = 0; i < 64 && ilGetError() != IL_NO_ERROR; ++i) {
    }
}

// One DevIL image name, deleted on every way out.
class IlImage {
public:
    IlImage() { ilGenImages(1, &name_); }
    ~IlImage() { ilDeleteImages(1, &name_); }
    IlImage(const IlImage&) = delete;
    IlImage& operator=(const IlImage&) = delete;
    void Bind() const { ilBindImage(name_); }

private:
    ILuint name_ = 0;
};

bool DecodeJpeg(const Bytes& data)
{
    if (data.empty() || data.size() > std::numeric_limits<ILuint>::max())
        return false;
    return ilLoadL(IL_JPG, data.data(), static_cast<ILuint>(data.size())) == IL_TRUE;
}

} // namespace

Bytes JoinColourAndMask(const Bytes& colourJpeg, const Bytes& maskJpeg)
{
    using Source = ConversionError::Source;
    DrainErrors();
    IlImage colour;
    colour.Bind();
    if (!DecodeJpeg(colourJpeg)) {
        DrainErrors();
        throw ConversionError(Source::Colour, "colour image does not decode");
    }
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    if (width <= 0 || height <= 0 || ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) != IL_TRUE
        || ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 4) {
        DrainErrors();
        throw ConversionError(Source::Colour, "colour image cannot be converted");
    }
    ILubyte* pixels = ilGetData();

    IlImage mask;
    mask.Bind();
    if (!DecodeJpeg(maskJpeg)) {
        DrainErrors();
        throw ConversionError(Source::Mask, "mask does not decode");
    }
    // The merge reads width x height mask bytes: a mask of another size would be read
    // past its end or leave alpha bytes unset.
    if (ilGetInteger(IL_IMAGE_WIDTH) != width || ilGetInteger(IL_IMAGE_HEIGHT) != height) {
        DrainErrors();
        throw ConversionError(Source::Mask, "mask size differs from the colour image");
    }
    if (ilConvertImage(IL_LUMINANCE, IL_UNSIGNED_BYTE) != IL_TRUE
        || ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL) != 1) {
        DrainErrors();
        throw ConversionError(Source::Mask, "mask cannot be converted");
    }
    const ILubyte* luminance = ilGetData();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = luminance[i];

    colour.Bind();
    // Asking with no buffer gives the size of the encoding; it also has to run once
    // before DevIL encodes a TGA into memory at all.
    const ILuint size = ilSaveL(IL_TGA, nullptr, 0);
    Bytes tga;
    if (size > 0) {
        tga.resize(size);
        ilSaveL(IL_TGA, tga.data(), size);
        // ilSaveL's own result is unreliable; the lump position is the written length.
        const ILuint written = ilGetLumpPos();
        tga.resize(written <= size ? written : 0);
    }
    DrainErrors();
    return tga;
}

} // namespace unbaler
