/*
 * Draws a sprite as a four-vertex quad whose shape is kept in member values and written to a
 * dynamic mesh on demand. The constructor wires mesh, material instance and mesh component
 * together and writes the index list; after that only vertices change. Setters for shape and alpha
 * store a value and raise dirty_. The node's update() then takes the size from the texture's
 * current frame where an axis follows it, compares the component's alpha with the one last
 * written, and lets updateMeshVertices() rebuild the quad and clear the flag. hitTest() reads the
 * same size and pivot, so it answers for the size of the last update.
 */
#include "engine/scene_object2d.h"

#include "engine/color_utils.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_component.h"
#include "engine/render_system.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/texture_mask.h"
#include "logger/logger.h"
#include "math/math.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "profiler/profiler.h"

// onCreated() is called here and not in the constructor, so it runs on a fully constructed sprite.
SceneObject2d* SceneObject2d::create(Scene* scene, const Name<SceneNode>& name)
{
    auto* sprite = new SceneObject2d(scene, name);
    sprite->onCreated();
    return sprite;
}

// Material and mesh may both end up null when their managers do not exist; the component is still
// created around the null pointers. initMesh() comes last because the first vertex write reads the
// alpha from meshComponent_.
SceneObject2d::SceneObject2d(Scene* scene, const Name<SceneNode>& name) : SceneNode(scene, name)
{
    MaterialMan* materials = MaterialMan::instance();
    Material* material = materials ? materials->loadResource("materials/quad_tex") : nullptr;
    if (material)
        materialInst_ = IntrusivePtr<MaterialInst>(material->createInst());
    if (RenderSystem* renderSystem = RenderSystem::instance())
        mesh_ = IntrusivePtr<Mesh>(renderSystem->createDynamicMesh(MPT_TriangleList));
    meshComponent_ = new MeshComponent(new MeshInst(mesh_.get(), materialInst_.get()));
    attachComponent(meshComponent_);
    initMesh();
}

// dirty_ starts as true whatever the source's state, so the copy's first update writes its
// vertices. The index list is not written again, since the shared mesh already carries it.
SceneObject2d::SceneObject2d(Scene* scene, const SceneObject2d& source)
    : SceneNode(scene, source),
      autoWidth_(source.autoWidth_),
      autoHeight_(source.autoHeight_),
      width_(source.width_),
      height_(source.height_),
      mesh_(source.mesh_),
      materialInst_(source.materialInst_),
      textureInst_(source.textureInst_),
      meshAlpha_(source.meshAlpha_),
      visible_(source.visible_),
      hitTestEnabled_(source.hitTestEnabled_),
      dirty_(true),
      pivot_(source.pivot_),
      texRect_(source.texRect_),
      texelOffsetEnabled_(source.texelOffsetEnabled_)
{
    // The source's meshComponent_ belongs to the source node, so the pointer is looked up among
    // this node's own components. The first component with a renderable is taken.
    for (size_t i = 0; i < getNumComponents(); ++i) {
        if (getComponent(i)->getRenderable()) {
            meshComponent_ = static_cast<MeshComponent*>(getComponent(i)->getMeshComponent());
            break;
        }
    }
}

// Releases the three references before the SceneNode destructor runs. meshComponent_ is a plain
// pointer and is not deleted here.
SceneObject2d::~SceneObject2d()
{
    textureInst_.reset();
    materialInst_.reset();
    mesh_.reset();
}

SceneNode* SceneObject2d::clone(Scene* scene) const
{
    return new SceneObject2d(scene, *this);
}

// Texture and material

void SceneObject2d::setTexture(TextureInst* textureInst)
{
    // A texture without frames is reported and stored all the same.
    if (!(textureInst && textureInst->getTexture() && textureInst->getTexture()->getNumFrames() > 0))
        reportDebugCheck("textureInst.getTexture().getNumFrames() > 0", __FILE__, __LINE__,
                         __PRETTY_FUNCTION__);
    // The instance is kept in two places: update() and hitTest() read textureInst_, while drawing
    // uses the one set on the material instance. dirty_ is not raised, because update() detects a
    // changed size by itself.
    textureInst_ = IntrusivePtr<TextureInst>(textureInst);
    DEBUG_CHECK(materialInst_);
    if (materialInst_)
        materialInst_->setTexture(kTextureDiffuse, textureInst);
}

