// Interpolation tracks: evaluation, looping, degenerate segments and the XML form.
#include <gtest/gtest.h>

#include <cmath>

#include "interp/interp_track_xml.h"
#include "test_support/log_capture.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

using Interp::Key;
using Interp::Track;

// The line runs from 0 at time 0 to 10 at time 1, so inside the keys the value is ten times the
// time, and a wrapped time can be read straight off the result.
Track linearTrack(bool left, bool right)
{
    Track track;
    track.addKey(Key(Interp::KT_Linear, 0.0f, 0.0f));
    track.addKey(Key(Interp::KT_Linear, 1.0f, 10.0f));
    track.setLoopedLeft(left);
    track.setLoopedRight(right);
    return track;
}

TEST(InterpTrackTest, LinearSegmentClampsOrLoopsOutsideItsKeys)
{
    // Looping wraps the time by the track's length of 1: 1.25 becomes 0.25 and gives 2.5, and
    // -0.25 becomes 0.75 and gives 7.5. The end time 1.0 already counts as outside, so with right
    // looping it wraps to 0 and gives 0, not 10.
    struct Case {
        bool left, right;
        float t, expected;
    } cases[] = {
        {false, false, 0.25f, 2.5f}, {false, false, -1.0f, 0.0f}, {false, false, 2.0f, 10.0f},
        {false, true, 1.25f, 2.5f},  {false, true, 1.0f, 0.0f},   {true, false, -0.25f, 7.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(linearTrack(c.left, c.right).evaluate(c.t, true), c.expected) << "t " << c.t;
    }
    // The second argument overrides the track's own flags: with false, the right-looped track
    // clamps to its last value.
    EXPECT_FLOAT_EQ(linearTrack(false, true).evaluate(1.25f, false), 10.0f) << "looping not allowed";
}

TEST(InterpTrackTest, OneKeyGivesInBeforeAndOutFromItsTime)
{
    Track track;
    Key key(Interp::KT_Linear, 2.0f, 0.0f);
    key.setIn(3.0f);
    key.setOut(4.0f);
    track.addKey(key);
    // One key spans no time, so there is no length to wrap by. Both flags are on to show that they
    // change nothing here.
    track.setLoopedLeft(true);
    track.setLoopedRight(true);
    EXPECT_EQ(track.evaluate(1.0f, true), 3.0f);
    EXPECT_EQ(track.evaluate(2.0f, true), 4.0f);
    EXPECT_EQ(track.evaluate(5.0f, true), 4.0f);
    // A track without keys evaluates to 0.
    EXPECT_EQ(Track().evaluate(1.0f, true), 0.0f);
}

TEST(InterpTrackTest, StepHoldsAndZeroLengthSegmentGivesTheFirstKeysOut)
{
    Track track;
    Key a(Interp::KT_Step, 0.0f, 1.0f);
    Key b(Interp::KT_Linear, 0.0f, 2.0f);
    Key c(Interp::KT_Linear, 1.0f, 5.0f);
    // Only the out value is moved, so a result of 1.5 can come from nothing but this key's out
    // side, neither its 1 nor the 2 of the other key at time 0.
    a.setOut(1.5f);
    // The latest key goes in first, so the track has to sort by time while keeping a ahead of b.
    track.addKey(c);
    track.addKey(a);
    track.addKey(b);
    EXPECT_EQ(track.getKey(0).getOut(), 1.5f) << "equal times keep the order of adding";
    EXPECT_EQ(track.evaluate(0.0f, true), 1.5f);

    // A step key holds its value right up to the next key, whose own value applies from exactly
    // its time on.
    Track step;
    step.addKey(Key(Interp::KT_Step, 0.0f, 1.0f));
    step.addKey(Key(Interp::KT_Linear, 1.0f, 9.0f));
    EXPECT_EQ(step.evaluate(0.99f, true), 1.0f);
    EXPECT_EQ(step.evaluate(1.0f, true), 9.0f);
}

TEST(InterpTrackTest, BezierAndHermiteFollowTheirTangents)
{
    // Tangents along the straight line make both curves the line itself.
    for (int32_t type : {Interp::KT_Bezier, Interp::KT_Hermite, Interp::KT_Hermite2}) {
        Track track;
        Key k0(type, 0.0f, 0.0f);
        Key k1(type, 2.0f, 4.0f);
        // A tangent is a pair of time and value. Both have slope 2, as has the line from (0, 0) to
        // (2, 4), and the in tangent points back in time, hence its minus signs.
        k0.setOutTangent(Vector2(1.0f / 3.0f, 2.0f / 3.0f));
        k1.setInTangent(Vector2(-1.0f / 3.0f, -2.0f / 3.0f));
        track.addKey(k0);
        track.addKey(k1);
        for (float t : {0.2f, 0.5f, 1.0f, 1.7f})
            EXPECT_NEAR(track.evaluate(t, true), 2.0f * t, 1e-3f) << "type " << type << " t " << t;
    }
    // An ease curve: flat tangents, so the middle is the middle value but a
    // quarter of the way is below the straight line.
    Track ease;
    Key k0(Interp::KT_Bezier, 0.0f, 0.0f);
    Key k1(Interp::KT_Bezier, 1.0f, 1.0f);
    k0.setOutTangent(Vector2(0.5f, 0.0f));
    k1.setInTangent(Vector2(-0.5f, 0.0f));
    ease.addKey(k0);
    ease.addKey(k1);
    // The two tangents mirror each other, so half the time falls on half the value. At 0.25 the
    // straight line would give 0.25, and the flat start must keep the curve below 0.2.
    EXPECT_NEAR(ease.evaluate(0.5f, true), 0.5f, 1e-4f);
    EXPECT_LT(ease.evaluate(0.25f, true), 0.2f);
}

TEST(InterpTrackTest, DegenerateSegmentsGiveFiniteValuesSilently)
{
    // Set up before the first track so that the last check covers all three: odd segments must not
    // log either, as a track may be evaluated every frame.
    LogCapture capture;
    // Tangents that make time run backwards: the piece has no root.
    Track backwards;
    Key k0(Interp::KT_Bezier, 0.0f, 3.0f);
    Key k1(Interp::KT_Linear, 1.0f, 7.0f);
    k0.setOutTangent(Vector2(-5.0f, 1.0f));
    k1.setInTangent(Vector2(5.0f, 1.0f));
    backwards.addKey(k0);
    backwards.addKey(k1);
    // The sweep covers the whole segment, since a failed root search may spoil the value at some
    // times and not at others.
    for (float t = 0.0f; t < 1.0f; t += 0.05f)
        ASSERT_TRUE(std::isfinite(backwards.evaluate(t, true))) << t;

    Track vertical;
    Key h0(Interp::KT_Hermite, 0.0f, 1.0f);
    // A tangent with no time part would make the slope 1 / 0. It counts as slope 0 instead, and
    // with both keys at 1 the middle stays at 1.
    h0.setOutTangent(Vector2(0.0f, 1.0f));
    vertical.addKey(h0);
    vertical.addKey(Key(Interp::KT_Linear, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(vertical.evaluate(0.5f, true), 1.0f) << "slope 0";

    // Two keys at one time give a loop of length zero, and wrapping by it would divide by zero.
    // Times on both sides give the first key's 6, never the second's 8.
    Track flat;
    flat.addKey(Key(Interp::KT_Linear, 1.0f, 6.0f));
    flat.addKey(Key(Interp::KT_Linear, 1.0f, 8.0f));
    flat.setLoopedLeft(true);
    flat.setLoopedRight(true);
    EXPECT_EQ(flat.evaluate(0.0f, true), 6.0f);
    EXPECT_EQ(flat.evaluate(3.0f, true), 6.0f);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(InterpTrackXmlTest, ReadsKeysSortedAndWritesThemBack)
{
    TiXmlDocument doc;
    // The key at time 1 stands first in the text, so finding the Bezier key at index 0 proves that
    // reading sorts by time.
    doc.Parse(
        "<track><looped left='0' right='1'/>"
        "<key type='1' corner='0' broken='1' time='1' in='10' out='10' intanx='0' intany='0' outtanx='0' outtany='0'/>"
        "<key type='2' corner='1' broken='0' time='0' in='0' out='0.5' intanx='-0.25' intany='0' outtanx='0.25' outtany='1'/>"
        "</track>");
    const std::unique_ptr<Track> track = Interp::readTrack(doc.RootElement());
    ASSERT_EQ(track->getNumKeys(), 2u);
    EXPECT_EQ(track->getKey(0).getTime(), 0.0f);
    EXPECT_EQ(track->getKey(0).getType(), Interp::KT_Bezier);
    EXPECT_TRUE(track->getKey(0).isCorner());
    EXPECT_EQ(track->getKey(0).getOutTangent(), Vector2(0.25f, 1.0f));
    EXPECT_TRUE(track->getKey(1).isBroken());
    EXPECT_TRUE(track->isLoopedRight());
    EXPECT_FALSE(track->isLoopedLeft());

    TiXmlElement written("track");
    Interp::writeTrack(&written, *track);
    const std::unique_ptr<Track> again = Interp::readTrack(&written);
    // The times reach both sides of the keys, so the loop flags must survive the trip too: -0.5
    // clamps on the left, while 1.3 wraps to 0.3.
    for (float t : {-0.5f, 0.1f, 0.6f, 1.3f})
        EXPECT_EQ(again->evaluate(t, true), track->evaluate(t, true));
    EXPECT_STREQ(written.FirstChildElement("key")->Attribute("out"), "0.5");

    TiXmlDocument broken;
    // The key has a type and a time but no other attributes. Missing ones are not filled with
    // defaults: the read throws.
    broken.Parse("<track><key type='1' time='0'/></track>");
    LogCapture capture;
    EXPECT_THROW(Interp::readTrack(broken.RootElement()), TiXmlExt::AttributeException);
}

}  // namespace
