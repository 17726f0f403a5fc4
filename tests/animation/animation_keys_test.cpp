// Instances and their time rules, key-frame cursors, key insertion and the
// interpolators, on plain float and vector keys.
#include <gtest/gtest.h>

#include "animation/animation_keys.h"

namespace {

using FloatKeys = AnimationKeys<float>;
using FloatInst = AnimationTypedInst<float>;

// Builds float keys from (value, relative time) pairs. Each time is the gap since the previous
// key, not an absolute position, so {0, 0}, {10, 1}, {20, 1} puts keys at 0, 1 and 2 and gives
// length 2.
IntrusivePtr<FloatKeys> keys(std::initializer_list<std::pair<float, double>> values, bool cyclic = false)
{
    IntrusivePtr<FloatKeys> animation(new FloatKeys());
    for (const auto& [value, relative] : values)
        animation->appendKey(value, relative);
    animation->setCyclic(cyclic);
    return animation;
}

// The cast is unchecked, so pass only animations whose values are float; the Vector3 case below
// does its own cast instead.
IntrusivePtr<FloatInst> instance(Animation& animation)
{
    return IntrusivePtr<FloatInst>(static_cast<FloatInst*>(animation.createInst()));
}

TEST(AnimationInst, LoopedTimesWrapAndUnloopedTimesClampAndStop)
{
    auto ramp = keys({{0.0f, 0.0}, {1.0f, 1.0}});
    ramp->setInterpolator<AnimationKeysInterpolatorLinear<float>>();
    auto inst = instance(*ramp);
    inst->play(true, true);
    struct Case {
        double set;
        // Expected time after wrapping into length 1: -0.25 + 1 = 0.75 and 2.5 - 2 = 0.5. A whole
        // multiple lands on the end rather than the start, so -1.0 and 1.0 both read 1.0, not 0.
        double time;
    } cases[] = {{-0.25, 0.75}, {-1.0, 1.0}, {2.5, 0.5}, {1.0, 1.0}};
    for (const Case& c : cases) {
        inst->setTime(c.set);
        EXPECT_DOUBLE_EQ(inst->getTime(), c.time) << c.set;
        EXPECT_TRUE(inst->isPlaying());
    }

    // Forward, not looped, length 2: stops at the end in the same update,
    // with the value at 2.
    auto longer = keys({{0.0f, 0.0}, {4.0f, 2.0}});
    longer->setInterpolator<AnimationKeysInterpolatorLinear<float>>();
    auto once = instance(*longer);
    once->play(false, true);
    once->setTime(1.9);
    // 1.9 + 0.5 = 2.4 overshoots the length, so the time is clamped to 2.0 and playing ends.
    once->update(0.5);
    EXPECT_DOUBLE_EQ(once->getTime(), 2.0);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->getCurrentValue(), 4.0f);
    // Played again without a time: it ends again at the next update.
    once->play(false, true);
    once->update(0.1);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_DOUBLE_EQ(once->getTime(), 2.0);
    // Backward, it runs to 0 and stops there.
    once->play(false, false);
    // Starts from the 2.0 left by the previous run, since play() was given no time; 2.0 - 5.0 is
    // clamped to 0.
    once->update(5.0);
    EXPECT_DOUBLE_EQ(once->getTime(), 0.0);
    EXPECT_FALSE(once->isPlaying());
}

// With length 0 the time can only be 0, so the loop flag decides just whether the instance keeps
// playing after an update.
TEST(AnimationInst, ConstantsHaveLengthZeroEvenWhenLooped)
{
    IntrusivePtr<AnimationConstant<float>> constant(new AnimationConstant<float>(7.0f));
    auto looped = instance(*constant);
    EXPECT_EQ(looped->getCurrentValue(), 7.0f);
    looped->play(true, true);
    looped->update(0.3);
    EXPECT_EQ(looped->getTime(), 0.0);
    EXPECT_TRUE(looped->isPlaying());
    auto once = instance(*constant);
    once->play(false, false);
    once->update(0.3);
    EXPECT_EQ(once->getTime(), 0.0);
    EXPECT_FALSE(once->isPlaying());
}

