// Distributions: their draws from the game's random source and their XML form.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "distribution/distribution_box.h"
#include "distribution/distribution_random_vector3.h"
#include "distribution/distribution_xml.h"
#include "particle/distribution_random_tex_layout_pos.h"
#include "test_support/log_capture.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// Replays a fixed list of values in place of the random generator.
std::vector<int32_t> gScript;
// Index of the next value and, because it only grows between resets, the number of draws made so
// far.
size_t gNext = 0;
int32_t scripted()
{
    // The index wraps, so a test may draw more often than its list is long. The list must not be
    // empty, since the remainder would then divide by zero.
    return gScript[gNext++ % gScript.size()];
}

// Installs the scripted source for the length of a scope and puts the earlier source back at its
// end. The list and index are shared globals, so a second instance alive at the same time would
// overwrite the script of the first.
class Scripted {
public:
    explicit Scripted(std::vector<int32_t> values)
    {
        gScript = std::move(values);
        gNext = 0;
        previous_ = setRandomSource(&scripted);
    }
    ~Scripted() { setRandomSource(previous_); }
    size_t draws() const { return gNext; }

private:
    RandomSource previous_;
};

TEST(DistributionTest, SeedRestartsTheSequenceWithinRange)
{
    randomSeed(7);
    std::vector<int32_t> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(randomInt());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), kRandomMax);
    }
    randomSeed(7);
    for (int32_t v : first)
        ASSERT_EQ(randomInt(), v);
}

// The expected values fit draw / 32767 * 10 with the fraction cut off: 16383 gives 4.9998 and so
// 4, 16384 gives 5, 32766 gives 9.9997 and so 9, and only 32767 gives 10.
TEST(DistributionTest, UnsignedRangeReachesItsTopOnlyAtTheLastValue)
{
    DistributionRandomRange<unsigned int> same(2, 2);
    DistributionRandomRange<unsigned int> wide(0, 10);
    Scripted script({0, 16383, 16384, 32766, 32767});
    // Equal bounds still use up a draw, the leading 0. Otherwise the first value of the wide range
    // below would be 0 and not 4.
    EXPECT_EQ(same.getValue(), 2u);
    std::vector<unsigned int> values;
    for (int i = 0; i < 4; ++i)
        values.push_back(wide.getValue());
    EXPECT_EQ(values, (std::vector<unsigned int>{4, 5, 9, 10}));
}

// Each axis gets a different draw, so a changed order shows at once: 32767 puts z at its top of 3,
// 0 puts y at its bottom, and 16384 / 32767 puts x just above 0.5, hence the tolerance.
TEST(DistributionTest, BoxDrawsZThenYThenX)
{
    DistributionBox box(Vector3(0, 0, 0), Vector3(1, 2, 3));
    Scripted script({32767, 0, 16384});
    const Vector3 v = box.getValue();
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 3.0f);
    randomSeed(3);
    setRandomSource(nullptr);
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = box.getValue();
        ASSERT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 2 && p.z >= 0 && p.z <= 3);
    }
}

TEST(DistributionTest, RandomVectorHasTheLengthInEveryDirection)
{
    randomSeed(11);
    DistributionRandomVector3 random(IntrusivePtr<Distribution<float>>(new DistributionFixed<float>(2.0f)));
    Vector3 sum(0.0f);
    for (int i = 0; i < 500; ++i) {
        const Vector3 v = random.getValue();
        ASSERT_NEAR(glm::length(v), 2.0f, 1e-4f);
        sum += v;
    }
    // The mean of 500 independent directions of length 2 has a typical length of about 2 /
    // sqrt(500) = 0.09, so 0.3 leaves wide room, while draws crowded on one side would exceed it.
    EXPECT_LT(glm::length(sum / 500.0f), 0.3f) << "directions spread over the sphere";
    // z = 2 u1 - 1: u1 = 1 points along +z whatever the angle.
    Scripted script({32767, 12345});
    // With u1 = 1, z is 1 on the unit sphere, and the fixed length of 2 scales it to 2.
    const Vector3 up = random.getValue();
    EXPECT_NEAR(up.z, 2.0f, 1e-5f);
}

TEST(DistributionTest, TexLayoutPosTakesColumnThenRowAndSurvivesZeroSlices)
{
    // The expected cells are remainders: 7 % 4 = 3 for the column and 10 % 4 = 2 for the row. Each
    // getValue takes two draws, so the two-value script is back at its start for the next call.
    Scripted script({7, 10});
    EXPECT_EQ(ParticleMesh::DistributionRandomTexLayoutPos(4, 4).getValue().column_, 3);
    EXPECT_EQ(ParticleMesh::DistributionRandomTexLayoutPos(4, 4).getValue().row_, 2);
    const ParticleMesh::TextureLayoutPos zero = ParticleMesh::DistributionRandomTexLayoutPos(0, 0).getValue();
    EXPECT_EQ(zero.column_, 0);
    EXPECT_EQ(zero.row_, 0);
}