TextureInst* SceneObject2d::getTexture()
{
    DEBUG_CHECK(textureInst_);
    return textureInst_.get();
}

const TextureInst* SceneObject2d::getTexture() const
{
    DEBUG_CHECK(textureInst_);
    return textureInst_.get();
}

void SceneObject2d::clearTexture()
{
    // The material instance keeps its binding. What hides the sprite is the next update(), which
    // finds no texture and shrinks the quad to 0 x 0.
    textureInst_.reset();
}

MaterialInst* SceneObject2d::getMaterial()
{
    DEBUG_CHECK(materialInst_);
    return materialInst_.get();
}

const MaterialInst* SceneObject2d::getMaterial() const
{
    DEBUG_CHECK(materialInst_);
    return materialInst_.get();
}

void SceneObject2d::setMaterial(Material* material)
{
    DEBUG_CHECK(materialInst_);
    if (materialInst_)
        materialInst_->setMaterial(material);
}

// Shape

bool SceneObject2d::setWidth(float width)
{
    // Cleared before the comparison, so passing the current width still pins it against later
    // frame changes. The result only tells whether the number changed.
    autoWidth_ = false;
    if (width == width_)
        return false;
    width_ = width;
    dirty_ = true;
    return true;
}

bool SceneObject2d::setHeight(float height)
{
    autoHeight_ = false;
    if (height == height_)
        return false;
    height_ = height;
    dirty_ = true;
    return true;
}

bool SceneObject2d::resetSize()
{
    // Only the flags change here; the next update() reads the frame's size. The result is true
    // even if both axes were following already.
    autoWidth_ = true;
    autoHeight_ = true;
    return true;
}

void SceneObject2d::setTexRect(float uStart, float vStart, float uEnd, float vEnd)
{
    // Packed as x = uStart, y = vStart, z = uEnd, w = vEnd, the order in which
    // updateMeshVertices() reads it.
    const Vector4 rect(uStart, vStart, uEnd, vEnd);
    if (rect == texRect_)
        return;
    texRect_ = rect;
    dirty_ = true;
}

bool SceneObject2d::setPivot(const Vector2& pivot)
{
    if (pivot == pivot_)
        return false;
    pivot_ = pivot;
    dirty_ = true;
    return true;
}

void SceneObject2d::setFlipX(bool flip)
{
    if (flip != flipX_) {
        flipX_ = flip;
        dirty_ = true;
    }
}

void SceneObject2d::setFlipY(bool flip)
{
    if (flip != flipY_) {
        flipY_ = flip;
        dirty_ = true;
    }
}

void SceneObject2d::setTexelOffsetEnabled(bool enabled)
{
    if (enabled != texelOffsetEnabled_) {
        texelOffsetEnabled_ = enabled;
        dirty_ = true;
    }
}

// Alpha

float SceneObject2d::getAlphaBase() const
{
    DEBUG_CHECK(meshComponent_);
    return meshComponent_ ? meshComponent_->getAlphaBase() : 1.0f;
}

float SceneObject2d::getAlphaAddition() const
{
    DEBUG_CHECK(meshComponent_);
    return meshComponent_ ? meshComponent_->getAlphaAddition() : 1.0f;
}

bool SceneObject2d::setAlphaBase(float alpha)
{
    DEBUG_CHECK(alpha >= 0.f && alpha <= 1.f);
    DEBUG_CHECK(meshComponent_);
    if (!meshComponent_)
        return false;
    meshComponent_->setAlphaBase(alpha);
    // Compared with the alpha written into the vertices, not with the old factor. With an addition
    // of 0, moving the base from 1 to 0.5 leaves the drawn alpha at 0, so nothing is rebuilt and
    // the result is false.
    if (meshComponent_->getAlpha() == meshAlpha_)
        return false;
    dirty_ = true;
    return true;
}

bool SceneObject2d::setAlphaAddition(float alphaAddition)
{
    DEBUG_CHECK(alphaAddition >= 0.f && alphaAddition <= 1.f);
    DEBUG_CHECK(meshComponent_);
    if (!meshComponent_)
        return false;
    meshComponent_->setAlphaAddition(alphaAddition);
    if (meshComponent_->getAlpha() == meshAlpha_)
        return false;
    dirty_ = true;
    return true;
}

