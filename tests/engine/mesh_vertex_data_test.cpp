/*
 * Checks the per-vertex streams, the index list and the tangent frames computed from both. Format
 * bits, vertex count, channel count and dimensions together decide how long each stream is, and a
 * stream of length zero is handed out as null. The tests therefore settle format and sizes before
 * writing through a stream pointer, and fetch the pointer again after a resize. The tangent tests
 * fill positions and texture coordinates first, because the computation reads what is stored at
 * the time of the call.
 */
#include "engine/mesh_vertex_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "test_support/log_capture.h"

namespace {

// Compares with a tolerance because computed frames go through divisions; checking each component
// separately lets a failure name the axis.
void expectVec(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(MeshVertexData, StreamsFollowFormatBitsAndVertexCount)
{
    MeshVertexData vd;
    vd.setFormat(MVF_Colors, 1);
    vd.setNumVertices(4);
    vd.setTexChannelDimensions(0, 2);

    EXPECT_EQ(vd.getNumVertices(), 4u);
    ASSERT_NE(vd.getPositions(), nullptr);
    ASSERT_NE(vd.getColors(), nullptr);
    // Streams whose bit is off stay null although there are vertices. Positions have no such bit
    // and exist as soon as the count is above zero.
    EXPECT_EQ(vd.getNormals(), nullptr);
    EXPECT_EQ(vd.getBlendIndices(), nullptr);
    EXPECT_EQ(vd.getBlendWeights(), nullptr);
    EXPECT_EQ(vd.getTangents(), nullptr);
    EXPECT_EQ(vd.getNumTexChannels(), 1u);
    EXPECT_EQ(vd.getTexChannelDimensions(0), 2u);
    ASSERT_NE(vd.getTexChannelCoords(0), nullptr);
    // All 8 coordinates are writable and start at zero.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(vd.getTexChannelCoords(0)[i], 0.0f);
    vd.getTexChannelCoords(0)[7] = 1.0f;

    // Growing keeps existing values and zeroes the new ones.
    vd.getColors()[3] = 0xFF00FF00u;
    vd.getPositions()[3] = Vector3(1, 2, 3);
    // Returns the index of the new vertex, which equals the old count.
    EXPECT_EQ(vd.addVertex(), 4u);
    EXPECT_EQ(vd.getNumVertices(), 5u);
    EXPECT_EQ(vd.getColors()[3], 0xFF00FF00u);
    EXPECT_EQ(vd.getColors()[4], 0u);
    expectVec(vd.getPositions()[3], 1, 2, 3);
    expectVec(vd.getPositions()[4], 0, 0, 0);
    EXPECT_EQ(vd.getTexChannelCoords(0)[7], 1.0f);
    // The channel now holds 5 x 2 = 10 floats; 8 and 9 belong to the new vertex, and 7 was the
    // last of the old ones.
    EXPECT_EQ(vd.getTexChannelCoords(0)[9], 0.0f);

    // Shrinking to nothing leaves no stream to hand out.
    vd.setNumVertices(0);
    EXPECT_EQ(vd.getPositions(), nullptr);
    EXPECT_EQ(vd.getColors(), nullptr);
    EXPECT_EQ(vd.getTexChannelCoords(0), nullptr);
}

TEST(MeshVertexData, TurningAFormatBitOffEmptiesItsStream)
{
    MeshVertexData vd;
    vd.setFormat(MVF_Colors | MVF_Normals, 0);
    vd.setNumVertices(3);
    vd.getColors()[1] = 0x12345678u;
    vd.getNormals()[1] = Vector3(0, 0, 1);

    vd.setFormat(MVF_Normals, 0);
    EXPECT_EQ(vd.getColors(), nullptr);
    expectVec(vd.getNormals()[1], 0, 0, 1);  // untouched stream keeps its values

    // Turning the bit back on gives a fresh zeroed stream. The value 0x12345678 written earlier
    // went when the bit was cleared.
    vd.setFormat(MVF_Normals | MVF_Colors, 0);
    ASSERT_NE(vd.getColors(), nullptr);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(vd.getColors()[i], 0u);
}

TEST(MeshVertexData, NewChannelsStartEmptyAndExistingOnesKeepTheirs)
{
    MeshVertexData vd;
    vd.setNumVertices(2);
    vd.setNumTexChannels(1);
    vd.setTexChannelDimensions(0, 3);
    // The second argument is the channel count, so this grows the channels from one to two. The
    // new one has 0 dimensions, hence 2 x 0 floats and a null stream.
    vd.setFormat(0, 2);
    EXPECT_EQ(vd.getTexChannelDimensions(0), 3u);
    EXPECT_EQ(vd.getTexChannelDimensions(1), 0u);
    EXPECT_EQ(vd.getTexChannelCoords(1), nullptr);
}

TEST(MeshVertexData, SkinningStreamsSizedByWeightCount)
{
    MeshVertexData vd;
    vd.setNumVertices(3);
    vd.setFormat(MVF_Skinning, 0);
    // Blend indices take one packed value per vertex, so the vertex count alone sizes them.
    // Weights need vertices times weights per vertex, which is still 3 x 0 here.
    EXPECT_NE(vd.getBlendIndices(), nullptr);
    EXPECT_EQ(vd.getBlendWeights(), nullptr);  // no weights per vertex yet
    vd.setNumBlendWeights(2);
    ASSERT_NE(vd.getBlendWeights(), nullptr);
    vd.getBlendWeights()[5] = 0.5f;  // the last of 3 x 2
    EXPECT_EQ(vd.getNumBlendWeights(), 2u);
}

TEST(MeshVertexData, TangentStreamsNeedATextureChannel)
{
    MeshVertexData vd;
    vd.setFormat(MVF_TangentFrame | MVF_Normals, 0);
    vd.setNumVertices(3);
    // The format bit and the vertices are not enough, because a tangent frame is derived from
    // texture coordinates.
    EXPECT_EQ(vd.getTangents(), nullptr);
    EXPECT_EQ(vd.getBinormals(), nullptr);
    EXPECT_EQ(vd.getTangentNormals(), nullptr);

    // Adding the channel allocates the three streams without another setFormat call, even though
    // the channel has no dimensions yet.
    vd.setNumTexChannels(1);
    EXPECT_NE(vd.getTangents(), nullptr);
    EXPECT_NE(vd.getBinormals(), nullptr);
    EXPECT_NE(vd.getTangentNormals(), nullptr);
}

TEST(MeshVertexData, BulkSettersSetTheirBitAndCopyWithStride)
{
    // An interleaved layout. Each setter gets the address of a field in the first vertex and the
    // byte distance to the same field in the next; with four-byte members that is 48, so the
    // second colour is read from byte 12 + 48 = 60.
    struct Vertex {
        float position[3];
        uint32_t colour;
        float normal[3];
        float uv[2];
        float weights[2];
        uint32_t bones;
    };
    const Vertex source[2] = {
        {{1, 2, 3}, 0xAA0000FFu, {0, 1, 0}, {0.25f, 0.5f}, {0.1f, 0.9f}, 0x01020304u},
        {{4, 5, 6}, 0xBB00FF00u, {1, 0, 0}, {0.75f, 1.0f}, {0.3f, 0.7f}, 0x05060708u},
    };
    MeshVertexData vd;
    // The bulk setters take no vertex count and copy as many elements as the mesh data has, so the
    // count comes first. Channel 0 must likewise exist before setTexChannel.
    vd.setNumVertices(2);
    vd.setNumTexChannels(1);
    vd.setPositions(source[0].position, sizeof(Vertex));
    vd.setColors(&source[0].colour, sizeof(Vertex));
    vd.setNormals(source[0].normal, sizeof(Vertex));
    vd.setTexChannel(0, source[0].uv, 2, sizeof(Vertex));
    vd.setBlendWeights(source[0].weights, 2, sizeof(Vertex));
    vd.setBlendIndices(&source[0].bones, sizeof(Vertex));

    // No setFormat call was made: the setters switched these bits on. Weights and indices share
    // the skinning bit, while positions and texture channels add none.
    EXPECT_EQ(vd.getFormat(), uint32_t(MVF_Colors | MVF_Normals | MVF_Skinning));
    expectVec(vd.getPositions()[1], 4, 5, 6);
    EXPECT_EQ(vd.getColors()[0], 0xAA0000FFu);
    EXPECT_EQ(vd.getColors()[1], 0xBB00FF00u);
    expectVec(vd.getNormals()[1], 1, 0, 0);
    EXPECT_EQ(vd.getTexChannelDimensions(0), 2u);
    const float* uv = vd.getTexChannelCoords(0);
    // The stored stream is packed, with the gaps of the interleaved source gone: two floats per
    // vertex, back to back.
    EXPECT_EQ(std::vector<float>(uv, uv + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    const float* w = vd.getBlendWeights();
    EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0.1f, 0.9f, 0.3f, 0.7f}));
    EXPECT_EQ(vd.getBlendIndices()[1], 0x05060708u);
}

TEST(MeshVertexData, ChannelOutOfRangeIsReportedAndHarmless)
{
    LogCapture log;
    MeshVertexData vd;
    vd.setNumVertices(2);
    // There are no channels yet, so even channel 0 is out of range. The call is logged and
    // dropped, and the getters below answer null and 0.
    vd.setTexChannelDimensions(0, 2);
    EXPECT_EQ(vd.getTexChannelCoords(0), nullptr);
    EXPECT_EQ(vd.getTexChannelDimensions(3), 0u);
    EXPECT_TRUE(log.contains("debug check (channel < (uint)texChannels_.size()) failed", 1));
}

// One triangle (0,0,0) (1,0,0) (0,1,0) mapped (0,0) (1,0) (0,1) with normals +z:
// the frame is the identity, and so is its inverse.
struct TangentCase {
    const char* label;
    // When false the index list stays empty, and the vertices are taken three at a time in stored
    // order. Both cases describe the same triangle and must agree.
    bool indexed;
};

class TangentFrame : public ::testing::TestWithParam<TangentCase> {};

TEST_P(TangentFrame, UnitTriangleGivesIdentityFrame)
{
    MeshVertexData vd;
    vd.setFormat(MVF_Normals | MVF_TangentFrame, 1);
    vd.setNumVertices(3);
    vd.setTexChannelDimensions(0, 2);
    const Vector3 positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const float uv[6] = {0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        vd.getPositions()[i] = positions[i];
        vd.getNormals()[i] = Vector3(0, 0, 1);
    }
    for (int i = 0; i < 6; ++i)
        vd.getTexChannelCoords(0)[i] = uv[i];

    MeshIndexData id;
    if (GetParam().indexed) {
        const uint32_t indices[3] = {0, 1, 2};
        id.setIndices(indices, 3, sizeof(uint32_t));
    }
    vd.computeTangentFrame(id);
    for (int i = 0; i < 3; ++i) {
        expectVec(vd.getTangents()[i], 1, 0, 0);
        expectVec(vd.getBinormals()[i], 0, 1, 0);
        expectVec(vd.getTangentNormals()[i], 0, 0, 1);
    }
}

// The label becomes part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MeshVertexData, TangentFrame,
                         ::testing::Values(TangentCase{"indexed", true},
                                           TangentCase{"unindexed", false}),
                         [](const ::testing::TestParamInfo<TangentCase>& p) { return std::string(p.param.label); });

