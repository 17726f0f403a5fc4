#pragma once
// CPU-side geometry of a mesh: separate vertex streams selected by a format
// word, and a list of 32-bit indices.  Users lock a mesh, fill or change these,
// and unlock it, which uploads them.

#include <cstdint>
#include <vector>

#include "math/math_types.h"

class MeshIndexData;

// Bits of the vertex format word.  Positions and texture channels do not
// depend on the format.
enum MeshVertexFormat : uint32_t {
    MVF_Normals = 1,       // 3 floats per vertex
    MVF_Colors = 2,        // one 32-bit ARGB value per vertex
    MVF_Skinning = 4,      // blend indices (4 x 8 bits) and numBlendWeights_ floats
    MVF_TangentFrame = 8,  // tangent, binormal and tangent normal (needs a texture channel)
};

class MeshVertexData {
public:
    struct TexChannel {
        std::vector<float> coords;  // vertex count x dimensions, vertex-major
        uint32_t dimensions = 0;    // 1 to 4; 0 for a channel just created
    };

    uint32_t getNumVertices() const { return static_cast<uint32_t>(positions_.size()); }
    void setNumVertices(uint32_t n);
    // Index of the new vertex (the previous count); every stream follows.
    uint32_t addVertex();

    uint32_t getFormat() const { return format_; }
    void setFormat(uint32_t format, uint32_t numTexChannels);

    uint32_t getNumTexChannels() const { return static_cast<uint32_t>(texChannels_.size()); }
    void setNumTexChannels(uint32_t n);
    void setTexChannelDimensions(uint32_t channel, uint32_t dimensions);
    uint32_t getTexChannelDimensions(uint32_t channel) const;
    float* getTexChannelCoords(uint32_t channel);
    const float* getTexChannelCoords(uint32_t channel) const;
    // Copies `dimensions` floats per vertex, advancing the source by strideBytes.
    void setTexChannel(uint32_t channel, const void* source, uint32_t dimensions,
                       uint32_t strideBytes);

    uint32_t getNumBlendWeights() const { return numBlendWeights_; }
    void setNumBlendWeights(uint32_t n);

    // Null when the stream is absent (format bit off) or empty.
    Vector3* getPositions();
    const Vector3* getPositions() const;
    Vector3* getNormals();
    const Vector3* getNormals() const;
    uint32_t* getColors();
    const uint32_t* getColors() const;
    uint32_t* getBlendIndices();
    const uint32_t* getBlendIndices() const;
    float* getBlendWeights();
    const float* getBlendWeights() const;
    Vector3* getTangents();
    const Vector3* getTangents() const;
    Vector3* getBinormals();
    const Vector3* getBinormals() const;
    Vector3* getTangentNormals();
    const Vector3* getTangentNormals() const;

    // Bulk setters: each switches its format bit on, resizes its stream and
    // copies one element per vertex (current count), advancing the source by
    // strideBytes per vertex.
    void setPositions(const void* source, uint32_t strideBytes);
    void setNormals(const void* source, uint32_t strideBytes);
    void setColors(const void* source, uint32_t strideBytes);
    void setBlendIndices(const void* source, uint32_t strideBytes);
    void setBlendWeights(const void* source, uint32_t weightsPerVertex, uint32_t strideBytes);

    // Per-vertex tangent frame of a triangle list from channel 0 and the
    // normals; does nothing unless the format asks for a tangent frame.
    void computeTangentFrame(const MeshIndexData& indexData);

private:
    void applyResizeRules();
    bool hasTangentFrame() const;

    std::vector<Vector3> positions_;
    std::vector<uint32_t> blendIndices_;
    std::vector<Vector3> normals_;
    std::vector<uint32_t> colors_;
    std::vector<float> blendWeights_;
    uint32_t numBlendWeights_ = 0;
    std::vector<TexChannel> texChannels_;
    std::vector<Vector3> tangents_;
    std::vector<Vector3> binormals_;
    std::vector<Vector3> tangentNormals_;
    std::vector<uint32_t> tangentUseCounts_;  // wide enough for any fan of triangles
    uint32_t format_ = 0;
};

class MeshIndexData {
public:
    uint32_t getNumIndices() const { return static_cast<uint32_t>(indices_.size()); }
    void setNumIndices(uint32_t n) { indices_.resize(n, 0u); }
    uint32_t* getIndices() { return indices_.empty() ? nullptr : indices_.data(); }
    const uint32_t* getIndices() const { return indices_.empty() ? nullptr : indices_.data(); }
    // Copies one 32-bit value per index, advancing the source by strideBytes.
    void setIndices(const void* source, uint32_t count, uint32_t strideBytes);

private:
    std::vector<uint32_t> indices_;
};
