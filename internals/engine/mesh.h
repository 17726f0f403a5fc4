#pragma once
// Drawable geometry: vertex and index data, a primitive type, bounds, and the
// platform mesh that keeps the graphics-interface buffers.  Geometry changes
// only between a lock and an unlock; unlocking after writing uploads it and
// refreshes the bounds.

#include <cfloat>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/mesh_vertex_data.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"

class Mesh;
class StaticMesh;
class DynamicMesh;
class MeshInst;
class MaterialInst;
class Plane;

enum MeshPrimitiveType : uint32_t {
    MPT_TriangleList = 0,
    MPT_TriangleStrip = 1,
    MPT_LineList = 2,
    MPT_LineStrip = 3,
    MPT_PointList = 4,
};

enum MeshLockMode : uint32_t {
    MLM_Write = 0,     // the unlock uploads
    MLM_ReadOnly = 1,
};

// Polygon arithmetic of the primitive types.  Unknown types report a
// debug check and give 0.
namespace MeshUtils {
uint32_t getPolygonSize(uint32_t primitiveType);
uint32_t getPolygonIterateStep(uint32_t primitiveType);
// Polygons made of n elements (indices, or vertices when there are none).
// Strips with too few elements have none.
uint32_t getNumPolygons(uint32_t primitiveType, uint32_t n);
}  // namespace MeshUtils

// Axis-aligned box.  Empty: min = +FLT_MAX, max = -FLT_MAX on every axis.
class Aabb {
public:
    enum ResetMode : uint32_t {
        RM_Empty = 0,
        RM_Zero = 1,
    };

    Vector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    Aabb() = default;
    // The box spanned by two corners (per-axis minimum and maximum).
    Aabb(const Vector3& a, const Vector3& b);
    explicit Aabb(const Vector3& point) : min(point), max(point) {}
    // Stores the corners as given, even when they make an invalid box.
    static Aabb fromMinMax(const Vector3& minimum, const Vector3& maximum);

    // RM_Empty empties the box, RM_Zero sets every coordinate to 0; any other
    // mode leaves the box unchanged.
    void reset(uint32_t mode = RM_Empty);
    bool isValid() const;
    void extend(const Vector3& point);
    // An invalid box changes nothing.
    void merge(const Aabb& box);
    // Extends this box by the eight corners of the box times the matrix
    // (callers reset this box first).
    void transform(const Matrix44& matrix, const Aabb& box);
    void transform(const Aabb& box, const Matrix44& matrix) { transform(matrix, box); }

    Vector3 getCentre() const;
    Vector3 getSize() const;
    float getDiagonalLength() const;
    float getVolume() const;

    // Inclusive on every face.
    bool contains(const Vector3& point) const;
    // Whether this box lies inside the other one.
    bool isInside(const Aabb& other) const;
    // True when on every axis the other box's min or max lies strictly inside
    // this box's range.
    bool overlaps(const Aabb& other) const;
    // -1 as soon as one plane has the box wholly on its negative side, 1 when
    // every plane has it wholly on the positive side (or there are none), else 0.
    int32_t classify(const std::vector<Plane>& planes) const;

    static Aabb merged(const Aabb& a, const Aabb& b);
    static Aabb merged(const Aabb& box, const Vector3& point);
};

struct BoundingSphere {
    Vector3 centre{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
};

// The graphics-interface half of a mesh: device buffers and the draw call.
// The mesh owns it and deletes it.
class PlatformMesh {
public:
    virtual ~PlatformMesh() = default;
    virtual void render(Mesh* mesh) = 0;
    virtual void updateVertexBuffer(Mesh* mesh) = 0;
    virtual void updateIndexBuffer(Mesh* mesh) = 0;
};

class Mesh : public virtual IntrusivePtrBase {
public:
    // A mesh without a platform mesh keeps its data and bounds but uploads
    // and draws nothing.
    explicit Mesh(uint32_t primitiveType, PlatformMesh* platformMesh = nullptr);
    // Copies both data sets and the primitive type; starts unlocked, without a
    // platform mesh, with its bounds recomputed.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    virtual DynamicMesh* asDynamic() { return nullptr; }
    virtual StaticMesh* asStatic() { return nullptr; }