TEST(MeshVertexData, TangentFrameStoresTheInverseOfTheAveragedFrame)
{
    // Texture space stretched: s runs twice as fast as x, so T = (0.5, 0, 0)
    // and B = (0, 1, 0); |T| + |B| = 1.5, so N' = (0, 0, 0.75).  The rows of
    // the inverse of diag(0.5, 1, 0.75) are diag(2, 1, 4/3).
    MeshVertexData vd;
    vd.setFormat(MVF_Normals | MVF_TangentFrame, 1);
    vd.setNumVertices(3);
    vd.setTexChannelDimensions(0, 2);
    vd.getPositions()[1] = Vector3(1, 0, 0);
    vd.getPositions()[2] = Vector3(0, 1, 0);
    const float uv[6] = {0, 0, 2, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        vd.getTexChannelCoords(0)[i] = uv[i];
    for (int i = 0; i < 3; ++i)
        vd.getNormals()[i] = Vector3(0, 0, 1);
    vd.computeTangentFrame(MeshIndexData());
    // The rows of the inverse are stored as they come, not scaled to unit length: 1 / 0.5 = 2
    // here, and 1 / 0.75 = 4/3 for the normal.
    expectVec(vd.getTangents()[0], 2, 0, 0);
    expectVec(vd.getBinormals()[0], 0, 1, 0);
    expectVec(vd.getTangentNormals()[0], 0, 0, 4.0f / 3.0f);
}

TEST(MeshVertexData, TangentFrameSurvivesDegenerateInput)
{
    // Every coordinate equal (zero denominator), an unused vertex, and an
    // index past the vertices: nothing is divided by zero, nothing read outside.
    MeshVertexData vd;
    vd.setFormat(MVF_Normals | MVF_TangentFrame, 1);
    vd.setNumVertices(4);
    vd.setTexChannelDimensions(0, 2);
    vd.getPositions()[1] = Vector3(1, 0, 0);
    vd.getPositions()[2] = Vector3(0, 1, 0);
    MeshIndexData id;
    // The first triangle has no extent in texture space, since the coordinates were left at zero.
    // The second names vertex 9 of only 4, and vertex 3 is in neither.
    const uint32_t indices[6] = {0, 1, 2, 0, 1, 9};
    id.setIndices(indices, 6, sizeof(uint32_t));
    vd.computeTangentFrame(id);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(vd.getTangents()[i].x));
        // A vertex without a usable frame gets zero vectors, because a singular frame has no
        // inverse to store.
        expectVec(vd.getTangents()[i], 0, 0, 0);
    }
}

TEST(MeshIndexData, SetIndicesCopiesWithStride)
{
    const uint32_t source[6] = {10, 99, 11, 99, 12, 99};
    MeshIndexData id;
    EXPECT_EQ(id.getIndices(), nullptr);
    // The stride is in bytes: 8 skips one four-byte value after each index, so the 99s are passed
    // over.
    id.setIndices(source, 3, 8);
    ASSERT_EQ(id.getNumIndices(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(id.getIndices(), id.getIndices() + 3),
              (std::vector<uint32_t>{10, 11, 12}));
    id.setNumIndices(5);
    // Added entries are zero and so refer to vertex 0 until they are written.
    EXPECT_EQ(id.getIndices()[4], 0u);
    EXPECT_EQ(id.getIndices()[2], 12u);
}

}  // namespace