TEST(AnimationKeys, CursorPassesKeysAnEpsilonEarly)
{
    auto animation = keys({{0.0f, 0.0}, {10.0f, 1.0}, {20.0f, 1.0}});
    animation->setInterpolator<AnimationKeysInterpolatorLinear<float>>();
    std::unique_ptr<AnimationCursor> base(animation->createCursor());
    // The reference points into the object owned by base, which must outlive it. The cast exposes
    // the cursor's fields to the checks below.
    auto& cursor = static_cast<AnimationKeysCursor&>(*base);
    EXPECT_EQ(animation->getValue(cursor), 0.0f);
    animation->moveCursor(cursor, 0.5);
    // keyIndex is the next key to reach: key 0 at time 0 has been passed, key 1 at time 1 has not.
    EXPECT_EQ(cursor.keyIndex, 1u);
    // Passing key 0 early leaves 0.001 in keyTime, which then runs ahead of the cursor's own time:
    // 0.5 + 0.001. The linear value follows keyTime, hence 10 * 0.501 = 5.01 below.
    EXPECT_NEAR(cursor.keyTime, 0.501, 1e-12);
    EXPECT_DOUBLE_EQ(cursor.time, 0.5);
    EXPECT_FLOAT_EQ(animation->getValue(cursor), 5.01f);
    animation->moveCursor(cursor, 1.998);
    // 1.998 is already close enough to the last key at 2.0. The index becomes the key count, the
    // time snaps to the full length, and the value is exactly the last key's.
    EXPECT_EQ(cursor.keyIndex, 3u);
    EXPECT_EQ(cursor.time, 2.0);
    EXPECT_EQ(animation->getValue(cursor), 20.0f);
}

