#pragma once
// Small Ogg Vorbis files for the sound tests and the sample content, encoded
// here with libvorbisenc.

#include <string>
#include <vector>

namespace OggWriter {

// The Ogg Vorbis file of `interleaved` samples (-1..1, `channels` per frame)
// at `rate` frames a second; quality runs from -0.1 (smallest) to 1.
std::string encode(const std::vector<float>& interleaved, int channels, long rate,
                   float quality = 0.3f);

// A sine tone of `frames` frames with the same value in every channel.
std::vector<float> tone(long frames, int channels, long rate, double hertz, float amplitude);

}  // namespace OggWriter
