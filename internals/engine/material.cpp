/*
 * Implements the base material and the per-renderable instance that pairs a material with
 * parameter maps. An instance passes the begin, per-subset and end calls of drawing on to its
 * material and does nothing when it has none. The getters search the maps without adding keys, so
 * asking for an unknown parameter leaves the instance unchanged.
 */
#include "engine/material.h"

#include <exception>
#include <typeinfo>

#include "engine/texture.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

// ---------------------------------------------------------------------------
// Material

Material& Material::assign(const Material& material)
{
    name_ = material.name_;
    return *this;
}

MaterialInst* Material::createInst()
{
    return new MaterialInst(this);
}

// ---------------------------------------------------------------------------
// MaterialInst

MaterialInst::MaterialInst(Material* material) : material_(material) {}

// The base is default-constructed, not copied, so the copy does not take over the source's
// reference count. Textures and material are shared by pointer, while the numeric parameters
// become separate values.
MaterialInst::MaterialInst(const MaterialInst& other)
    : IntrusivePtrBase(),
      textures_(other.textures_),
      vector3s_(other.vector3s_),
      vector2s_(other.vector2s_),
      floats_(other.floats_),
      material_(other.material_)
{
}

MaterialInst::~MaterialInst()
{
    material_.reset();
    textures_.clear();
}

MaterialInst* MaterialInst::clone() const
{
    return new MaterialInst(*this);
}

void MaterialInst::setMaterial(Material* material)
{
    material_ = material;
}

void MaterialInst::setTexture(uint32_t key, TextureInst* texture)
{
    // The new instance gains its reference before the old one loses its own,
    // so storing the same instance again never destroys it.
    textures_[key] = texture;
}

TextureInst* MaterialInst::getTexture(uint32_t key) const
{
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

// The pointer leads into the map's own entry: it stays valid while other keys are added and shows
// a later setVector3 on the same key.
const Vector3* MaterialInst::getVector3(uint32_t key) const
{
    auto it = vector3s_.find(key);
    return it == vector3s_.end() ? nullptr : &it->second;
}

const Vector2* MaterialInst::getVector2(uint32_t key) const
{
    auto it = vector2s_.find(key);
    return it == vector2s_.end() ? nullptr : &it->second;
}

const float* MaterialInst::getFloat(uint32_t key) const
{
    auto it = floats_.find(key);
    return it == floats_.end() ? nullptr : &it->second;
}

void MaterialInst::beginRender(View* view)
{
    if (material_)
        material_->beginRender(view);
}

void MaterialInst::individualProcess(const RenderContext& context)
{
    if (material_)
        material_->individualProcess(context);
}

void MaterialInst::endRender(View* view)
{
    if (material_)
        material_->endRender(view);
}

