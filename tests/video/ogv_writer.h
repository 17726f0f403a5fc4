#pragma once
// Writes small Ogg Theora files for tests and sample content, with
// libtheora's encoder.  Pictures are given as RGB per pixel, rows top first.

#include <cstdint>
#include <functional>
#include <string>

namespace OgvWriter {

struct Rgb {
    uint8_t r, g, b;
};

struct Options {
    uint32_t width = 64;       // picture size
    uint32_t height = 48;
    uint32_t offsetX = 0;      // picture offset inside the coded frame, from the top-left
    uint32_t offsetY = 0;
    uint32_t fpsNumerator = 25;
    uint32_t fpsDenominator = 1;
    uint32_t frames = 10;
    // A stream that is not Theora comes first in the file.
    bool leadingOtherStream = false;
    // After this many frames a packet follows that no decoder accepts
    // (-1: none).
    int badPacketAfter = -1;
    // The colour of pixel (x, y) of frame `frame`.
    std::function<Rgb(uint32_t frame, uint32_t x, uint32_t y)> pixel;
};

// The colour of each frame in the default pattern: frame i is a distinct
// solid colour on the left half with a white right half.
Rgb defaultPixel(uint32_t frame, uint32_t x, uint32_t y, uint32_t width);

// The encoded file; empty when the encoder refused the options.
std::string encode(const Options& options);

}  // namespace OgvWriter