// Visibility

void SceneObject2d::setVisible(bool visible)
{
    visible_ = visible;
    for (size_t i = 0; i < getNumComponents(); ++i) {
        SceneNodeComponent* component = getComponent(i);
        RenderableComponent* renderable = component->getRenderable();
        if (!renderable)
            continue;
        if (auto* particles = dynamic_cast<ParticleMesh::Component*>(renderable)) {
            // Particles already out live on; only the emission stops.
            ParticleEmitter* emitter = particles->getEmitter();
            if (ParticleGenerator* generator = emitter ? emitter->getGenerator() : nullptr)
                generator->setEnabled(visible);
        } else {
            renderable->setVisible(visible);
        }
    }
    // Showing enables every direct child, including one that was disabled before the sprite was
    // hidden.
    for (SceneNode& child : getChildren())
        child.setEnabled(visible);
    ParticleMesh::setGeneratorsEnabled(this, visible);
}

// Hit test

bool SceneObject2d::hitTest(float x, float y) const
{
    if (!textureInst_ || !isEnabled() || !hitTestEnabled_)
        return false;
    if (!textureInst_->getTexture() || textureInst_->getTexture()->getNumFrames() == 0)
        return false;
    // The point becomes a line along world z, given by its points at z = 0 and z = 1, and is
    // brought into the node's space; for a unit quaternion the conjugate is the inverse rotation.
    const Quaternion inverse = glm::conjugate(getWorldRotation());
    const Vector3 a = rotateVector(Vector3(x, y, 0.0f) - getWorldPosition(), inverse);
    const Vector3 b = rotateVector(Vector3(x, y, 1.0f) - getWorldPosition(), inverse);
    // Equal z means the line runs parallel to the sprite's plane: the quad is seen edge-on, and
    // the division below would be by zero.
    if (a.z == b.z)
        return false;
    // Finds where the line crosses local z = 0. For an unrotated node at z = 5, a.z is -5 and b.z
    // is -4, so s = -5 / -1 = 5 and p.z = -5 + 5 = 0.
    const float s = a.z / (a.z - b.z);
    const Vector3 p = a + (b - a) * s;
    // Undoes the pivot shift, so px and py count from the quad's corner: with a pivot of 32 on a
    // 64 wide quad, a hit on the node's origin gives px = 32.
    const float px = p.x + pivot_.x;
    const float py = p.y + pivot_.y;
    // A zero width or height cannot pass this test, which also keeps the divisions below from
    // dividing by zero.
    if (!(px > 0.0f && px < width_ && py > 0.0f && py < height_))
        return false;
    const std::string& maskName = textureInst_->getCurrentFrame().getName().getGroupName();
    const TextureMask* mask = TextureMaskMan::instance()->getMask(maskName);
    // The mask takes fractions of the quad, with the vertical one reversed: at height 64, py = 16
    // is passed as 48 / 64 = 0.75.
    return mask->hitTest(px / width_, (height_ - py) / height_);
}

// Update and quad

void SceneObject2d::update(double dt)
{
    SceneNode::update(dt);
    // A texture without frames has nothing to show: sized as no texture
    // (its frames cannot be asked for).
    const bool showable = textureInst_ && textureInst_->getTexture() &&
                          textureInst_->getTexture()->getNumFrames() > 0;
    // Explicit sizes are zeroed as well, while the auto flags stay as they are.
    if (!showable) {
        if (width_ != 0.0f || height_ != 0.0f)
            dirty_ = true;
        width_ = 0.0f;
        height_ = 0.0f;
    } else if (autoWidth_ || autoHeight_) {
        // Read on every update, since an animated texture may have moved on to a frame of another
        // size. A frame that is not plain leaves the size unchanged.
        TextureFramePlain* framePlain = textureInst_->getCurrentFrame().asPlain();
        DEBUG_CHECK(framePlain);
        if (framePlain) {
            if (autoWidth_) {
                const float width = static_cast<float>(static_cast<uint32_t>(framePlain->getWidth()));
                if (width != width_) {
                    width_ = width;
                    dirty_ = true;
                }
            }
            if (autoHeight_) {
                const float height = static_cast<float>(static_cast<uint32_t>(framePlain->getHeight()));
                if (height != height_) {
                    height_ = height;
                    dirty_ = true;
                }
            }
        }
    }
    // Catches alpha written straight to the component, bypassing this class's setters.
    if (meshComponent_ && meshComponent_->getAlpha() != meshAlpha_)
        dirty_ = true;
    updateMeshVertices();
}

