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

// Decodes the JPEG colour image and the JPEG mask (of the same width and height), puts
// the mask's luminance into the colour image's alpha channel and returns the result as
// a 32-bit TGA file. An empty result means DevIL produced no encoding. Throws
// ConversionError when either image does not decode, cannot be converted, or the sizes
// differ. DevIL must be initialised; the call is not thread-safe (DevIL's state is global).
Bytes JoinColourAndMask(const Bytes& colourJpeg, const Bytes& maskJpeg);

} // namespace unbaler
