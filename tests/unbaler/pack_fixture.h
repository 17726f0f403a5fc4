#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/datetime.h>

namespace fixture {

// wx and DevIL, started before the first test and stopped after the last.
class WxDevIlEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

using Bytes = std::vector<unsigned char>;

struct Entry {
    std::string name;
    Bytes data;
};

Bytes Text(const std::string& text);

// A ZIP pack with `entries` in the given order (deflated unless `stored`).
void WritePack(const std::string& path, const std::vector<Entry>& entries, bool stored = false);

struct ArchiveEntry {
    std::string name;
    Bytes data;
    int method = -1;       // wxZIP_METHOD_*
    wxDateTime date;
};

// Every entry of a ZIP archive in archive order; false when it does not read completely.
bool ReadArchive(const std::string& path, std::vector<ArchiveEntry>& entries);

// An RGB JPEG (or a grey one) of the given size made by `pixel(x, y)`; row 0 at the top.
Bytes MakeJpeg(int width, int height, bool grey,
    unsigned (*pixel)(int x, int y, int width, int height));

// A decoded image: `channels` bytes per pixel, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    Bytes pixels;
    const unsigned char* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
};

// Decodes `data` of the DevIL type `type` into RGBA (4 channels) or luminance (1).
bool Decode(const Bytes& data, unsigned type, int channels, Image& image);

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& data);

} // namespace fixture
