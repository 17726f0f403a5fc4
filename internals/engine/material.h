#pragma once
// Materials say how a renderable is drawn: its render group, its passes and
// the device state of each pass.  A MaterialInst is one renderable's use of a
// material, with that renderable's parameters keyed by the CRC-32 of their
// names (crc32OfString).

#include <cstdint>
#include <map>
#include <string>

#include "engine/resource_man.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"
#include "name/name.h"

class Material;
class MaterialInst;

// The parameter key of the texture that sprites and texts draw.
inline const uint32_t kTextureDiffuse = crc32OfString("textureDiffuse");

class TextureInst;
class View;
class RenderableComponent;

// What the render queue hands a material for each subset it draws.  Built on
// the stack; the material keeps no pointer to it.
struct RenderContext {
    View* view = nullptr;
    RenderableComponent* renderable = nullptr;
    int32_t subset = 0;
    const MaterialInst* params = nullptr;
    const Matrix44* world = nullptr;
    uint32_t reserved[2] = {0, 0};
};

class Material : public virtual IntrusivePtrBase {
public:
    explicit Material(const Name<Material>& name) : name_(name) {}
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Copies the other material's content into this one (reload).
    virtual Material& assign(const Material& material);
    // Render-queue group, 0 to 3.
    virtual uint32_t getRenderGroup() const = 0;
    virtual uint32_t getNumPasses() const = 0;
    // Once before the renderables of this material that follow.
    virtual void beginRender(View* view) {}
    // Once per renderable subset, before its passes.
    virtual void individualProcess(const RenderContext& context) {}
    virtual void renderPass(uint32_t pass, const RenderContext& context) {}
    // Once after them.
    virtual void endRender(View* view) {}

    // A new instance without parameters, for the caller to hold by intrusive pointer.
    MaterialInst* createInst();

    const Name<Material>& getName() const { return name_; }

private:
    Name<Material> name_;
};

class MaterialInst : public virtual IntrusivePtrBase {
public:
    using TextureMap = std::map<uint32_t, IntrusivePtr<TextureInst>>;
    using Vector3Map = std::map<uint32_t, Vector3>;
    using Vector2Map = std::map<uint32_t, Vector2>;
    using FloatMap = std::map<uint32_t, float>;

    explicit MaterialInst(Material* material);
    MaterialInst(const MaterialInst& other);
    MaterialInst& operator=(const MaterialInst&) = delete;
    ~MaterialInst() override;

    MaterialInst* clone() const;

    Material* getMaterial() const { return material_.get(); }
    // The parameters stay.
    void setMaterial(Material* material);

    // Storing null keeps the key with no texture.
    void setTexture(uint32_t key, TextureInst* texture);
    // Null for a missing key and for a stored null.
    TextureInst* getTexture(uint32_t key) const;

    void setVector3(uint32_t key, const Vector3& value) { vector3s_[key] = value; }
    void setVector2(uint32_t key, const Vector2& value) { vector2s_[key] = value; }
    void setFloat(uint32_t key, float value) { floats_[key] = value; }
    // Null when the key is missing.
    const Vector3* getVector3(uint32_t key) const;
    const Vector2* getVector2(uint32_t key) const;
    const float* getFloat(uint32_t key) const;

    const TextureMap& getTextures() const { return textures_; }

    void beginRender(View* view);
    void individualProcess(const RenderContext& context);
    void endRender(View* view);

private:
    TextureMap textures_;
    Vector3Map vector3s_;
    Vector2Map vector2s_;
    FloatMap floats_;
    IntrusivePtr<Material> material_;
};

// The material resources.  Its loader ("mat") and default resource
// ("engine/materials/default") are set up by the render system.  A material
// that fails to load is reported once: texts and sprites made every frame
// ask for it again, and get the default quietly until its file changes.
class MaterialMan : public ResourceMan<Material, MaterialMan> {
public:
    MaterialMan() { rememberFailedLoads(true); }
    // The manager, or null while there is none (no debug check).
    static MaterialMan* existing() { return resourceMan_; }
};
