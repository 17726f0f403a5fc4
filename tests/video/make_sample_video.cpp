// Writes a small Ogg Theora file of known colours, for tests and the sample
// content (scripts/make-sample-textures, scripts/make-sample-videos).
//
//   make_sample_video OUT.ogv [WIDTH HEIGHT FRAMES [FPS [PATTERN]]]
//
// PATTERN "default" (the default): frame i is one of five colours in turn on
// the left half, white on the right half.  PATTERN "solid:RRGGBB,RRGGBB,...":
// frame i is the i-th colour of the list (in turn), filling the picture.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "video/ogv_writer.h"

namespace {

bool parseColours(const std::string& list, std::vector<OgvWriter::Rgb>& colours)
{
    size_t at = 0;
    while (at <= list.size()) {
        const size_t comma = list.find(',', at);
        const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (item.size() != 6 || item.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        const unsigned long value = std::strtoul(item.c_str(), nullptr, 16);
        colours.push_back(OgvWriter::Rgb{uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return !colours.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && (argc < 5 || argc > 7)) {
        std::fprintf(stderr, "usage: %s OUT.ogv [WIDTH HEIGHT FRAMES [FPS [PATTERN]]]\n", argv[0]);
        return 2;
    }
    OgvWriter::Options options;
    if (argc >= 5) {
        options.width = uint32_t(std::strtoul(argv[2], nullptr, 10));
        options.height = uint32_t(std::strtoul(argv[3], nullptr, 10));
        options.frames = uint32_t(std::strtoul(argv[4], nullptr, 10));
        if (options.width == 0 || options.height == 0 || options.width > 4096 || options.height > 4096 ||
            options.frames == 0 || options.frames > 10000) {
            std::fprintf(stderr, "make_sample_video: bad size or frame count\n");
            return 2;
        }
    }
    if (argc >= 6) {
        options.fpsNumerator = uint32_t(std::strtoul(argv[5], nullptr, 10));
        if (options.fpsNumerator == 0 || options.fpsNumerator > 120) {
            std::fprintf(stderr, "make_sample_video: bad frame rate\n");
            return 2;
        }
    }
    std::vector<OgvWriter::Rgb> colours;
    if (argc == 7) {
        const std::string pattern = argv[6];
        const std::string solid = "solid:";
        if (pattern.compare(0, solid.size(), solid) == 0) {
            if (!parseColours(pattern.substr(solid.size()), colours)) {
                std::fprintf(stderr, "make_sample_video: bad colour list \"%s\"\n", pattern.c_str());
                return 2;
            }
            options.pixel = [colours](uint32_t frame, uint32_t, uint32_t) { return colours[frame % colours.size()]; };
        } else if (pattern != "default") {
            std::fprintf(stderr, "make_sample_video: unknown pattern \"%s\"\n", pattern.c_str());
            return 2;
        }
    }
    const std::string data = OgvWriter::encode(options);
    if (data.empty()) {
        std::fprintf(stderr, "make_sample_video: the encoder refused the options\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    return out ? 0 : 1;
}