TEST(AnimationKeys, InsertedKeysKeepTimeOrderAndLaterKeysTheirTimes)
{
    auto relatives = [](const FloatKeys& a) {
        std::vector<double> r;
        for (const auto& k : a.getKeys())
            r.push_back(k.relativeTime);
        return r;
    };
    FloatKeys outOfOrder;
    // insertKey takes an absolute time, unlike appendKey, and must rewrite the gap of the key that
    // follows. Inserting 1.0 before the key at 2.0 cuts that key's gap from 2 to 1.
    outOfOrder.insertKey(2.0f, 2.0);
    outOfOrder.insertKey(1.0f, 1.0);
    outOfOrder.insertKey(3.0f, 3.0);
    EXPECT_EQ(relatives(outOfOrder), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(outOfOrder.getLength(), 3.0);
    EXPECT_EQ(outOfOrder.getKey(0).value, 1.0f);

    FloatKeys between;
    between.insertKey(1.0f, 1.0);
    between.insertKey(2.0f, 2.0);
    // Splits the gap of 1 between the keys at 1.0 and 2.0 into 0.5 and 0.5, so the later key stays
    // at 2.0 and the length is unchanged.
    between.insertKey(1.5f, 1.5);
    EXPECT_EQ(relatives(between), (std::vector<double>{1, 0.5, 0.5}));
    EXPECT_EQ(between.getLength(), 2.0);

    // On an equal time the new key goes after the existing one, with a gap of 0.
    between.insertKey(9.0f, 1.5);
    EXPECT_EQ(between.getKey(2).value, 9.0f);
    EXPECT_EQ(between.getKey(2).relativeTime, 0.0);
}

TEST(AnimationKeys, EveryInterpolatorGivesASingleKeyAndNoKeysTheDefault)
{
    auto single = keys({{4.0f, 0.5}});
    std::unique_ptr<AnimationCursor> cursor(single->createCursor());
    auto check = [&](const char* name) {
        // Covers times before the key, on it and past the end, then a step backwards. The cursor
        // is shared by all four checks, so it must also survive a change of interpolator and of
        // the cyclic flag.
        for (double t : {0.0, 0.2, 0.5, 0.7, 0.1}) {
            single->moveCursor(*cursor, t);
            EXPECT_EQ(single->getValue(*cursor), 4.0f) << name << " at " << t;
        }
    };
    // No interpolator has been set yet, so this exercises the one a new animation starts with.
    check("step");
    single->setInterpolator<AnimationKeysInterpolatorLinear<float>>();
    check("linear");
    single->setInterpolator<AnimationKeysInterpolatorCatmullRom<float>>();
    check("catmull-rom");
    single->setCyclic(true);
    check("cyclic catmull-rom");

    IntrusivePtr<AnimationKeys<Vector3>> empty(new AnimationKeys<Vector3>());
    empty->setInterpolator<AnimationKeysInterpolatorCatmullRom<Vector3>>();
    IntrusivePtr<AnimationInst> inst(empty->createInst());
    // Looping with no keys at all must still update and yield a zero vector.
    inst->play(true, true);
    inst->update(0.5);
    EXPECT_EQ(static_cast<AnimationTypedInst<Vector3>&>(*inst).getCurrentValue(), Vector3(0.0f));
    AnimationKeys<ZoomValue> emptyZoom;
    emptyZoom.setInterpolator<AnimationKeysInterpolatorLinear2dZoom>();
    std::unique_ptr<AnimationCursor> zoomCursor(emptyZoom.createCursor());
    EXPECT_EQ(emptyZoom.getValue(*zoomCursor).scale, 0.0f);
}

TEST(AnimationKeys, CyclicStepStartsOnTheLastKeyUntilTheFirstIsPassed)
{
    auto animation = keys({{1.0f, 0.0}, {2.0f, 1.0}, {3.0f, 1.0}}, true);
    std::unique_ptr<AnimationCursor> cursor(animation->createCursor());
    // The cursor has not moved, so even the key at time 0 is not passed yet and the cycle's
    // previous key, the last one, supplies the value.
    EXPECT_EQ(animation->getValue(*cursor), 3.0f);
    animation->moveCursor(*cursor, 1.5);
    EXPECT_EQ(animation->getValue(*cursor), 2.0f);
    // Back to 0: the key at time 0 is passed again at once.
    animation->moveCursor(*cursor, 0.0);
    EXPECT_EQ(animation->getValue(*cursor), 1.0f);

    // Cyclic linear: key 0's relative time is 0, so a fresh cursor is key 0.
    animation->setInterpolator<AnimationKeysInterpolatorLinear<float>>();
    std::unique_ptr<AnimationCursor> fresh(animation->createCursor());
    EXPECT_EQ(animation->getValue(*fresh), 1.0f);
}

TEST(AnimationKeys, CatmullRomPassesThroughItsKeysAndZoomMovesStraight)
{
    auto curve = keys({{0.0f, 0.0}, {10.0f, 1.0}, {0.0f, 1.0}, {-10.0f, 1.0}});
    curve->setInterpolator<AnimationKeysInterpolatorCatmullRom<float>>();
    std::unique_ptr<AnimationCursor> cursor(curve->createCursor());
    curve->moveCursor(*cursor, 0.5);
    // Between 0 and 10, with the end key repeated before: 0.5 * (10 t + (20 - 0) ... )
    const float t = float(0.501);
    // The segment runs from p1 to p2, keys 0 and 1. p0 repeats key 0 because the curve is not
    // cyclic, and p3 is key 2. At t = 0.501 this gives about 5.64, clearly apart from the linear
    // 5.01.
    const float p0 = 0, p1 = 0, p2 = 10, p3 = 0;
    const float expected = 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                                   (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
    EXPECT_NEAR(curve->getValue(*cursor), expected, 1e-4f);

    AnimationKeys<ZoomValue> zoom;
    zoom.setInterpolator<AnimationKeysInterpolatorLinear2dZoom>();
    ZoomValue a, b;
    a.parentAnchor = Vector2(100, 100);
    a.localAnchor = Vector2(10, 10);
    a.scale = 1;
    b.parentAnchor = Vector2(300, 100);
    b.localAnchor = Vector2(10, 10);
    b.scale = 3;
    zoom.appendKey(a, 0.0);
    zoom.appendKey(b, 1.0);
    std::unique_ptr<AnimationCursor> zc(zoom.createCursor());
    // 0.499 plus the 0.001 gained on passing the first key puts the blend at one half.
    zoom.moveCursor(*zc, 0.499);
    const ZoomValue mid = zoom.getValue(*zc);
    EXPECT_NEAR(mid.scale, 2.0f, 1e-3f);
    // Positions (90, 90) and (270, 70): halfway is (180, 80).
    EXPECT_NEAR(mid.calcObjectLocalPosition().x, 180.0f, 0.2f);
    // Each position is the parent anchor minus the local anchor times scale: 100 - 10 * 1 = 90 for
    // a, and (300 - 30, 100 - 30) for b.
    EXPECT_NEAR(mid.calcObjectLocalPosition().y, 80.0f, 0.2f);
}

}  // namespace