TEST(DistributionXmlTest, ScalarsRoundTripWithFullPrecision)
{
    TiXmlElement element("distribution");
    saveDistribution<float>(&element, DistributionFixed<float>(0.1f));
    const TiXmlElement* fixed = element.FirstChildElement("fixed");
    ASSERT_NE(fixed, nullptr);
    EXPECT_STREQ(element.Attribute("type"), "fixed");
    // Nine significant digits are enough to bring any float back exactly, which is why the check
    // below can use plain equality.
    EXPECT_STREQ(fixed->Attribute("value"), "0.100000001");
    EXPECT_EQ(loadDistribution<float>(&element)->getValue(), 0.1f);

    TiXmlElement range("distribution");
    saveDistribution<double>(&range, DistributionRandomRange<double>(0.1, 0.5));
    auto loaded = loadDistribution<double>(&range);
    // The cast shows that the loaded object is again a range and not merely something that yields
    // a similar value; the bounds can be read only through this type.
    auto* typed = dynamic_cast<DistributionRandomRange<double>*>(loaded.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getFrom(), 0.1);
    EXPECT_EQ(typed->getTo(), 0.5);
}

TEST(DistributionXmlTest, VectorsRoundTripEveryKind)
{
    const IntrusivePtr<Distribution<float>> length(new DistributionRandomRange<float>(1.0f, 2.0f));
    std::vector<IntrusivePtr<Distribution<Vector3>>> all = {
        IntrusivePtr<Distribution<Vector3>>(new DistributionFixed<Vector3>(Vector3(1, 2, 3))),
        IntrusivePtr<Distribution<Vector3>>(new DistributionRandomRange<Vector3>(Vector3(0), Vector3(1))),
        IntrusivePtr<Distribution<Vector3>>(new DistributionBox(Vector3(-1), Vector3(0.25f))),
        IntrusivePtr<Distribution<Vector3>>(new DistributionRandomVector3(length))};
    // The base type gives only values, so the kinds are compared through their XML: save, load,
    // save again, and both texts must match. The last kind also holds a scalar distribution, which
    // covers the nested case.
    for (const auto& d : all) {
        TiXmlElement element("v");
        saveDistributionVector(&element, *d);
        TiXmlElement again("v");
        saveDistributionVector(&again, *loadDistributionVector3(&element));
        TiXmlPrinter a, b;
        element.Accept(&a);
        again.Accept(&b);
        EXPECT_EQ(a.Str(), b.Str());
    }
}

TEST(DistributionXmlTest, MalformedElementsThrow)
{
    // A null logged text means that only the exception is checked. The two gaussian cases differ
    // in the child element: without it the absent tag is reported, with it the unknown type, so
    // the child is looked up before the type is judged.
    struct Case {
        const char* xml;
        const char* logged;
    } cases[] = {
        {"<d type='linear_random'><linear_random><from value='1'/></linear_random></d>", "absent tag \"to\""},
        {"<d type='gaussian'><gaussian/></d>", "Unknown distribution type 'gaussian'"},
        {"<d type='gaussian'/>", "absent tag \"gaussian\""},
        {"<d type='fixed'><fixed value='x'/></d>", nullptr},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        LogCapture capture;
        EXPECT_THROW(loadDistribution<float>(doc.RootElement()), TiXmlExt::Exception) << c.xml;
        if (c.logged) {
            EXPECT_TRUE(capture.contains(c.logged, 3)) << c.xml;
        }
    }
    TiXmlDocument doc;
    doc.Parse("<d type='cone'><cone/></d>");
    LogCapture capture;
    EXPECT_THROW(loadDistributionVector3(doc.RootElement()), TiXmlExt::Exception);
    EXPECT_TRUE(capture.contains("Unknown Vector3 distribution type 'cone'", 3));

    // Derives straight from the base, so it is none of the kinds that saving recognizes. The
    // capture made above is still active and receives this message too.
    struct Odd : Distribution<float> {
        float getValue() const override { return 0; }
    };
    TiXmlElement element("d");
    EXPECT_THROW(saveDistribution<float>(&element, Odd()), TiXmlExt::Exception);
    EXPECT_TRUE(capture.contains("Unknown T distribution", 3));
}

}  // namespace
