// Reading resources whose real names hold capitals under their lower-case
// names, against reading files named in lower case, in one process and
// alternating round by round.  A folder of 300 small files named in lower
// case is the reference: each is read whole through PhysFsExt::bufferFromFile
// by its exact name.  Then the same reads of 300 files whose folders and names
// hold capitals, asked for in lower case (found through the cached listings),
// and 300 probes for names that do not exist in either folder (as the texture
// manager asks for every extension it knows before the one that is there).
// A read under a lower-case name tries the exact name first and then finds
// the real one in the cached listings, which keeps it at about 2 exact reads
// and a missing name at about 1.3; listing the folders again for every
// lookup costs some 60 exact reads each.  The last line is
//   path-lookup exact_ms=<m> folded_ms=<m> missing_ms=<m> folded_ratio=<r> missing_ratio=<r>
// with per-path medians.  --rounds N (default 15).

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support/frame_times.h"
#include "bench_support/mounted_folder.h"
#include "physfs_ext/physfs_ext.h"

namespace {

constexpr int kFiles = 300;

std::string fileName(const char* stem, int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s_%04d", stem, i);
    return name;
}

bool writeFiles(const std::filesystem::path& folder, const char* stem, const char* extension)
{
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) {
        std::ofstream out(folder / (fileName(stem, i) + extension), std::ios::binary);
        out << std::string(512, char('a' + i % 26));
        if (!out)
            return false;
    }
    return true;
}

// Reads every file of the folder by the names given; false when one fails.
bool readAll(const std::string& folder, const char* stem, const char* extension)
{
    for (int i = 0; i < kFiles; ++i) {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> data(
            PhysFsExt::bufferFromFile((folder + fileName(stem, i) + extension).c_str(), size));
        if (!data || size != 512)
            return false;
    }
    return true;
}

// Probes names that exist in neither folder; false when one is found.
bool probeMissing(const std::string& folder)
{
    for (int i = 0; i < kFiles; ++i)
        if (PhysFsExt::exists((folder + fileName("tex", i) + ".ogv").c_str()))
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 15;
    if (!bench::parseCountOption(argc, argv, "--rounds", rounds))
        return 2;
    bench::MountedFolder mounted("corvel-path-lookup-bench", "");
    const std::filesystem::path root = mounted.path();
    if (!writeFiles(root / "episode01/locations/textures/cellar", "tex", ".png") ||
        !writeFiles(root / "Episode01/Locations/Textures/Hall", "Tex", ".PNG")) {
        std::fprintf(stderr, "path_lookup_bench: cannot write the files\n");
        return 1;
    }
    const std::string cellar = "episode01/locations/textures/cellar/";
    const std::string hall = "episode01/locations/textures/hall/";
    std::vector<double> exactTimes;
    std::vector<double> foldedTimes;
    std::vector<double> missingTimes;
    for (int round = 0; round < rounds; ++round) {
        bench::Clock::time_point start = bench::Clock::now();
        const bool exact = readAll(cellar, "tex", ".png");
        exactTimes.push_back(bench::millisecondsSince(start));
        start = bench::Clock::now();
        const bool folded = readAll(hall, "tex", ".png");
        foldedTimes.push_back(bench::millisecondsSince(start));
        start = bench::Clock::now();
        const bool missing = probeMissing(cellar) && probeMissing(hall);
        missingTimes.push_back(bench::millisecondsSince(start) / 2);
        if (!exact || !folded || !missing) {
            std::fprintf(stderr, "path_lookup_bench: a file was not found, or a missing one was\n");
            return 1;
        }
    }
    const double exact = bench::median(exactTimes);
    const double folded = bench::median(foldedTimes);
    const double missing = bench::median(missingTimes);
    std::printf("path-lookup exact_ms=%.3f folded_ms=%.3f missing_ms=%.3f folded_ratio=%.3f missing_ratio=%.3f\n",
                exact, folded, missing, folded / exact, missing / exact);
    return 0;
}
