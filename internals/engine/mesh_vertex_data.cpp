/*
 * Keeps the separate vertex streams of a mesh in step with its positions, fills them from strided
 * sources, and derives per-vertex tangent frames. The position count is the vertex count; changes
 * to the count, the format or the number of channels or blend weights go through applyResizeRules,
 * which sizes or empties the other streams to match. The bulk setters copy as many elements as
 * there are vertices, so the vertex count has to be set first. computeTangentFrame runs last,
 * since it reads the positions, normals, first texture channel and indices.
 */
#include "engine/mesh_vertex_data.h"

#include <cstring>

#include "logger/logger.h"

namespace {

template <class T>
T* dataOrNull(std::vector<T>& v)
{
    return v.empty() ? nullptr : v.data();
}

template <class T>
const T* dataOrNull(const std::vector<T>& v)
{
    return v.empty() ? nullptr : v.data();
}

// Copies `count` elements of `elementBytes` from a strided source into a packed array.
void copyStrided(void* dest, const void* source, uint32_t count, size_t elementBytes,
                 uint32_t strideBytes)
{
    // A null source leaves the destination as it is, so a stream that was just resized keeps its
    // zeros and old values.
    if (!dest || !source)
        return;
    auto* out = static_cast<unsigned char*>(dest);
    auto* in = static_cast<const unsigned char*>(source);
    // With 12-byte elements and a stride of 32, element 2 is read at byte 64 and written at byte
    // 24. Copying bytes puts no alignment demand on the source.
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(out, in, elementBytes);
        out += elementBytes;
        in += strideBytes;
    }
}

}  // namespace

// Brings every stream to the current vertex count. Existing elements survive and new ones are
// zero, but a stream whose format bit is off is emptied, so switching the bit off and on again
// loses its data.
void MeshVertexData::applyResizeRules()
{
    const size_t n = positions_.size();

    if (format_ & MVF_Normals)
        normals_.resize(n, Vector3(0.0f));
    else
        normals_.clear();

    if (format_ & MVF_Colors)
        colors_.resize(n, 0u);
    else
        colors_.clear();

    if (format_ & MVF_Skinning) {
        blendIndices_.resize(n, 0u);
        // The weights are one flat array, and a resize does not regroup it. Going from 2 to 3
        // weights per vertex makes vertex 0 own the old floats 0 to 2, the last of which belonged
        // to vertex 1, so refill the weights after changing their number.
        blendWeights_.resize(n * numBlendWeights_, 0.0f);
    } else {
        blendIndices_.clear();
        blendWeights_.clear();
    }

    // A channel with 0 dimensions holds no floats until its dimensions are set.
    for (TexChannel& channel : texChannels_)
        channel.coords.resize(n * channel.dimensions, 0.0f);

    if (hasTangentFrame()) {
        tangents_.resize(n, Vector3(0.0f));
        binormals_.resize(n, Vector3(0.0f));
        tangentNormals_.resize(n, Vector3(0.0f));
        tangentUseCounts_.resize(n, 0u);
    } else {
        tangents_.clear();
        binormals_.clear();
        tangentNormals_.clear();
        tangentUseCounts_.clear();
    }
}

bool MeshVertexData::hasTangentFrame() const
{
    return (format_ & MVF_TangentFrame) && !texChannels_.empty();
}

void MeshVertexData::setNumVertices(uint32_t n)
{
    // Positions go first because applyResizeRules takes the vertex count from them. A resize may
    // move the storage, so pointers fetched earlier from the getters must be fetched again.
    positions_.resize(n, Vector3(0.0f));
    applyResizeRules();
}

uint32_t MeshVertexData::addVertex()
{
    const uint32_t index = getNumVertices();
    setNumVertices(index + 1);
    return index;
}

void MeshVertexData::setFormat(uint32_t format, uint32_t numTexChannels)
{
    format_ = format;
    texChannels_.resize(numTexChannels);
    applyResizeRules();
}

void MeshVertexData::setNumTexChannels(uint32_t n)
{
    texChannels_.resize(n);
    // The channel count also decides whether the tangent streams exist.
    applyResizeRules();
}

void MeshVertexData::setTexChannelDimensions(uint32_t channel, uint32_t dimensions)
{
    // The check reports a bad channel, and the test after it ignores the call, so the vector is
    // never indexed out of range.
    DEBUG_CHECK(channel < (uint)texChannels_.size());
    if (channel >= texChannels_.size())
        return;
    TexChannel& c = texChannels_[channel];
    c.dimensions = dimensions;
    // As with blend weights, the floats keep their flat order when the dimensions change, so the
    // coordinates have to be written again.
    c.coords.resize(positions_.size() * dimensions, 0.0f);
}