void SceneObject2d::initMesh()
{
    DEBUG_CHECK(mesh_);
    if (!mesh_)
        return;
    MeshIndexData* id = mesh_->lockIndices(MLM_Write);
    DEBUG_CHECK(id);
    if (id) {
        // Two triangles with the same winding that share the edge between corners 1 and 2. The
        // numbers refer to the corner order in updateMeshVertices(), so both must change together.
        static const uint32_t indices[6] = {0, 2, 1, 2, 3, 1};
        id->setIndices(indices, 6, sizeof(uint32_t));
        mesh_->unlockIndices();
    }
    updateMeshVertices();
}

void SceneObject2d::updateMeshVertices()
{
    if (!dirty_)
        return;
    static const Name<Profile> function("SceneObject2d::updateMeshVertices");
    ProfilerScope scope(Profiler::getCounter(
        function, Name<Profile>(getScene()->getName() + "." + getName().getGroupName())));

    // Cleared ahead of the mesh checks, so a missing mesh or a failed lock is not retried on each
    // update, only after the next change.
    dirty_ = false;
    meshAlpha_ = meshComponent_ ? meshComponent_->getAlphaAddition() * meshComponent_->getAlphaBase()
                                : 1.0f;
    DEBUG_CHECK(mesh_);
    if (!mesh_)
        return;
    MeshVertexData* vd = mesh_->lockVertices(MLM_Write);
    DEBUG_CHECK(vd);
    if (!vd)
        return;
    vd->setFormat(MVF_Colors, 1);
    vd->setNumVertices(4);
    vd->setTexChannelDimensions(0, 2);

    Vector3 offset(pivot_.x, pivot_.y, 0.0f);
    Vector2 texel(0.0f, 0.0f);
    if (texelOffsetEnabled_)
        if (RenderSystem* renderSystem = RenderSystem::instance())
            texel = renderSystem->getTexelOffset();
    // Corner order is origin, height, width, then both; the index list and the texture coordinates
    // below rely on it.
    Vector3 corners[4] = {
        {0.0f, 0.0f, 0.0f}, {0.0f, height_, 0.0f}, {width_, 0.0f, 0.0f}, {width_, height_, 0.0f}};
    // Corners and pivot are negated together, which mirrors the quad about the node's origin. At
    // width 64 and pivot 16, x runs from -16 to 48, and flipped from -48 to 16. The texel offset
    // is subtracted afterwards and is not mirrored.
    if (flipX_)
        offset.x = -offset.x;
    if (flipY_)
        offset.y = -offset.y;
    Vector3* positions = vd->getPositions();
    for (int i = 0; i < 4; ++i) {
        Vector3 c = corners[i];
        if (flipX_)
            c.x = -c.x;
        if (flipY_)
            c.y = -c.y;
        positions[i] = c - offset - Vector3(texel.x, texel.y, 0.0f);
    }

    DEBUG_CHECK(vd->getNumTexChannels() > 0);
    DEBUG_CHECK(vd->getTexChannelDimensions(0) == 2);
    float* uv = vd->getTexChannelCoords(0);
    // One u, v pair per corner in the same order, so y = 0 gets vStart and y = height_ gets vEnd.
    const float coords[8] = {texRect_.x, texRect_.y, texRect_.x, texRect_.w,
                             texRect_.z, texRect_.y, texRect_.z, texRect_.w};
    for (int i = 0; i < 8; ++i)
        uv[i] = coords[i];

    const uint32_t colour = alphaToColor(meshAlpha_);
    uint32_t* colours = vd->getColors();
    for (int i = 0; i < 4; ++i)
        colours[i] = colour;
    mesh_->unlockVertices();
}
