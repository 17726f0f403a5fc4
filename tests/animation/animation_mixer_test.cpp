// Mixing weighted values: the fold by ascending weight, its stability, the
// full storage and weights that add up to nothing.
#include <gtest/gtest.h>

#include "animation/animation_keys.h"
#include "animation/animation_mixer.h"

namespace {

// Instances of constants, kept alive for the mixer's reads.
class MixFixture : public ::testing::Test {
protected:
    // The returned reference names the instance behind the pointer, not the vector slot, so it
    // stays good when later calls make insts_ grow.
    template <class T>
    const AnimationInst& value(const T& v)
    {
        IntrusivePtr<Animation> constant(new AnimationConstant<T>(v));
        insts_.emplace_back(constant->createInst());
        return *insts_.back();
    }
    std::vector<IntrusivePtr<AnimationInst>> insts_;
};

TEST_F(MixFixture, FoldsByAscendingWeightKeepingTheOrderOfEqualWeights)
{
    // The first two cases hold the same pairs in both orders and expect one result. The numbers
    // fit a fold that moves from the result so far towards the next value by the weight gathered
    // so far over the new total: 1/4 of the way from 0 to 1 is 0.25. At equal weights 0, 0, 3 the
    // last step goes 2/3 of the way from 0 to 3, which is 2, so swapping equal weights would
    // change the result.
    struct Case {
        std::vector<std::pair<float, float>> values;  // value, weight
        float expected;
    } cases[] = {
        {{{0.0f, 1.0f}, {1.0f, 3.0f}}, 0.25f},
        {{{1.0f, 3.0f}, {0.0f, 1.0f}}, 0.25f},
        {{{0.0f, 1.0f}, {0.0f, 1.0f}, {3.0f, 1.0f}}, 2.0f},
        // One value is itself, whatever its weight.
        {{{7.0f, 0.2f}}, 7.0f},
        {{{7.0f, 0.0f}}, 7.0f},
        {{{-4.0f, -2.0f}}, -4.0f},
    };
    AnimationMixerTyped<float> mixer;
    for (const Case& c : cases) {
        mixer.clear();
        for (const auto& [v, w] : c.values)
            mixer.addAnimation(w, value(v));
        // mix() runs twice on the same values, so reading a result must not use them up.
        ASSERT_TRUE(mixer.mix());
        EXPECT_FLOAT_EQ(*mixer.mix(), c.expected);
    }

    // Vectors blend per component; another value type is not read.
    AnimationMixerTyped<Vector3> vectors;
    vectors.addAnimation(1.0f, value(Vector3(0, 0, 0)));
    vectors.addAnimation(1.0f, value(Vector3(2, 4, 6)));
    // The float is turned away when added: the count stays 2 and the halfway blend of the two
    // vectors is unchanged.
    vectors.addAnimation(1.0f, value(5.0f));
    EXPECT_EQ(vectors.getNumValues(), 2u);
    EXPECT_EQ(*vectors.mix(), Vector3(1, 2, 3));
}

TEST_F(MixFixture, AFullMixerDropsFurtherValuesAndNonPositiveTotalsGiveNothing)
{
    AnimationMixerTyped<float> mixer;
    // The 21st value is 100, so letting it in or overwriting a slot with it would pull the result
    // away from 1.
    for (int i = 0; i < 21; ++i)
        mixer.addAnimation(1.0f, value(i < 20 ? 1.0f : 100.0f));
    EXPECT_EQ(mixer.getNumValues(), 20u);
    EXPECT_FLOAT_EQ(*mixer.mix(), 1.0f);

    // Two values are needed here, since a single one is returned whatever its weight.
    for (float weights : {0.0f, -1.0f}) {
        mixer.clear();
        mixer.addAnimation(weights, value(3.0f));
        mixer.addAnimation(weights, value(5.0f));
        EXPECT_FALSE(mixer.mix()) << weights;
    }
}

TEST_F(MixFixture, QuaternionsTakeTheShorterArc)
{
    AnimationMixerTyped<Quaternion> mixer;
    const Quaternion a = glm::angleAxis(0.2f, Vector3(0, 0, 1));
    const Quaternion b = glm::angleAxis(0.6f, Vector3(0, 0, 1));
    mixer.addAnimation(1.0f, value(a));
    mixer.addAnimation(1.0f, value(-b));  // the same rotation, negated
    const Quaternion mixed = *mixer.mix();
    const Quaternion expected = glm::angleAxis(0.4f, Vector3(0, 0, 1));
    // A quaternion and its negation are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(mixed, expected)), 1.0f, 1e-5f);

    mixer.clear();
    mixer.addAnimation(1.0f, value(a));
    mixer.addAnimation(1.0f, value(a));
    // Equal quaternions have no angle between them, where dividing by its sine would give NaN; a
    // NaN length fails this check.
    EXPECT_NEAR(glm::length(*mixer.mix()), 1.0f, 1e-6f);
}

}  // namespace