uint32_t MeshVertexData::getTexChannelDimensions(uint32_t channel) const
{
    DEBUG_CHECK(channel < (uint)texChannels_.size());
    if (channel >= texChannels_.size())
        return 0;
    return texChannels_[channel].dimensions;
}

float* MeshVertexData::getTexChannelCoords(uint32_t channel)
{
    DEBUG_CHECK(channel < (uint)texChannels_.size());
    if (channel >= texChannels_.size())
        return nullptr;
    return dataOrNull(texChannels_[channel].coords);
}

const float* MeshVertexData::getTexChannelCoords(uint32_t channel) const
{
    DEBUG_CHECK(channel < (uint)texChannels_.size());
    if (channel >= texChannels_.size())
        return nullptr;
    return dataOrNull(texChannels_[channel].coords);
}

void MeshVertexData::setTexChannel(uint32_t channel, const void* source, uint32_t dimensions,
                                   uint32_t strideBytes)
{
    DEBUG_CHECK(channel < (uint)texChannels_.size());
    if (channel >= texChannels_.size())
        return;
    // The dimensions come first, so that the channel already has room for vertex count times
    // dimensions floats when the copy starts.
    setTexChannelDimensions(channel, dimensions);
    copyStrided(dataOrNull(texChannels_[channel].coords), source, getNumVertices(),
                sizeof(float) * dimensions, strideBytes);
}

void MeshVertexData::setNumBlendWeights(uint32_t n)
{
    numBlendWeights_ = n;
    applyResizeRules();
}

Vector3* MeshVertexData::getPositions() { return dataOrNull(positions_); }
const Vector3* MeshVertexData::getPositions() const { return dataOrNull(positions_); }
Vector3* MeshVertexData::getNormals() { return dataOrNull(normals_); }
const Vector3* MeshVertexData::getNormals() const { return dataOrNull(normals_); }
uint32_t* MeshVertexData::getColors() { return dataOrNull(colors_); }
const uint32_t* MeshVertexData::getColors() const { return dataOrNull(colors_); }
uint32_t* MeshVertexData::getBlendIndices() { return dataOrNull(blendIndices_); }
const uint32_t* MeshVertexData::getBlendIndices() const { return dataOrNull(blendIndices_); }
float* MeshVertexData::getBlendWeights() { return dataOrNull(blendWeights_); }
const float* MeshVertexData::getBlendWeights() const { return dataOrNull(blendWeights_); }
Vector3* MeshVertexData::getTangents() { return dataOrNull(tangents_); }
const Vector3* MeshVertexData::getTangents() const { return dataOrNull(tangents_); }
Vector3* MeshVertexData::getBinormals() { return dataOrNull(binormals_); }
const Vector3* MeshVertexData::getBinormals() const { return dataOrNull(binormals_); }
Vector3* MeshVertexData::getTangentNormals() { return dataOrNull(tangentNormals_); }
const Vector3* MeshVertexData::getTangentNormals() const { return dataOrNull(tangentNormals_); }

void MeshVertexData::setPositions(const void* source, uint32_t strideBytes)
{
    // The vertex count stays as it is: on an empty mesh the destination is null and nothing is
    // copied.
    copyStrided(dataOrNull(positions_), source, getNumVertices(), sizeof(float) * 3, strideBytes);
}

void MeshVertexData::setNormals(const void* source, uint32_t strideBytes)
{
    // The bit must be on before the resize, or applyResizeRules would empty the stream and the
    // copy would have no destination.
    format_ |= MVF_Normals;
    applyResizeRules();
    copyStrided(dataOrNull(normals_), source, getNumVertices(), sizeof(float) * 3, strideBytes);
}

void MeshVertexData::setColors(const void* source, uint32_t strideBytes)
{
    format_ |= MVF_Colors;
    applyResizeRules();
    copyStrided(dataOrNull(colors_), source, getNumVertices(), sizeof(uint32_t), strideBytes);
}

void MeshVertexData::setBlendIndices(const void* source, uint32_t strideBytes)
{
    format_ |= MVF_Skinning;
    applyResizeRules();
    copyStrided(dataOrNull(blendIndices_), source, getNumVertices(), sizeof(uint32_t),
                strideBytes);
}

void MeshVertexData::setBlendWeights(const void* source, uint32_t weightsPerVertex,
                                     uint32_t strideBytes)
{
    format_ |= MVF_Skinning;
    // Both the bit and the weight count must be set before the resize, which multiplies the count
    // by the number of vertices.
    numBlendWeights_ = weightsPerVertex;
    applyResizeRules();
    copyStrided(dataOrNull(blendWeights_), source, getNumVertices(),
                sizeof(float) * weightsPerVertex, strideBytes);
}

