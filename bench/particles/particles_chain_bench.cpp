// A particle layout whose function blocks form one long chain ("Add" blocks,
// each fed by the one before and by a parameter; the last feeds the
// terminator and the constructor), loaded at 20,000 and at 100,000 blocks.
// Two paths, alternating round by round: the game's loader
// (SceneUtils::loadParticlesComponent, which reads the file, parses it, loads
// and checks the layout and refuses a chain that long, logged), and the same
// text parsed, loaded, checked and exported to an emitter.  Loading and
// exporting keep no per-block work that grows with the layout, so the time
// per block stays about the same at both sizes; one that walks the layout
// again for each block makes the 100,000-block time per block grow five
// times.  One line per size, then the ratios of the per-block times:
//   particles-chain blocks=<n> load_ms=<m> export_ms=<m> load_ns_per_block=<t> export_ns_per_block=<t>
//   particles-chain ratio load=<r> export=<r>
// with per-path medians; a ratio is the 100,000-block time per block over
// the 20,000-block one.  --rounds N (default 3).

#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support/frame_times.h"
#include "bench_support/mounted_folder.h"
#include "emitter_blocks.h"
#include "engine/scene_utils.h"
#include "particle/particle_system_component.h"
#include "particles_layout/particles_layout.h"
#include "particles_layout/particles_layout_exporter.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// Block 0 a vector parameter, block 1 a float parameter, blocks 2 to n + 1
// the chain, then the generator, the terminator and the constructor.
std::string chainText(uint32_t n)
{
    std::string text =
        "<particles_layout><world_emitting value=\"1\" /><parameters>"
        "<parameter type=\"Vector3\"><position x=\"0\" y=\"0\" /><name value=\"position\" /><burstCollective "
        "value=\"0\" /><distribution type=\"fixed_vector\"><fixed_vector x=\"0\" y=\"0\" z=\"0\" /></distribution>"
        "</parameter><parameter type=\"Float\"><position x=\"0\" y=\"0\" /><name value=\"value\" /><burstCollective "
        "value=\"0\" /><distribution type=\"fixed\"><fixed value=\"1\" /></distribution></parameter></parameters>"
        "<modifiers /><functions>\n";
    for (uint32_t i = 0; i < n; ++i)
        text += "<function type=\"Add\"><position x=\"0\" y=\"0\" /></function>\n";
    text += "</functions>";
    text += particles_bench::kEmitterBlocks;
    const auto connect = [&](uint32_t input, uint32_t index, uint32_t output) {
        text += "<connection input_block=\"" + std::to_string(input) + "\" input_index=\"" + std::to_string(index) +
                "\" output_block=\"" + std::to_string(output) + "\" output_index=\"0\" />\n";
    };
    for (uint32_t i = 0; i < n; ++i) {
        connect(2 + i, 0, i == 0 ? 1 : 1 + i);
        connect(2 + i, 1, 1);
    }
    const uint32_t last = n == 0 ? 1 : n + 1, terminator = n + 3, constructor = n + 4;
    connect(terminator, 0, last);
    connect(terminator, 1, 1);
    connect(constructor, 0, 0);
    connect(constructor, 1, last);
    connect(constructor, 2, 0);
    connect(constructor, 3, 1);
    connect(constructor, 4, 1);
    return text + "</connections></particles_layout>\n";
}

// Parsed, loaded, checked and exported; false when any step fails.
bool exportChain(const std::string& text, uint32_t n)
{
    TiXmlDocument document;
    if (!TiXmlExt::parseText(document, text.data(), text.size(), "chain"))
        return false;
    ParticlesLayout layout;
    layout.load(&document);
    if (!layout.isValid())
        return false;
    ParticlesLayoutExporter exporter(layout);
    std::unique_ptr<ParticleEmitter> emitter = exporter.retrieveEmitter();
    return emitter && emitter->getNumFunctions() == n;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    if (!bench::parseCountOption(argc, argv, "--rounds", rounds))
        return 2;
    bench::MountedFolder folder("corvel-particles-chain-bench", "");
    double loadPerBlock[2] = {0.0, 0.0};
    double exportPerBlock[2] = {0.0, 0.0};
    const uint32_t sizes[2] = {20000, 100000};
    for (int s = 0; s < 2; ++s) {
        const uint32_t n = sizes[s];
        const std::string text = chainText(n);
        {
            std::ofstream out(folder.path() / "chain.psysl", std::ios::binary | std::ios::trunc);
            out.write(text.data(), std::streamsize(text.size()));
        }
        std::vector<double> loadTimes, exportTimes;
        for (int round = 0; round < rounds; ++round) {
            bench::Clock::time_point start = bench::Clock::now();
            std::unique_ptr<ParticleMesh::Component> component(SceneUtils::loadParticlesComponent("chain.psysl", 0.0));
            loadTimes.push_back(bench::millisecondsSince(start));
            start = bench::Clock::now();
            const bool exported = exportChain(text, n);
            exportTimes.push_back(bench::millisecondsSince(start));
            if (component || !exported) {
                std::fprintf(stderr, "particles_chain_bench: the %u-block chain was %s\n", n,
                             component ? "not refused by the loader" : "not exported");
                return 1;
            }
        }
        const double load = bench::median(loadTimes), exportTime = bench::median(exportTimes);
        loadPerBlock[s] = load * 1.0e6 / n;
        exportPerBlock[s] = exportTime * 1.0e6 / n;
        std::printf("particles-chain blocks=%u load_ms=%.3f export_ms=%.3f load_ns_per_block=%.1f "
                    "export_ns_per_block=%.1f\n",
                    n, load, exportTime, loadPerBlock[s], exportPerBlock[s]);
    }
    std::printf("particles-chain ratio load=%.3f export=%.3f\n", loadPerBlock[1] / loadPerBlock[0],
                exportPerBlock[1] / exportPerBlock[0]);
    return 0;
}