    // Null when the vertices are already locked.
    MeshVertexData* lockVertices(MeshLockMode mode);
    const MeshVertexData* lockVertices(MeshLockMode mode) const;
    void unlockVertices();
    void unlockVertices() const;

    MeshIndexData* lockIndices(MeshLockMode mode);
    const MeshIndexData* lockIndices(MeshLockMode mode) const;
    void unlockIndices();
    void unlockIndices() const;

    uint32_t getNumPolygons() const;
    void render();
    // Empties both data sets, uploading each; the mesh must not be locked.
    void clear();
    bool hasIndices() const { return indexData_.getNumIndices() != 0; }

    // A new instance for the caller to hold by intrusive pointer.
    MeshInst* createInst(MaterialInst* materialInst);

    const MeshVertexData& getVertexData() const { return vertexData_; }
    const MeshIndexData& getIndexData() const { return indexData_; }
    uint32_t getPrimitiveType() const { return primitiveType_; }
    const Aabb& getAabb() const { return aabb_; }
    const BoundingSphere& getBoundingSphere() const { return boundingSphere_; }
    PlatformMesh* getPlatformMesh() const { return platformMesh_; }
    bool isVerticesLocked() const { return verticesLock_.has_value(); }
    bool isIndicesLocked() const { return indicesLock_.has_value(); }

private:
    void updateBounds();

    MeshVertexData vertexData_;
    mutable std::optional<MeshLockMode> verticesLock_;
    MeshIndexData indexData_;
    mutable std::optional<MeshLockMode> indicesLock_;
    uint32_t primitiveType_;
    PlatformMesh* platformMesh_;
    Aabb aabb_;
    BoundingSphere boundingSphere_;
};

// A mesh whose buffers are rarely rewritten.
class StaticMesh : public Mesh {
public:
    explicit StaticMesh(uint32_t primitiveType, PlatformMesh* platformMesh = nullptr)
        : Mesh(primitiveType, platformMesh)
    {
    }
    StaticMesh* asStatic() override { return this; }
};

// A mesh rewritten often.  Capacities and reserves (percent) size its buffers:
// a reserve of p makes room for (1 + p / 100) times the capacity.
class DynamicMesh : public Mesh {
public:
    explicit DynamicMesh(uint32_t primitiveType, PlatformMesh* platformMesh = nullptr)
        : Mesh(primitiveType, platformMesh)
    {
    }
    DynamicMesh* asDynamic() override { return this; }

    uint32_t getVertexCapacity() const { return vertexCapacity_; }
    void setVertexCapacity(uint32_t v) { vertexCapacity_ = v; }
    uint32_t getVertexReservePercent() const { return vertexReservePercent_; }
    void setVertexReservePercent(uint32_t v) { vertexReservePercent_ = v; }
    uint32_t getIndexCapacity() const { return indexCapacity_; }
    void setIndexCapacity(uint32_t v) { indexCapacity_ = v; }
    uint32_t getIndexReservePercent() const { return indexReservePercent_; }
    void setIndexReservePercent(uint32_t v) { indexReservePercent_ = v; }

private:
    uint32_t vertexCapacity_ = 0;
    uint32_t vertexReservePercent_ = 0;
    uint32_t indexCapacity_ = 0;
    uint32_t indexReservePercent_ = 0;
};

// A mesh drawn with one material instance.
class MeshInst : public virtual IntrusivePtrBase {
public:
    // Either may be null.
    MeshInst(Mesh* mesh, MaterialInst* materialInst);
    MeshInst(const MeshInst& other);
    MeshInst& operator=(const MeshInst&) = delete;
    ~MeshInst() override;

    void render();
    MeshInst* clone() const;

    Mesh* getMesh() const { return mesh_.get(); }
    MaterialInst* getMaterialInst() const { return materialInst_.get(); }

private:
    IntrusivePtr<Mesh> mesh_;
    IntrusivePtr<MaterialInst> materialInst_;
};
