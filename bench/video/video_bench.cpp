// Costs that run every frame:
//  - MaskHitTest: one hit test on a 512 x 512 mask (sprites under the pointer
//    are tested every frame);
//  - VideoFrame/W/H: decoding and converting one picture of a W x H video
//    (a cut scene decodes one picture per frame; the budget is well under the
//    40 ms of a 25 frames-per-second picture).
//
// Needs no display: bench/video_bench (or build/.../bin/video_bench).

#include <benchmark/benchmark.h>
#include <physfs.h>

#include <IL/il.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/texture_mask.h"
#include "video/ogv_writer.h"
#include "video/video_player.h"

namespace {

void MaskHitTest(benchmark::State& state)
{
    ilInit();
    std::vector<uint8_t> rgba(512 * 512 * 4);
    for (size_t i = 0; i < 512 * 512; ++i)
        rgba[i * 4 + 3] = uint8_t((i * 7919) % 3 ? 255 : 0);
    const ILuint image = ilGenImage();
    ilBindImage(image);
    ilTexImage(512, 512, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rgba.data());
    TextureMask mask(image);
    ilDeleteImage(image);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::pair<float, float>> points(4096);
    for (auto& p : points)
        p = {unit(random), unit(random)};
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& p = points[i++ & 4095];
        hits += mask.hitTest(p.first, p.second);
    }
    benchmark::DoNotOptimize(hits);
    ilShutDown();
}
BENCHMARK(MaskHitTest);

void VideoFrame(benchmark::State& state)
{
    const auto width = uint32_t(state.range(0));
    const auto height = uint32_t(state.range(1));
    const std::string dir = (std::filesystem::temp_directory_path() / "corvel-video-bench").string();
    std::filesystem::create_directories(dir);
    OgvWriter::Options options;
    options.width = width;
    options.height = height;
    options.frames = 50;
    options.pixel = [](uint32_t frame, uint32_t x, uint32_t y) {
        return OgvWriter::Rgb{uint8_t(x + frame * 3), uint8_t(y * 2), uint8_t((x ^ y) + frame)};
    };
    {
        const std::string data = OgvWriter::encode(options);
        std::ofstream(dir + "/bench.ogv", std::ios::binary).write(data.data(), std::streamsize(data.size()));
    }
    PHYSFS_init(nullptr);
    PHYSFS_mount(dir.c_str(), nullptr, 1);

    VideoPlayer player;
    player.open("bench.ogv");
    int64_t pictures = 0;
    for (auto _ : state) {
        int32_t size = 0;
        const uint8_t* picture = player.nextFrame(size, 0.04);
        if (!picture) {
            state.PauseTiming();
            player.open("bench.ogv");
            state.ResumeTiming();
            continue;
        }
        benchmark::DoNotOptimize(picture);
        ++pictures;
    }
    state.counters["pictures"] = double(pictures);
    player.close();
    PHYSFS_deinit();
    std::filesystem::remove_all(dir);
}
BENCHMARK(VideoFrame)->Args({704, 576})->Args({1024, 768})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
