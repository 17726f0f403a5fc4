/*
 * Counts primitives, computes axis-aligned boxes, and keeps meshes whose vertex and index data are
 * edited under locks. A caller locks, changes the returned data and unlocks; ending a vertex write
 * refreshes tangents, platform buffer and bounds, while ending an index write refreshes only the
 * platform buffer. The two locks are independent, and each has one holder at a time. A MeshInst
 * pairs a mesh with a material instance and forwards drawing to the mesh.
 */
#include "engine/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/material.h"
#include "engine/plane.h"
#include "logger/logger.h"

// ---------------------------------------------------------------------------
// MeshUtils

namespace MeshUtils {

uint32_t getPolygonSize(uint32_t primitiveType)
{
    switch (primitiveType) {
    case MPT_TriangleList:
    case MPT_TriangleStrip:
        return 3;
    case MPT_LineList:
    case MPT_LineStrip:
        return 2;
    case MPT_PointList:
        return 1;
    default:
        DEBUG_NOENTRY;
        return 0;
    }
}

// How far to move in the vertex or index sequence to reach the next polygon. In strips, neighbours
// share vertices, so the step is 1 although a triangle still takes 3.
uint32_t getPolygonIterateStep(uint32_t primitiveType)
{
    switch (primitiveType) {
    case MPT_TriangleList:
        return 3;
    case MPT_LineList:
        return 2;
    case MPT_TriangleStrip:
    case MPT_LineStrip:
    case MPT_PointList:
        return 1;
    default:
        DEBUG_NOENTRY;
        return 0;
    }
}

// Seven indices make 2 triangles as a list, with one left over, and 5 as a strip. The guards on
// the strips keep the unsigned subtraction from wrapping round for very short input.
uint32_t getNumPolygons(uint32_t primitiveType, uint32_t n)
{
    switch (primitiveType) {
    case MPT_TriangleList:
        return n / 3;
    case MPT_TriangleStrip:
        return n >= 2 ? n - 2 : 0;
    case MPT_LineList:
        return n / 2;
    case MPT_LineStrip:
        return n >= 1 ? n - 1 : 0;
    case MPT_PointList:
        return n;
    default:
        DEBUG_NOENTRY;
        return 0;
    }
}

}  // namespace MeshUtils

// ---------------------------------------------------------------------------
// Aabb

Aabb::Aabb(const Vector3& a, const Vector3& b) : min(glm::min(a, b)), max(glm::max(a, b)) {}

// Stores the corners as given, unlike the two-point constructor, which sorts them; swapped corners
// therefore give an invalid box.
Aabb Aabb::fromMinMax(const Vector3& minimum, const Vector3& maximum)
{
    Aabb box;
    box.min = minimum;
    box.max = maximum;
    return box;
}

void Aabb::reset(uint32_t mode)
{
    if (mode == RM_Empty) {
        // The limits are inverted so that the first point added becomes both min and max. A zeroed
        // box would instead keep the origin inside its bounds for good.
        min = Vector3(FLT_MAX, FLT_MAX, FLT_MAX);
        max = Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    } else if (mode == RM_Zero) {
        min = max = Vector3(0.0f);
    }
}

bool Aabb::isValid() const
{
    // A box of zero size, such as one around a single point, is valid.
    return max.x >= min.x && max.y >= min.y && max.z >= min.z;
}

void Aabb::extend(const Vector3& point)
{
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Aabb::merge(const Aabb& box)
{
    // Without this test, a box inverted on just one axis could still widen this one.
    if (!box.isValid())
        return;
    min = glm::min(min, box.min);
    max = glm::max(max, box.max);
}

// Adds to the current bounds, so reset to RM_Empty first when only the transformed box is wanted.
// The source must be a different object, because this one changes during the loop.
void Aabb::transform(const Matrix44& matrix, const Aabb& box)
{
    // Bits 0, 1 and 2 choose the maximum of x, y and z: corner 5 is max x, min y, max z. All eight
    // are needed, since a rotation can make any of them the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                        (corner & 4) ? box.max.z : box.min.z);
        extend(transformPoint(p, matrix));
    }
}