void MeshVertexData::computeTangentFrame(const MeshIndexData& indexData)
{
    // The frame needs two coordinates per vertex, s and t. The order of the tests matters: channel
    // 0 is touched only once hasTangentFrame has shown that a channel exists.
    if (!hasTangentFrame() || texChannels_[0].dimensions <= 1)
        return;

    const uint32_t numVertices = getNumVertices();
    // The streams serve as running sums below, so results of an earlier call must be cleared
    // first.
    for (uint32_t v = 0; v < numVertices; ++v) {
        tangents_[v] = binormals_[v] = tangentNormals_[v] = Vector3(0.0f);
        tangentUseCounts_[v] = 0;
    }

    const uint32_t* indices = indexData.getIndices();
    // Without indices, each three consecutive vertices form a triangle; leftovers are ignored, so
    // 7 vertices give 2 triangles.
    const uint32_t numTriangles = indices ? indexData.getNumIndices() / 3 : numVertices / 3;
    const std::vector<float>& coords = texChannels_[0].coords;
    const uint32_t dims = texChannels_[0].dimensions;
    const bool haveNormals = normals_.size() == numVertices;

    for (uint32_t k = 0; k < numTriangles; ++k) {
        uint32_t v[3];
        for (uint32_t j = 0; j < 3; ++j)
            v[j] = indices ? indices[3 * k + j] : 3 * k + j;
        if (v[0] >= numVertices || v[1] >= numVertices || v[2] >= numVertices)
            continue;  // an index outside the vertices names no triangle

        const Vector3 e1 = positions_[v[1]] - positions_[v[0]];
        const Vector3 e2 = positions_[v[2]] - positions_[v[0]];
        const float s0 = coords[v[0] * dims], t0 = coords[v[0] * dims + 1];
        const float ds1 = coords[v[1] * dims] - s0, dt1 = coords[v[1] * dims + 1] - t0;
        const float ds2 = coords[v[2] * dims] - s0, dt2 = coords[v[2] * dims + 1] - t0;

        // Each edge satisfies e = ds * t + dt * b; this is the determinant of that 2 x 2 system.
        // With e1 = (2, 0, 0), e2 = (0, 2, 0) and coordinates (0, 0), (1, 0), (0, 1) it is 1,
        // giving t = (2, 0, 0) and b = (0, 2, 0).
        const float denominator = dt2 * ds1 - ds2 * dt1;
        if (denominator == 0.0f)
            continue;  // degenerate mapping: no direction to contribute
        const float r = 1.0f / denominator;
        const Vector3 t = r * (dt2 * e1 - dt1 * e2);
        const Vector3 b = r * (ds1 * e2 - ds2 * e1);
        // Stretches the normal to the mean length of t and b, so that the three axes have
        // comparable size. In the example above the scale is 2.
        const float scale = (glm::length(t) + glm::length(b)) * 0.5f;

        for (uint32_t j = 0; j < 3; ++j) {
            tangents_[v[j]] += t;
            binormals_[v[j]] += b;
            if (haveNormals)
                tangentNormals_[v[j]] += normals_[v[j]] * scale;
            ++tangentUseCounts_[v[j]];
        }
    }

    for (uint32_t v = 0; v < numVertices; ++v) {
        const uint32_t uses = tangentUseCounts_[v];
        if (uses == 0)
            continue;  // used by no triangle: the frame stays zero
        const float inv = 1.0f / static_cast<float>(uses);
        // GLM keeps columns: this matrix is the transpose of the one whose rows
        // are the frame, so the columns of its inverse are the rows we want.
        glm::mat3 m(tangents_[v] * inv, binormals_[v] * inv, tangentNormals_[v] * inv);
        const float det = glm::determinant(m);
        // Without normals the third column is zero, so the determinant is 0 and the averaged
        // tangent and binormal are stored directly.
        if (det == 0.0f) {
            tangents_[v] = m[0];
            binormals_[v] = m[1];
            tangentNormals_[v] = m[2];
            continue;  // no inverse: keep the averaged frame
        }
        // The stored axes are not normalised: if the averaged frame is twice the identity, the
        // inverse stores axes of length 0.5.
        const glm::mat3 inverse = glm::inverse(m);
        tangents_[v] = inverse[0];
        binormals_[v] = inverse[1];
        tangentNormals_[v] = inverse[2];
    }
}

void MeshIndexData::setIndices(const void* source, uint32_t count, uint32_t strideBytes)
{
    // Index values are not compared with a vertex count here; computeTangentFrame skips triangles
    // whose indices lie outside the vertices.
    indices_.resize(count, 0u);
    copyStrided(dataOrNull(indices_), source, count, sizeof(uint32_t), strideBytes);
}
