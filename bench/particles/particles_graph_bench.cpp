// Building and tearing down the block graph of a particle layout in the two
// shapes where one connector holds a connection to every other block, at
// 20,000 and at 200,000 blocks:
// - shared-source: one Clamp block feeding the first input of every Add
//   block, listed after them, so that the teardown deletes its readers first;
// - shared-parameter: every "Linear addition" modifier writing one Float
//   parameter.
// Building is loading the parsed layout (making its blocks and connecting
// them); tearing down is destroying the layout.  A round builds and tears
// down the smaller layout ten times over, so that both sizes time 200,000
// blocks a round and a short measurement's noise does not pass for growth.
// Making and breaking a
// connection costs the same however many the shared connector holds, so the
// time per block stays about the same at both sizes; a connector that
// searches or shifts its whole list for each connection makes the
// 200,000-block time per block grow ten times.  One line per shape and size,
// then the ratios of the per-block times:
//   particles-graph shape=<s> blocks=<n> build_ms=<m> teardown_ms=<m> build_ns_per_block=<t> teardown_ns_per_block=<t>
//   particles-graph ratio shape=<s> build=<r> teardown=<r>
// with medians over the rounds; a ratio is the 200,000-block time per block
// over the 20,000-block one.  --rounds N (default 5).

#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support/frame_times.h"
#include "emitter_blocks.h"
#include "particles_layout/particles_layout.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

enum class Shape { SharedSource, SharedParameter };

const char* nameOf(Shape shape)
{
    return shape == Shape::SharedSource ? "shared-source" : "shared-parameter";
}

// Block 0 a Float parameter; then n modifiers or n Add blocks and the Clamp
// block; then the generator, the terminator and the constructor.
std::string layoutText(Shape shape, uint32_t n)
{
    std::string text =
        "<particles_layout><world_emitting value=\"1\" /><parameters>"
        "<parameter type=\"Float\"><position x=\"0\" y=\"0\" /><name value=\"value\" /><burstCollective "
        "value=\"0\" /><distribution type=\"fixed\"><fixed value=\"1\" /></distribution></parameter></parameters>\n";
    const auto connect = [&](uint32_t input, uint32_t output) {
        text += "<connection input_block=\"" + std::to_string(input) + "\" input_index=\"0\" output_block=\"" +
                std::to_string(output) + "\" output_index=\"0\" />\n";
    };
    std::string connections;
    if (shape == Shape::SharedParameter) {
        text += "<modifiers>\n";
        for (uint32_t i = 0; i < n; ++i)
            text += "<modifier type=\"Linear addition\"><position x=\"0\" y=\"0\" /><speed value=\"1\" /></modifier>\n";
        text += "</modifiers><functions />";
    } else {
        text += "<modifiers /><functions>\n";
        for (uint32_t i = 0; i < n; ++i)
            text += "<function type=\"Add\"><position x=\"0\" y=\"0\" /></function>\n";
        text += "<function type=\"Clamp\"><position x=\"0\" y=\"0\" /></function></functions>";
    }
    text += particles_bench::kEmitterBlocks;
    if (shape == Shape::SharedParameter) {
        for (uint32_t i = 0; i < n; ++i)
            connect(0, 1 + i);
    } else {
        const uint32_t clamp = n + 1;
        connect(clamp, 0);
        for (uint32_t i = 0; i < n; ++i)
            connect(1 + i, clamp);
    }
    return text + "</connections></particles_layout>\n";
}

// The shared connector's connection count once loaded.
uint32_t sharedConnections(Shape shape, const ParticlesLayout& layout, uint32_t n)
{
    if (shape == Shape::SharedParameter)
        return layout.getBlock(0)->getInput(0)->getNumConnections();
    return layout.getBlock(n + 1)->getOutput(0)->getNumConnections();
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    if (!bench::parseCountOption(argc, argv, "--rounds", rounds))
        return 2;
    const uint32_t sizes[2] = {20000, 200000};
    for (const Shape shape : {Shape::SharedSource, Shape::SharedParameter}) {
        double buildPerBlock[2] = {0.0, 0.0};
        double teardownPerBlock[2] = {0.0, 0.0};
        for (int s = 0; s < 2; ++s) {
            const uint32_t n = sizes[s];
            TiXmlDocument document;
            const std::string text = layoutText(shape, n);
            if (!TiXmlExt::parseText(document, text.data(), text.size(), "graph")) {
                std::fprintf(stderr, "particles_graph_bench: the %s layout does not parse\n", nameOf(shape));
                return 1;
            }
            const uint32_t repeats = sizes[1] / n;
            std::vector<double> buildTimes, teardownTimes;
            for (int round = 0; round < rounds; ++round) {
                double build = 0.0, teardown = 0.0;
                for (uint32_t r = 0; r < repeats; ++r) {
                    auto layout = std::make_unique<ParticlesLayout>();
                    bench::Clock::time_point start = bench::Clock::now();
                    layout->load(&document);
                    build += bench::millisecondsSince(start);
                    if (sharedConnections(shape, *layout, n) != n) {
                        std::fprintf(stderr, "particles_graph_bench: the %s layout of %u blocks lost connections\n",
                                     nameOf(shape), n);
                        return 1;
                    }
                    start = bench::Clock::now();
                    layout.reset();
                    teardown += bench::millisecondsSince(start);
                }
                buildTimes.push_back(build / repeats);
                teardownTimes.push_back(teardown / repeats);
            }
            // Times of one layout of n blocks.
            const double build = bench::median(buildTimes), teardown = bench::median(teardownTimes);
            buildPerBlock[s] = build * 1.0e6 / n;
            teardownPerBlock[s] = teardown * 1.0e6 / n;
            std::printf("particles-graph shape=%s blocks=%u build_ms=%.3f teardown_ms=%.3f build_ns_per_block=%.1f "
                        "teardown_ns_per_block=%.1f\n",
                        nameOf(shape), n, build, teardown, buildPerBlock[s], teardownPerBlock[s]);
        }
        std::printf("particles-graph ratio shape=%s build=%.3f teardown=%.3f\n", nameOf(shape),
                    buildPerBlock[1] / buildPerBlock[0], teardownPerBlock[1] / teardownPerBlock[0]);
    }
    return 0;
}
