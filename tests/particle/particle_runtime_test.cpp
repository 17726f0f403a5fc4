// Particle functions, typed channels, the simple generator, the modifiers and
// the terminator.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <iterator>
#include <limits>
#include <vector>

#include "distribution/distribution_random_vector3.h"
#include "particle/particle_function_arithmetic.h"
#include "particle/particle_function_distribution_typed.h"
#include "particle/particle_function_interp_track.h"
#include "particle/particle_function_split.h"
#include "particle/particle_generator_simple.h"
#include "particle/particle_modifiers.h"
#include "particle/particle_parameter_spawn_global_position.h"
#include "particle/particle_parameter_typed.h"
#include "test_support/log_capture.h"

namespace {

// Counts the draws of the random source.
int gDraws = 0;
// Draw n returns 7919 n modulo the size of the random range, so the first three are 7919, 15838
// and 23757. gDraws is both the count and the state of the sequence: setting it to 0 also starts
// the values again from the first.
int32_t countingSource()
{
    ++gDraws;
    return static_cast<int32_t>((gDraws * 7919) % (kRandomMax + 1));
}

// Swaps in the counting source for the length of a scope. The destructor puts the previous source
// back even when a test returns early, so later tests do not draw from the counter. Create it
// after the set-up whose draws should not be counted.
class CountDraws {
public:
    CountDraws() : previous_(setRandomSource(&countingSource)) { gDraws = 0; }
    ~CountDraws() { setRandomSource(previous_); }

private:
    RandomSource previous_;
};

// A function input that gives the same value for any particle. The functions under test take it by
// address, so it has to live as long as they are read.
template <class T>
struct Constant : ParticleFunctionOutput<T> {
    explicit Constant(T v) : value(v) {}
    T getValue(const ParticleIterator&) const override { return value; }
    T value;
};

// T comes from the argument, so the literal's type matters: 1.0f, 0.5 and 3u give the float,
// double and unsigned distributions that the generator takes for phase, interval and count.
template <class T>
IntrusivePtr<Distribution<T>> fixed(T value)
{
    return IntrusivePtr<Distribution<T>>(new DistributionFixed<T>(value));
}

template <class T>
IntrusivePtr<Distribution<T>> range(T from, T to)
{
    return IntrusivePtr<Distribution<T>>(new DistributionRandomRange<T>(from, to));
}

// One live particle to evaluate functions with.
struct OneParticle {
    // The pool has 4 slots and no channels; one burst of one particle gives the iterator something
    // valid to point at.
    OneParticle() : emitter(4) { emitter.burstParticles(1); }
    ParticleIterator it() const { return ParticleIterator(emitter); }
    ParticleEmitter emitter;
};

TEST(ParticleFunctionTest, DistributionAndSplitDrawOnEveryRead)
{
    OneParticle one;
    CountDraws count;
    ParticleFunctionDistributionTyped<float> random(range(0.0f, 1.0f));
    const float first = random.getValue(one.it());
    const float second = random.getValue(one.it());
    EXPECT_EQ(gDraws, 2);
    EXPECT_NE(first, second);

    ParticleFunctionDistributionTyped<Vector3> box(
        IntrusivePtr<Distribution<Vector3>>(new DistributionRandomRange<Vector3>(Vector3(0), Vector3(1))));
    ParticleFunctionSplit split(&box);
    // The count stands at 2 from the float reads. Three reads of the box then cost three draws, so
    // one draw serves a whole vector, and x, y and z differ only because each output reads the box
    // again.
    gDraws = 0;
    const float x = split.getOutputX()->getValue(one.it());
    const float y = split.getOutputY()->getValue(one.it());
    const float z = split.getOutputZ()->getValue(one.it());
    EXPECT_EQ(gDraws, 3) << "x, y and z each from their own draw";
    EXPECT_TRUE(x != y && y != z);

    // A copy shares the distribution.
    ParticleFunctionDistributionTyped<float> copy(random);
    EXPECT_EQ(copy.getDistribution(), random.getDistribution());
    // Without a distribution the function gives zero.
    EXPECT_EQ(ParticleFunctionDistributionTyped<float>().getValue(one.it()), 0.0f);
}

TEST(ParticleFunctionTest, ArithmeticClampAndDivisionByZero)
{
    OneParticle one;
    // Captures the whole test, so that the last line can show that neither the division by zero
    // nor the swapped clamp bounds is logged.
    LogCapture capture;
    Constant<float> two(2.0f), zero(0.0f), three(3.0f);
    Constant<Vector3> v(Vector3(1, 2, 3));
    EXPECT_EQ(ParticleFunctionAdd<float>(&two, &three).getValue(one.it()), 5.0f);
    EXPECT_EQ(ParticleFunctionSub<float>(&two, &three).getValue(one.it()), -1.0f);
    // The extra parentheses keep the macro from taking the commas between the template arguments
    // as its own.
    EXPECT_EQ((ParticleFunctionMul<float, float, float>(&two, &three).getValue(one.it())), 6.0f);
    EXPECT_EQ((ParticleFunctionMul<Vector3, float, Vector3>(&v, &two).getValue(one.it())), Vector3(2, 4, 6));
    EXPECT_EQ(ParticleFunctionSub<Vector3>(&v, &v).getValue(one.it()), Vector3(0));
    EXPECT_EQ(ParticleFunctionJoin(&two, &zero, &three).getValue(one.it()), Vector3(2, 0, 3));
    // The division follows IEEE rules with no special case: 2 / 0 is infinity and 0 / 0 is NaN,
    // and both are passed on to the reader.
    EXPECT_EQ(ParticleFunctionDiv<float>(&two, &zero).getValue(one.it()), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(ParticleFunctionDiv<float>(&zero, &zero).getValue(one.it())));
    for (float input : {-5.0f, 0.5f, 7.0f}) {
        Constant<float> x(input);
        // With the bounds swapped the lower one has the last word. For 7 the upper bound 0 gives 0
        // and the lower bound 1 then lifts it to 1; -5 and 0.5 end at 1 as well.
        EXPECT_EQ(ParticleFunctionClamp(&x, 1.0f, 0.0f).getValue(one.it()), 1.0f);
    }
    Constant<float> inside(0.25f);
    EXPECT_EQ(ParticleFunctionClamp(&inside, 0.0f, 1.0f).getValue(one.it()), 0.25f);
    EXPECT_TRUE(capture.lines().empty());
}

// Writes its tag into a shared log when read.
template <class T>
struct Tagged : ParticleFunctionOutput<T> {
    // Only the address of the log is kept, so several inputs can append to one string, which must
    // outlive them.
    Tagged(char t, std::string& l) : tag(t), log(&l) {}
    T getValue(const ParticleIterator&) const override
    {
        *log += tag;
        return T(1.0f);
    }
    char tag;
    std::string* log;
};

// The order of reads is part of the behaviour. An input may draw a random number on each read, so
// reading y before x hands the draws to different inputs and changes the result for a given seed.
TEST(ParticleFunctionTest, InputsAreReadYBeforeXExceptInFloatSubAndDiv)
{
    OneParticle one;
    std::string log;
    Tagged<float> x('x', log), y('y', log), z('z', log);
    Tagged<Vector3> vx('x', log), vy('y', log);
    const ParticleIterator p = one.it();
    struct Case {
        std::string expected;
        std::function<void()> read;
    } cases[] = {
        {"yx", [&] { ParticleFunctionAdd<float>(&x, &y).getValue(p); }},
        {"yx", [&] { ParticleFunctionMul<float, float, float>(&x, &y).getValue(p); }},
        {"xy", [&] { ParticleFunctionSub<float>(&x, &y).getValue(p); }},
        {"xy", [&] { ParticleFunctionDiv<float>(&x, &y).getValue(p); }},
        {"yx", [&] { ParticleFunctionAdd<Vector3>(&vx, &vy).getValue(p); }},
        {"yx", [&] { ParticleFunctionSub<Vector3>(&vx, &vy).getValue(p); }},
        {"yx", [&] { ParticleFunctionMul<Vector3, float, Vector3>(&vx, &y).getValue(p); }},
        {"xyz", [&] { ParticleFunctionJoin(&x, &y, &z).getValue(p); }},
    };
    // The log is emptied before each read, so a case sees its own letters only; a letter appearing
    // twice would mean that an input was read twice.
    for (size_t i = 0; i < std::size(cases); ++i) {
        log.clear();
        cases[i].read();
        EXPECT_EQ(log, cases[i].expected) << "case " << i;
    }
}

TEST(ParticleFunctionTest, TrackFunctionsKeepTheirOwnCopy)
{
    OneParticle one;
    // The keys go from 0 at time 0 to 10 at time 1. With looping, 1.25 wraps to 0.25 and gives
    // 2.5; without it the track would stay at its last value, 10.
    Interp::Track track;
    track.addKey(Interp::Key(Interp::KT_Linear, 0.0f, 0.0f));
    track.addKey(Interp::Key(Interp::KT_Linear, 1.0f, 10.0f));
    track.setLoopedRight(true);
    Constant<float> age(1.25f);
    ParticleFunctionInterpTrack function(&age, track);
    ParticleFunctionInterpTrack3 function3(&age, track, track, track);
    // These edits come after both functions were built. If a function still looked at this track,
    // 1.25 would fall between keys at 0 and 100 and give 0.125 instead of 2.5.
    track.getKey(1).setIn(100.0f);
    track.setLoopedRight(false);
    EXPECT_FLOAT_EQ(function.getValue(one.it()), 2.5f) << "looped after the last key";
    EXPECT_FLOAT_EQ(function3.getValue(one.it()).z, 2.5f);
}

TEST(ParticleFunctionTest, MissingInputsAreReportedWithoutDereferencing)
{
    OneParticle one;
    LogCapture capture;
    EXPECT_EQ(ParticleFunctionAdd<float>().getValue(one.it()), 0.0f);
    EXPECT_EQ(ParticleFunctionJoin().getValue(one.it()), Vector3(0));
    // A split without an input still hands out its three outputs. Reading one gives 0, and the
    // report names the output that was read.
    EXPECT_EQ(ParticleFunctionSplit().getOutputY()->getValue(one.it()), 0.0f);
    EXPECT_EQ(ParticleFunctionClamp().getValue(one.it()), 0.0f);
    EXPECT_EQ(ParticleFunctionInterpTrack(nullptr, Interp::Track()).getValue(one.it()), 0.0f);
    EXPECT_TRUE(capture.contains("debug check (inputX_ && inputY_) failed", 1));
    EXPECT_TRUE(capture.contains("debug check (inputX_ && inputY_ && inputZ_) failed", 1));
    EXPECT_TRUE(capture.contains("debug check (input_) failed", 1));
    EXPECT_TRUE(capture.contains("ParticleFunctionSplit::getY", 1));
    EXPECT_TRUE(capture.contains("debug check (inputX_) failed", 1));

    // Cleared so that the line count below covers these four calls only. Three of them report
    // their missing channels once each, and the particle survives the terminator.
    capture.clear();
    ParticleModifierGravity().modifyParticles(one.emitter, 0.1);
    ParticleModifierVelocityMove().modifyParticles(one.emitter, 0.1);
    ParticleTerminatorLess().terminateParticles(one.emitter, 0.1);
    ParticleModifierLinearAddition().modifyParticles(one.emitter, 0.1);
    EXPECT_TRUE(capture.contains("debug check (velocityInput_ && velocityOutput_) failed", 1));
    EXPECT_TRUE(capture.contains("debug check (positionInput_ && velocityInput_ && positionOutput_) failed", 1));
    EXPECT_TRUE(capture.contains("debug check (param1_ && param2_) failed", 1));
    EXPECT_EQ(capture.lines().size(), 3u) << "linear addition skips silently";
    EXPECT_EQ(one.emitter.getNumParticles(), 1u);
}

TEST(ParticleParameterTest, BurstCollectiveDrawsOncePerBurstElsePerParticleInWalkOrder)
{
    for (bool collective : {true, false}) {
        ParticleEmitter emitter(8);
        // The emitter takes over the channel. The plain pointer stays usable for reading values as
        // long as the emitter lives.
        auto* channel = new ParticleParameterTypedSimple<float>(range(0.0f, 100.0f), collective);
        emitter.addParameter(channel);
        // A new counter in each round restarts the sequence at draw 1, which the values expected
        // below rely on.
        CountDraws count;
        emitter.burstParticles(3);
        EXPECT_EQ(gDraws, collective ? 1 : 3);
        emitter.burstParticles(0);
        EXPECT_EQ(gDraws, collective ? 2 : 3) << "a collective channel draws for an empty burst too";
        std::vector<float> values;
        for (ParticleIterator it(emitter); it; ++it)
            values.push_back(channel->getValue(it));
        if (collective) {
            EXPECT_TRUE(values[0] == values[1] && values[1] == values[2]);
        } else {
            // Draw n gives (7919 n mod 32768) / 32767 of the range, n in walk order.
            for (int n = 0; n < 3; ++n)
                EXPECT_FLOAT_EQ(values[size_t(n)], float((n + 1) * 7919 % 32768) / 32767.0f * 100.0f);
        }
    }
}

TEST(ParticleParameterTest, GrowingKeepsLiveValuesAndStoredValuesAreRead)
{
    ParticleEmitter emitter(4);
    auto* channel = new ParticleParameterTypedSimple<Vector3>(fixed(Vector3(1, 2, 3)), false);
    emitter.addParameter(channel);
    emitter.burstParticles(2);
    // Both particles were born with (1, 2, 3); changing the head marks one of them, so that a
    // mix-up of slots during growth would show.
    ParticleIterator head(emitter);
    channel->setValue(head, Vector3(7, 8, 9));
    emitter.burstParticles(10);
    EXPECT_GT(emitter.getCapacity(), 4u);
    // A channel holds a value for each slot of the pool, free slots included, not just for live
    // particles.
    EXPECT_EQ(channel->getNumValues(), emitter.getCapacity());
    std::vector<Vector3> values;
    for (ParticleIterator it(emitter); it; ++it)
        values.push_back(channel->getValue(it));
    // New particles go in front, so the ten from the second burst fill places 0 to 9, the marked
    // one moves to 10 and the oldest to 11.
    EXPECT_EQ(values[10], Vector3(7, 8, 9));
    EXPECT_EQ(values[11], Vector3(1, 2, 3));

    ParticleParameterTypedSimple<Vector3> copy(*channel);
    EXPECT_EQ(copy.getDistribution(), channel->getDistribution());
}

TEST(ParticleEmitterTest, ABurstBeyondThePoolLimitIsRefused)
{
    ParticleEmitter emitter(4);
    emitter.addParameter(new ParticleParameterTypedSimple<Vector3>(fixed(Vector3(1, 2, 3)), false));
    LogCapture capture;
    // The first count lies so close to 2^32 that adding a little to it wraps in 32 bits. The last
    // one shows that a burst of exactly the limit is refused too.
    for (uint32_t count : {0xFFFFFFF0u, 3000000000u, kMaxParticlesPerEmitter})
        emitter.burstParticles(count);
    EXPECT_TRUE(capture.contains("ParticleEmitter: burst of 4294967280 particles refused", 3));
    EXPECT_FALSE(capture.contains("burst of 3000000000")) << "an emitter logs its first refusal only";
    EXPECT_EQ(emitter.getNumParticles(), 0u);
    EXPECT_EQ(emitter.getCapacity(), 4u);
    // A refusal changes nothing in the emitter: a later burst of reasonable size still grows the
    // pool from 4 slots and succeeds.
    emitter.burstParticles(1000);
    EXPECT_EQ(emitter.getNumParticles(), 1000u);
}

// Counts bursts.
struct BurstCounter : ParticleParameter {
    // Called once for a burst, whatever its number of particles, so this counts bursts and not
    // births.
    void initParticles(const ParticleIterator&) override { ++bursts; }
    int bursts = 0;
};

TEST(ParticleGeneratorTest, BurstsFollowTheIntervalAndCarryTheRest)
{
    ParticleEmitter emitter(16);
    auto* bursts = new BurstCounter;
    emitter.addParameter(bursts);
    auto* generator = new ParticleGeneratorSimple;
    emitter.setGenerator(generator);
    // The default interval fits twice into 0.25 s with 0.05 s left, that is 2 x 0.1 + 0.05. The
    // rest is kept for the next step, so the rate does not depend on the frame length.
    emitter.update(0.25);
    EXPECT_EQ(bursts->bursts, 2);
    EXPECT_NEAR(generator->getAccumulatedTime(), 0.05, 1e-9);

    // Switching on while on keeps the cycle; off then on restarts it.
    generator->setEnabled(true);
    EXPECT_NEAR(generator->getAccumulatedTime(), 0.05, 1e-9);
    generator->setEnabled(false);
    generator->setEnabled(true);
    EXPECT_EQ(generator->getAccumulatedTime(), 0.0);

    ParticleEmitter phased(16);
    auto* phasedBursts = new BurstCounter;
    phased.addParameter(phasedBursts);
    // The arguments are phase, interval and count. A phase of 1 starts with a whole interval
    // already elapsed, so even a step of length 0 triggers the first burst, with 3 particles.
    phased.setGenerator(new ParticleGeneratorSimple(fixed(1.0f), fixed(0.5), fixed(3u)));
    phased.update(0.0);
    EXPECT_EQ(phasedBursts->bursts, 1) << "phase 1 bursts on the first step";
    EXPECT_EQ(phased.getNumParticles(), 3u);
}

TEST(ParticleGeneratorTest, TinyIntervalSilencesUntilSwitchedOffAndOn)
{
    // Intervals 0.1, then 0.00001, then 0.1 again after the restart.
    struct Intervals : Distribution<double> {
        // Hands out the three values in turn. The position is mutable because reading a
        // distribution is a const operation.
        double getValue() const override { return values[n++ % 3]; }
        double values[3] = {0.1, 0.00001, 0.1};
        mutable size_t n = 0;
    };
    ParticleEmitter emitter(16);
    auto* generator = new ParticleGeneratorSimple(fixed(0.0f), IntrusivePtr<Distribution<double>>(new Intervals),
                                                  fixed(1u));
    emitter.setGenerator(generator);
    emitter.update(0.1);
    EXPECT_EQ(emitter.getNumParticles(), 1u);
    // Taken literally, an interval of 0.00001 would mean 10000 bursts in a step of 0.1 s. The
    // generator goes silent instead and stays so until the restart draws a new interval.
    for (int i = 0; i < 10; ++i)
        emitter.update(0.1);
    EXPECT_EQ(emitter.getNumParticles(), 1u) << "silent";
    generator->setEnabled(false);
    generator->setEnabled(true);
    emitter.update(0.1);
    EXPECT_EQ(emitter.getNumParticles(), 2u);
}

TEST(ParticleModifierTest, GravityMoveAdditionAndStrictTerminator)
{
    ParticleEmitter emitter(8);
    auto* velocity = new ParticleParameterTypedSimple<Vector3>(fixed(Vector3(1, 0, 0)), false);
    auto* position = new ParticleParameterTypedSimple<Vector3>(fixed(Vector3(0, 10, 0)), false);
    auto* age = new ParticleParameterTypedSimple<float>(fixed(1.0f), false);
    emitter.addParameter(velocity);
    emitter.addParameter(position);
    emitter.addParameter(age);
    emitter.burstParticles(1);
    // The velocity channel is both input and output, so it is updated in place: y becomes 0 - 9.8
    // x 0.5 = -4.9.
    ParticleModifierGravity(velocity, velocity, Vector3(0, -9.8f, 0)).modifyParticles(emitter, 0.5);
    const ParticleIterator p(emitter);
    EXPECT_EQ(velocity->getValue(p), Vector3(1, -4.9f, 0));
    // Movement uses the velocity that gravity has just changed: y goes from 10 to 10 - 4.9 x 0.5 =
    // 7.55. With the two calls swapped y would still be 10.
    ParticleModifierVelocityMove(position, velocity, position).modifyParticles(emitter, 0.5);
    EXPECT_EQ(position->getValue(p), Vector3(0.5f, 10.0f - 2.45f, 0));

    Constant<float> limit(1.0f);
    // Removes a particle when the first input is less than the second, so here when the limit is
    // below the age.
    ParticleTerminatorLess terminator(&limit, age);
    terminator.terminateParticles(emitter, 0.0);
    EXPECT_EQ(emitter.getNumParticles(), 1u) << "1.0 < 1.0 keeps it";
    // The rate is per second: 1 + 0.0002 x 0.5 = 1.0001, just enough to pass the limit.
    ParticleModifierLinearAddition(age, age, 0.0002f).modifyParticles(emitter, 0.5);
    EXPECT_EQ(age->getValue(p), 1.0001f);
    terminator.terminateParticles(emitter, 0.0);
    EXPECT_EQ(emitter.getNumParticles(), 0u) << "1.0 < 1.0001 removes it";

    Constant<float> nan(std::numeric_limits<float>::quiet_NaN());
    emitter.burstParticles(1);
    // A comparison with NaN is false, so the removal condition is not met.
    ParticleTerminatorLess(&nan, age).terminateParticles(emitter, 0.0);
    EXPECT_EQ(emitter.getNumParticles(), 1u) << "NaN keeps it";
}

// An ember-like effect built by hand: spawn position, random velocity,
// gravity, age, movement and an age limit.
std::vector<float> runEffect(uint32_t seed)
{
    // Seeded before anything is built, because all later draws come from the same source and their
    // order decides the outcome.
    randomSeed(seed);
    ParticleEmitter emitter(100);
    auto* spawn = new ParticleParameterSpawnGlobalPosition(emitter);
    auto* velocity = new ParticleParameterTypedSimple<Vector3>(
        IntrusivePtr<Distribution<Vector3>>(new DistributionRandomRange<Vector3>(Vector3(-1, 2, 0), Vector3(1, 4, 0))),
        false);
    auto* position = new ParticleParameterTypedSimple<Vector3>(fixed(Vector3(0)), false);
    auto* age = new ParticleParameterTypedSimple<float>(fixed(0.0f), false);
    emitter.addParameter(spawn);
    emitter.addParameter(velocity);
    emitter.addParameter(position);
    emitter.addParameter(age);
    // This function draws on each read, so a particle has no fixed lifetime. Whenever the
    // terminator reads it, a new limit from 1 to 1.5 s is drawn: none goes before 1 s, and beyond
    // that each step may end it.
    auto* lifetime = new ParticleFunctionDistributionTyped<float>(range(1.0f, 1.5f));
    emitter.addFunction(lifetime);
    // Intervals of 0.01 to 0.05 s are partly shorter than the 1/30 s step, so one step can hold
    // several bursts of 1 to 4 particles.
    emitter.setGenerator(new ParticleGeneratorSimple(range(0.0f, 1.0f), range(0.01, 0.05), range(1u, 4u)));
    emitter.addModifier(new ParticleModifierGravity(velocity, velocity, Vector3(0, -9.8f, 0)));
    emitter.addModifier(new ParticleModifierVelocityMove(position, velocity, position));
    emitter.addModifier(new ParticleModifierLinearAddition(age, age, 1.0f));
    emitter.setTerminator(new ParticleTerminatorLess(lifetime, age));
    std::vector<float> values;
    // 100 steps cover about 3.3 s, well past the longest age limit, so the run includes removals
    // and reused slots. The node moves one unit per step before the update, so the recorded x
    // tells in which step a particle was born.
    for (int step = 0; step < 100; ++step) {
        emitter.setWorldPosition(Vector3(float(step), 0, 0));
        emitter.update(1.0 / 30.0);
        for (ParticleIterator it(emitter); it; ++it) {
            values.push_back(position->getValue(it).y);
            values.push_back(spawn->getValue(it).x);
        }
    }
    // The number of survivors comes last, where the test reads it with back().
    values.push_back(float(emitter.getNumParticles()));
    return values;
}

TEST(ParticleEffectTest, SameSeedGivesTheSameRun)
{
    const std::vector<float> first = runEffect(42);
    // Makes sure that the runs compared below contain a fair number of particles; two empty runs
    // would be equal too.
    EXPECT_GT(first.back(), 10.0f);
    EXPECT_EQ(runEffect(42), first);
    EXPECT_NE(runEffect(43), first);
}

}  // namespace
