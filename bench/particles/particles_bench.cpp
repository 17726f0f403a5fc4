// 10,000 live particles stepped by an emitter with gravity, movement, an age
// addition and a terminator that keeps them all ("Emitter"), against the same
// per-particle arithmetic on plain arrays in one loop ("RawArrays").  Both
// report particle-steps per second (items_per_second); their ratio is the
// cost of the emitter's channels, virtual reads and list walks.

#include <benchmark/benchmark.h>

#include <vector>

#include "particle/particle_function_distribution_typed.h"
#include "particle/particle_generator_simple.h"
#include "particle/particle_modifiers.h"
#include "particle/particle_parameter_typed.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint32_t kParticles = 10000;
constexpr double kDt = 1.0 / 60.0;

template <class T>
IntrusivePtr<Distribution<T>> fixed(T value)
{
    return IntrusivePtr<Distribution<T>>(new DistributionFixed<T>(value));
}

void Emitter(benchmark::State& state)
{
    ParticleEmitter emitter(100);
    auto* position = new ParticleParameterTypedSimple<Vector3>(fixed(Vector3(0)), false);
    auto* velocity = new ParticleParameterTypedSimple<Vector3>(
        IntrusivePtr<Distribution<Vector3>>(new DistributionRandomRange<Vector3>(Vector3(-1, 2, 0), Vector3(1, 4, 0))),
        false);
    auto* age = new ParticleParameterTypedSimple<float>(fixed(0.0f), false);
    emitter.addParameter(position);
    emitter.addParameter(velocity);
    emitter.addParameter(age);
    auto* lifetime = new ParticleFunctionDistributionTyped<float>(fixed(1.0e9f));
    emitter.addFunction(lifetime);
    // Silent: the population stays at the initial burst.
    auto* generator = new ParticleGeneratorSimple;
    generator->setEnabled(false);
    emitter.setGenerator(generator);
    emitter.addModifier(new ParticleModifierGravity(velocity, velocity, Vector3(0, -9.8f, 0)));
    emitter.addModifier(new ParticleModifierVelocityMove(position, velocity, position));
    emitter.addModifier(new ParticleModifierLinearAddition(age, age, 1.0f));
    emitter.setTerminator(new ParticleTerminatorLess(lifetime, age));
    emitter.burstParticles(kParticles);
    for (auto _ : state)
        emitter.update(kDt);
    benchmark::DoNotOptimize(position->getValue(ParticleIterator(emitter)));
    state.SetItemsProcessed(int64_t(state.iterations()) * emitter.getNumParticles());
}
BENCHMARK(Emitter);

void RawArrays(benchmark::State& state)
{
    std::vector<Vector3> position(kParticles, Vector3(0)), velocity(kParticles, Vector3(0, 3, 0));
    std::vector<float> age(kParticles, 0.0f), lifetime(kParticles, 1.0e9f);
    std::vector<uint8_t> alive(kParticles, 1);
    for (auto _ : state) {
        const float dt = float(kDt);
        const Vector3 gravity(0.0f, -9.8f * dt, 0.0f);
        for (uint32_t i = 0; i < kParticles; ++i)
            alive[i] = !(lifetime[i] < age[i]);
        for (uint32_t i = 0; i < kParticles; ++i) {
            velocity[i] += gravity;
            position[i] += velocity[i] * dt;
            age[i] += dt;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(position[0]);
    state.SetItemsProcessed(int64_t(state.iterations()) * kParticles);
}
BENCHMARK(RawArrays);

}  // namespace

int main(int argc, char** argv)
{
    // As the game does at start-up.
    platformKeepFrameMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
