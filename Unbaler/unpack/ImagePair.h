#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace unbaler {

using Bytes = std::vector<unsigned char>;

// Why a colour image and its mask could not be joined: which of the two entries failed.
class ConversionError : public std::runtime_error {
public:
    enum class Source { Colour, Mask };
    ConversionError(Source source, const std::string& what)
        : std::runtime_error(what), source_(source) {}
    Source source() const { return source_; }

private:
    Source source_;
};

// Largest image decoded: per side, and in bytes of 32-bit pixels.
constexpr unsigned kMaxImageSide = 16384;
constexpr std::size_t kMaxImageBytes = std::size_t{256} << 20;

// True when an image of `width` x `height` is not empty and within both caps.
bool FitsImageCaps(unsigned width, unsigned height);

// Decodes the JPEG colour image and the JPEG mask (of the same width and height), puts
// the mask's luminance into the colour image's alpha channel and returns the result as
// a 32-bit TGA file (18-byte header, BGRA rows from the bottom up, nothing else, so the
// same images always give the same bytes). Throws ConversionError when either image
// exceeds the caps by its own header, does not decode, cannot be converted, or the
// sizes differ. DevIL must be initialised; the call is not thread-safe (DevIL's state is global).
Bytes JoinColourAndMask(const Bytes& colourJpeg, const Bytes& maskJpeg);

} // namespace unbaler