Vector3 Aabb::getCentre() const
{
    return (min + max) * 0.5f;
}

Vector3 Aabb::getSize() const
{
    return max - min;
}

float Aabb::getDiagonalLength() const
{
    return glm::length(max - min);
}

float Aabb::getVolume() const
{
    const Vector3 size = max - min;
    return size.x * size.y * size.z;
}

bool Aabb::contains(const Vector3& point) const
{
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
           point.z >= min.z && point.z <= max.z;
}

// Asks whether this box lies within the other one; touching faces count as inside.
bool Aabb::isInside(const Aabb& other) const
{
    return other.min.x <= min.x && other.min.y <= min.y && other.min.z <= min.z &&
           other.max.x >= max.x && other.max.y >= max.y && other.max.z >= max.z;
}

bool Aabb::overlaps(const Aabb& other) const
{
    for (int i = 0; i < 3; ++i) {
        const bool minInside = other.min[i] > min[i] && other.min[i] < max[i];
        const bool maxInside = other.max[i] > min[i] && other.max[i] < max[i];
        if (!minInside && !maxInside)
            return false;
    }
    return true;
}

// One negative plane decides -1 at once. Otherwise a single 0 makes the result 0, and an empty
// plane list gives 1.
int32_t Aabb::classify(const std::vector<Plane>& planes) const
{
    bool allInside = true;
    for (const Plane& plane : planes) {
        const int32_t side = plane.classify(*this);
        if (side < 0)
            return -1;
        if (side == 0)
            allInside = false;
    }
    return allInside ? 1 : 0;
}

Aabb Aabb::merged(const Aabb& a, const Aabb& b)
{
    Aabb result = a;
    result.merge(b);
    return result;
}

Aabb Aabb::merged(const Aabb& box, const Vector3& point)
{
    Aabb result = box;
    result.extend(point);
    return result;
}

// ---------------------------------------------------------------------------
// Mesh

Mesh::Mesh(uint32_t primitiveType, PlatformMesh* platformMesh)
    : primitiveType_(primitiveType), platformMesh_(platformMesh)
{
}

// The platform mesh is not shared, because both destructors would delete it; until the copy has
// one of its own, render does nothing. The lock state is not copied either.
Mesh::Mesh(const Mesh& other)
    : IntrusivePtrBase(),
      vertexData_(other.vertexData_),
      indexData_(other.indexData_),
      primitiveType_(other.primitiveType_),
      platformMesh_(nullptr)
{
    updateBounds();
}

Mesh::~Mesh()
{
    delete platformMesh_;
}

// Locks do not nest: while one is held, even for reading, the result is null. A caller that got
// null must not unlock, or it would end the other holder's lock.
MeshVertexData* Mesh::lockVertices(MeshLockMode mode)
{
    if (verticesLock_)
        return nullptr;
    verticesLock_ = mode;
    return &vertexData_;
}

const MeshVertexData* Mesh::lockVertices(MeshLockMode lock) const
{
    DEBUG_CHECK(lock == MLM_ReadOnly);
    if (verticesLock_)
        return nullptr;
    verticesLock_ = lock;
    return &vertexData_;
}

void Mesh::unlockVertices()
{
    if (!verticesLock_)
        return;
    const MeshLockMode lock = *verticesLock_;
    // Released before the update below, because the platform mesh receives this mesh and any lock
    // it asked for would otherwise be refused.
    verticesLock_.reset();
    if (lock == MLM_ReadOnly)
        return;
    // Runs before the upload so that the buffer gets the new tangents. It reads the current
    // indices, and unlockIndices does not repeat it, so write changed indices before ending the
    // vertex lock.
    if (primitiveType_ == MPT_TriangleList)
        vertexData_.computeTangentFrame(indexData_);
    if (platformMesh_)
        platformMesh_->updateVertexBuffer(this);
    updateBounds();
}

