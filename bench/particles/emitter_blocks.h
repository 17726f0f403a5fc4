#pragma once
// The blocks that close the particle benches' generated layouts: after a
// layout's parameters, modifiers and functions come its generator, its
// terminator and its constructor (a fixed burst of one every tenth of a
// second, sparks on the additive material), in that block order, and then
// the opening of its connections.
//
// Any thread: a constant.

namespace particles_bench {

inline constexpr const char* kEmitterBlocks =
    "<generator type=\"Generator\"><position x=\"0\" y=\"0\" /><phase_distribution "
    "type=\"fixed\"><fixed value=\"1\" /></phase_distribution><time_distribution type=\"fixed\"><fixed "
    "value=\"0.1\" /></time_distribution><burst_distribution type=\"fixed\"><fixed value=\"1\" />"
    "</burst_distribution></generator><terminator type=\"Terminator: v1 &lt; v2\"><position x=\"0\" "
    "y=\"0\" /></terminator><constructor type=\"Constructor\"><position x=\"0\" y=\"0\" /><slice_tex x=\"1\" "
    "y=\"1\" /><texture src=\"particles/spark.png\" /><material src=\"materials/particle_add.mat\" />"
    "</constructor><connections>\n";

}  // namespace particles_bench
