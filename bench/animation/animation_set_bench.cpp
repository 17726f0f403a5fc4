// An animation-set file whose text is rewritten by a replacements file, loaded
// two ways in one process, alternating round by round: the set file with its
// "replacement" element (one "replace" whose "dest" is five times its "src",
// found some 80 000 times in a set that ends as a megabyte), and the
// reference: the same set written out already replaced, loaded without
// replacements.  The loader parses a set with replacements twice (before and
// after them), so a replacement done in one pass over the text keeps the ratio
// at about 2 or below at every size; one that moves the rest of the text at
// each occurrence makes the ratio grow with the size (about 8 at 256 KB and 16
// at 1 MB on an 8-core machine).  One line per size:
//   animset-replace kb=<k> replace_ms=<m> plain_ms=<m> ratio=<r>
// with per-path medians, the 1 MB size last.  --rounds N (default 5).

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support/frame_times.h"
#include "bench_support/mounted_folder.h"
#include "engine/animation_set_man.h"

namespace {

constexpr const char* kToken = "$f";
constexpr const char* kReplaced = "glow_frame";
// Occurrences of the token on each line.
constexpr int kPerLine = 10;

// A set file of `notes` members the loader skips, each naming the token
// kPerLine times (or, for the reference, what replaces it); with
// `replacement` it names the replacements file first.
std::string setText(size_t notes, bool replacement)
{
    std::string text;
    if (replacement)
        text += "<replacement src=\"bench.replace\"/>\n";
    text += "<animation_set looped=\"0\">\n";
    std::string tokens;
    for (int i = 0; i < kPerLine; ++i)
        tokens += replacement ? kToken : kReplaced;
    for (size_t i = 0; i < notes; ++i)
        text += "  <note id=\"" + std::to_string(i) + "\" of=\"" + tokens + "\"/>\n";
    text += "</animation_set>\n";
    return text;
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    return bool(out);
}

// Loads the set from its text; false when it does not make a set.
bool load(const std::string& text)
{
    std::unique_ptr<SceneNodeAnimationSet> set(AnimationSetMan::loadAnimationSetXml(
        "bench", reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size())));
    return set != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    if (!bench::parseCountOption(argc, argv, "--rounds", rounds))
        return 2;
    bench::MountedFolder folder("corvel-animset-bench", "");
    if (!writeFile(folder.path() / "bench.replace", std::string("<replacements><replace src=\"") + kToken +
                                                        "\" dest=\"" + kReplaced + "\"/></replacements>\n")) {
        std::fprintf(stderr, "animation_set_bench: cannot write the replacements file\n");
        return 1;
    }
    for (size_t kilobytes : {256u, 1024u}) {
        // The lines of the reference run to some 130 bytes.
        const size_t notes = kilobytes * 1024 / 130;
        const std::string replaced = setText(notes, true);
        const std::string plain = setText(notes, false);
        std::vector<double> replaceTimes;
        std::vector<double> plainTimes;
        for (int round = 0; round < rounds; ++round) {
            bench::Clock::time_point start = bench::Clock::now();
            const bool replacedLoaded = load(replaced);
            replaceTimes.push_back(bench::millisecondsSince(start));
            start = bench::Clock::now();
            const bool plainLoaded = load(plain);
            plainTimes.push_back(bench::millisecondsSince(start));
            if (!replacedLoaded || !plainLoaded) {
                std::fprintf(stderr, "animation_set_bench: a set did not load\n");
                return 1;
            }
        }
        const double replace = bench::median(replaceTimes);
        const double reference = bench::median(plainTimes);
        std::printf("animset-replace kb=%zu replace_ms=%.3f plain_ms=%.3f ratio=%.3f\n", kilobytes, replace,
                    reference, replace / reference);
    }
    return 0;
}