void Mesh::unlockVertices() const
{
    if (!verticesLock_)
        return;
    DEBUG_CHECK(verticesLock_ == MLM_ReadOnly);
    verticesLock_.reset();
}

MeshIndexData* Mesh::lockIndices(MeshLockMode mode)
{
    if (indicesLock_)
        return nullptr;
    indicesLock_ = mode;
    return &indexData_;
}

const MeshIndexData* Mesh::lockIndices(MeshLockMode lock) const
{
    DEBUG_CHECK(lock == MLM_ReadOnly);
    if (indicesLock_)
        return nullptr;
    indicesLock_ = lock;
    return &indexData_;
}

void Mesh::unlockIndices()
{
    if (!indicesLock_)
        return;
    const MeshLockMode lock = *indicesLock_;
    indicesLock_.reset();
    if (lock == MLM_ReadOnly)
        return;
    if (platformMesh_)
        platformMesh_->updateIndexBuffer(this);
}

void Mesh::unlockIndices() const
{
    if (!indicesLock_)
        return;
    DEBUG_CHECK(indicesLock_ == MLM_ReadOnly);
    indicesLock_.reset();
}

uint32_t Mesh::getNumPolygons() const
{
    const uint32_t n =
        hasIndices() ? indexData_.getNumIndices() : vertexData_.getNumVertices();
    return MeshUtils::getNumPolygons(primitiveType_, n);
}

void Mesh::render()
{
    if (platformMesh_)
        platformMesh_->render(this);
}

void Mesh::clear()
{
    // Going through the locks makes each unlock pass the emptied data on to the platform mesh. A
    // part whose lock is already held keeps its data.
    MeshVertexData* vd = lockVertices(MLM_Write);
    DEBUG_CHECK(vd);
    if (vd) {
        vd->setNumVertices(0);
        unlockVertices();
    }
    MeshIndexData* id = lockIndices(MLM_Write);
    DEBUG_CHECK(id);
    if (id) {
        id->setNumIndices(0);
        unlockIndices();
    }
}

MeshInst* Mesh::createInst(MaterialInst* materialInst)
{
    return new MeshInst(this, materialInst);
}

// The sphere is centred on the box, so the box comes first. Points (0,0,0), (4,0,0) and (2,2,0)
// give centre (2,1,0), a largest squared distance of 5 and a radius of about 2.24. Without
// vertices the box stays invalid and the sphere keeps its defaults.
void Mesh::updateBounds()
{
    aabb_.reset(Aabb::RM_Empty);
    const uint32_t n = vertexData_.getNumVertices();
    const Vector3* positions = vertexData_.getPositions();
    for (uint32_t i = 0; i < n; ++i)
        aabb_.extend(positions[i]);

    BoundingSphere sphere;
    if (n > 0) {
        sphere.centre = aabb_.getCentre();
        float largest = 0.0f;
        for (uint32_t i = 0; i < n; ++i) {
            const Vector3 d = positions[i] - sphere.centre;
            largest = std::max(largest, glm::dot(d, d));
        }
        sphere.radius = std::sqrt(largest);
    }
    boundingSphere_ = sphere;
}

// ---------------------------------------------------------------------------
// MeshInst

MeshInst::MeshInst(Mesh* mesh, MaterialInst* materialInst)
    : mesh_(mesh), materialInst_(materialInst)
{
}

// Copies share the mesh and the material instance, so a parameter changed through one shows in the
// other. Use MaterialInst::clone for separate parameters.
MeshInst::MeshInst(const MeshInst& other)
    : IntrusivePtrBase(), mesh_(other.mesh_), materialInst_(other.materialInst_)
{
}

// Members go in reverse order: the material instance, then the mesh.
MeshInst::~MeshInst() = default;

// Draws the geometry only; the material instance is not consulted here.
void MeshInst::render()
{
    if (mesh_)
        mesh_->render();
}

MeshInst* MeshInst::clone() const
{
    return new MeshInst(*this);
}
