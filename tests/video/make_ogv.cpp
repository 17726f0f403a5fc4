// Writes a small Ogg Theora file of the default test pattern.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "video/ogv_writer.h"

// Returns 2 for bad arguments and 1 when encoding or writing fails. Without a size the defaults of
// Options apply.
int main(int argc, char** argv)
{
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: %s OUT.ogv [WIDTH HEIGHT FRAMES]\n", argv[0]);
        return 2;
    }
    OgvWriter::Options options;
    if (argc == 5) {
        options.width = uint32_t(std::strtoul(argv[2], nullptr, 10));
        options.height = uint32_t(std::strtoul(argv[3], nullptr, 10));
        options.frames = uint32_t(std::strtoul(argv[4], nullptr, 10));
        // strtoul gives 0 for text that is not a number, so the zero tests catch that too.
        if (options.width == 0 || options.height == 0 || options.width > 4096 || options.height > 4096 ||
            options.frames == 0 || options.frames > 10000) {
            std::fprintf(stderr, "make_ogv: bad size or frame count\n");
            return 2;
        }
    }
    const std::string data = OgvWriter::encode(options);
    // An empty result means failure. It is checked before the output is opened, as opening
    // truncates an existing file.
    if (data.empty()) {
        std::fprintf(stderr, "make_ogv: the encoder refused the options\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    return out ? 0 : 1;
}
