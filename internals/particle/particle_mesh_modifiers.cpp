/*
 * Rebuilds the particle mesh for a view in passes over the emitter's live particles, which hand
 * results on through per-particle storages and the mesh arrays. The billboard pass supplies the
 * rotations from which the quad builder lays out four corners per particle, and the builder
 * records where each quad lies. The mapping, colour and rotation passes find their vertices
 * through that record, so they depend on the builder having run first, and they skip a range that
 * does not fit the vertex data.
 */
#include "particle/particle_mesh_modifiers.h"

#include <cmath>

#include "engine/color_utils.h"
#include "engine/mesh.h"
#include "engine/mesh_vertex_data.h"
#include "engine/scene_camera.h"
#include "engine/scene_node.h"
#include "engine/view.h"
#include "logger/logger.h"
#include "math/math.h"

namespace ParticleMesh {

// This is the first column of the rotation matrix, that is, the X axis after rotation by q. The
// formula holds for unit length only; the identity (0, 0, 0, 1) gives (1, 0, 0).
Vector3 quaternionAxisX(const Quaternion& q)
{
    return Vector3(1 - 2 * q.y * q.y - 2 * q.z * q.z, 2 * q.x * q.y + 2 * q.z * q.w, 2 * q.x * q.z - 2 * q.y * q.w);
}

Vector3 quaternionAxisY(const Quaternion& q)
{
    return Vector3(2 * q.x * q.y - 2 * q.z * q.w, 1 - 2 * q.x * q.x - 2 * q.z * q.z, 2 * q.y * q.z + 2 * q.x * q.w);
}

Vector3 quaternionAxisZ(const Quaternion& q)
{
    return Vector3(2 * q.x * q.z + 2 * q.y * q.w, 2 * q.y * q.z - 2 * q.x * q.w, 1 - 2 * q.x * q.x - 2 * q.y * q.y);
}

namespace {

// The rotation whose axes are X, Y and Z (orthonormal).
Quaternion fromAxes(const Vector3& x, const Vector3& y, const Vector3& z)
{
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// The basis facing along z with the reference r: X' = z x r, Y = X' x z, X = -X'.
Quaternion facing(const Vector3& z, const Vector3& reference)
{
    // The reference must not be parallel to z: the cross product would be zero and normalizing it
    // gives NaN. Negating X' keeps the basis right-handed, as X' x Y is -z. With z = (0, 0, 1) and
    // reference (0, 1, 0), X' is (-1, 0, 0) and the result is the identity.
    const Vector3 xPrime = glm::normalize(glm::cross(z, reference));
    const Vector3 y = glm::cross(xPrime, z);
    return fromAxes(-xPrime, y, z);
}

// The coordinate axis of the smallest component of a.
Vector3 smallestAxis(const Vector3& a)
{
    const float x = std::fabs(a.x), y = std::fabs(a.y), z = std::fabs(a.z);
    // On ties the later axes win: (0, 0, 1) has equal x and y, fails this test and yields the Y
    // axis below.
    if (y > x)
        return z < x ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
    return z > y ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
}

float unitClamp(float v)
{
    if (!(v > 0.0f))  // NaN too
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// The range's vertices when it lies inside the vertex data.
bool rangeFits(const IndexRange& range, const MeshVertexData& vd)
{
    // Widened to 64 bits because a 32-bit sum could wrap: first vertex 0xFFFFFFFE plus 4 would
    // become 2 and pass.
    return uint64_t(range.firstVertex_) + range.numVertices_ <= vd.getNumVertices();
}

}  // namespace

void ModifierComputeBillboardRotation::modifyMesh(const ModifyMeshContext& context)
{
    if (!positionInput_ || !rotationOutput_ || !context.view || !context.view->getCamera())
        return;
    const SceneCamera* camera = context.view->getCamera();
    Vector3 cameraPosition = camera->getWorldPosition();
    Vector3 axis = quaternionAxisZ(camera->getWorldRotation());
    const SceneNode* node = context.component ? context.component->getParent() : nullptr;
    // Particles of an emitter that does not emit in the world are held relative to its node, so
    // the camera is brought to them. The conjugate undoes the node's rotation, being the inverse
    // of a unit quaternion.
    if (!context.emitter->isWorldEmitting() && node) {
        // Into the node's space; its scale is ignored.
        const Quaternion inverse = glm::conjugate(node->getWorldRotation());
        cameraPosition = rotateVector(cameraPosition - node->getWorldPosition(), inverse);
        axis = rotateVector(axis, inverse);
    }
    const Vector3 orthoZ = glm::normalize(axis);
    // The coordinate axis on which the view direction is smallest cannot be parallel to it, so
    // this basis exists for any nonzero direction. That is why it can serve as the fallback in
    // perspective too.
    const Quaternion ortho = facing(orthoZ, smallestAxis(axis));
    const bool orthographic = context.view->isOrthographic();
    const Vector3 up(0.0f, 1.0f, 0.0f);
    for (ParticleIterator it(*context.emitter); it.isValid(); ++it) {
        if (orthographic) {
            rotationOutput_->setValue(it, ortho);
            continue;
        }
        const Vector3 toParticle = positionInput_->getValue(it) - cameraPosition;
        const float length = glm::length(toParticle);
        // At the camera, or straight above or below it, there is no facing
        // direction with this reference: the orthographic basis stands in.
        if (!(length > 1e-6f) || glm::length(glm::cross(toParticle / length, up)) < 1e-6f) {
            rotationOutput_->setValue(it, ortho);
            continue;
        }
        rotationOutput_->setValue(it, facing(toParticle / length, up));
    }
}

void ModifierQuadBuilder::modifyMesh(const ModifyMeshContext& context)
{
    Mesh* mesh = context.meshInst ? context.meshInst->getMesh() : nullptr;
    DynamicMesh* dynamicMesh = mesh ? mesh->asDynamic() : nullptr;
    DEBUG_CHECK(dynamicMesh);
    const uint32_t capacity = context.emitter->getCapacity();
    if (dynamicMesh) {
        // Sized by the emitter's capacity rather than the live count, which varies between calls:
        // a capacity of 100 asks for 400 vertices and 600 indices.
        dynamicMesh->setVertexCapacity(4 * capacity);
        dynamicMesh->setVertexReservePercent(20);
        dynamicMesh->setIndexCapacity(6 * capacity);
        dynamicMesh->setIndexReservePercent(20);
    }
    const uint32_t count = context.emitter->getNumParticles();
    MeshVertexData& vd = *context.vertexData;
    MeshIndexData& id = *context.indexData;
    // Done before the early return, so that an emitter with no live particles leaves an empty mesh
    // and not the previous quads.
    vd.setNumVertices(4 * count);
    id.setNumIndices(6 * count);
    if (!positionInput_ || !rotationInput_ || !sizeInput_ || !indexRangeOutput_ || count == 0)
        return;
    Vector3* positions = vd.getPositions();
    uint32_t* indices = id.getIndices();
    uint32_t k = 0;
    for (ParticleIterator it(*context.emitter); it.isValid(); ++it, ++k) {
        const float half = sizeInput_->getValue(it) * 0.5f;
        const Vector3 p = positionInput_->getValue(it);
        const Quaternion q = rotationInput_->getValue(it);
        const Vector3 r = half * quaternionAxisX(q);
        const Vector3 u = half * quaternionAxisY(q);
        const uint32_t v = 4 * k;
        // k counts quads in iteration order and need not match the particle's own index. The third
        // quad (k = 2) owns vertices 8 to 11 and indices 12 to 17.
        indexRangeOutput_->setValue(it, IndexRange{6 * k, 6, v, 4});
        // Corners run bottom left, top left, top right, bottom right in the particle's own axes.
        // The texture mapper relies on this order.
        positions[v] = p - r - u;
        positions[v + 1] = p - r + u;
        positions[v + 2] = p + r + u;
        positions[v + 3] = p + r - u;
        uint32_t* i = indices + 6 * k;
        // Two triangles share the diagonal from v to v + 2, and both wind the same way.
        i[0] = v;
        i[1] = v + 1;
        i[2] = v + 2;
        i[3] = v;
        i[4] = v + 2;
        i[5] = v + 3;
    }
}

void ModifierTexChannelQuadMapper::modifyMesh(const ModifyMeshContext& context)
{
    if (!indexRangeInput_ || !layoutPosInput_ || texChannel_ < 0)
        return;
    MeshVertexData& vd = *context.vertexData;
    const uint32_t channel = uint32_t(texChannel_);
    // Channels are only ever added. One that already exists keeps its dimension count, which is
    // why the count is read back below and used as the stride.
    if (vd.getNumTexChannels() < channel + 1) {
        vd.setNumTexChannels(channel + 1);
        vd.setTexChannelDimensions(channel, 2);
    }
    const uint32_t dimensions = vd.getTexChannelDimensions(channel);
    float* coords = vd.getTexChannelCoords(channel);
    if (!coords || dimensions < 2)
        return;
    const float du = 1.0f / float(slicesX_);
    const float dv = 1.0f / float(slicesY_);
    for (ParticleIterator it(*context.emitter); it.isValid(); ++it) {
        const TextureLayoutPos pos = layoutPosInput_->getValue(it);
        const IndexRange indexRange = indexRangeInput_->getValue(it);
        DEBUG_CHECK(indexRange.numVertices_ == 4);
        if (indexRange.numVertices_ != 4 || !rangeFits(indexRange, vd))
            continue;
        // In a 4 by 2 grid, column 1 of row 0 covers u from 0.25 to 0.5 and v from 0 to 0.5. The
        // top edge has the smaller v.
        const float uL = float(pos.column_) * du, uR = uL + du;
        const float vT = float(pos.row_) * dv, vB = vT + dv;
        const float corners[4][2] = {{uL, vB}, {uL, vT}, {uR, vT}, {uR, vB}};
        for (uint32_t c = 0; c < 4; ++c) {
            float* uv = coords + size_t(indexRange.firstVertex_ + c) * dimensions;
            uv[0] = corners[c][0];
            uv[1] = corners[c][1];
        }
    }
}

void ModifierColorApplier::modifyMesh(const ModifyMeshContext& context)
{
    MeshVertexData& vd = *context.vertexData;
    // The colour format is added even when an input is missing, and before the colour array is
    // fetched.
    if (!(vd.getFormat() & MVF_Colors))
        vd.setFormat(vd.getFormat() | MVF_Colors, vd.getNumTexChannels());
    if (!indexRangeInput_ || !colorInput_ || !alphaInput_)
        return;
    uint32_t* colors = vd.getColors();
    if (!colors)
        return;
    const float componentAlpha =
        context.component ? context.component->getAlphaBase() * context.component->getAlphaAddition() : 1.0f;
    for (ParticleIterator it(*context.emitter); it.isValid(); ++it) {
        const IndexRange range = indexRangeInput_->getValue(it);
        const Vector3 c = colorInput_->getValue(it);
        const float a = unitClamp(alphaInput_->getValue(it));
        // Alpha takes the top byte, then c.x, c.y and c.z down to the lowest. The colour
        // components are truncated, so (1, 0.5, 0) gives 0xFF7F00 in the low 24 bits. Clamping
        // first keeps a component from spilling into its neighbour's byte.
        const uint32_t color = (alphaToByte(componentAlpha * a) << 24) |
                               (uint32_t(unitClamp(c.x) * 255.0f) << 16) |
                               (uint32_t(unitClamp(c.y) * 255.0f) << 8) | uint32_t(unitClamp(c.z) * 255.0f);
        if (!rangeFits(range, vd))
            continue;
        for (uint32_t v = 0; v < range.numVertices_; ++v)
            colors[range.firstVertex_ + v] = color;
    }
}

void ModifierRotateAboutLocalZ::modifyMesh(const ModifyMeshContext& context)
{
    if (!indexRangeInput_ || !positionInput_ || !rotationInput_ || !angleInput_)
        return;
    MeshVertexData& vd = *context.vertexData;
    Vector3* positions = vd.getPositions();
    if (!positions)
        return;
    for (ParticleIterator it(*context.emitter); it.isValid(); ++it) {
        const Vector3 p = positionInput_->getValue(it);
        const Quaternion q = rotationInput_->getValue(it);
        // The input angle is in degrees; the factor is pi / 180, so 90 becomes about 1.5708.
        const float theta = angleInput_->getValue(it) * 0.017453292f;
        const IndexRange range = indexRangeInput_->getValue(it);
        if (!rangeFits(range, vd))
            continue;
        const Vector3 z = quaternionAxisZ(q);
        const float c = std::cos(theta), s = std::sin(theta);
        for (uint32_t v = 0; v < range.numVertices_; ++v) {
            Vector3& vertex = positions[range.firstVertex_ + v];
            const Vector3 d = vertex - p;
            // Rodrigues' rotation about the unit axis z through p. With z = (0, 0, 1), an offset
            // of (1, 0, 0) turned by 90 degrees becomes (0, 1, 0). The vertex is overwritten in
            // place, so running the pass twice on the same mesh turns it twice.
            vertex = p + d * c + glm::cross(z, d) * s + z * glm::dot(z, d) * (1.0f - c);
        }
    }
}

}  // namespace ParticleMesh
