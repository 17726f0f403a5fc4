#pragma once
// The engine's sprite: a scene node that draws one textured quad through its
// mesh component.  The quad spans (0, 0) to its size in node units, shifted
// by minus the pivot and by minus the render system's texel offset; it can
// take its size from the texture's current frame, show a part of the
// texture, be mirrored, and fade through two alpha factors carried in the
// vertex colours.  Anything that shapes the quad marks it dirty, and the
// node's update rebuilds it once, before the frame is drawn.
//
// Main thread only.

#include <cstdint>

#include "engine/scene_node.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"

class Material;
class MaterialInst;
class Mesh;
class MeshComponent;
class TextureInst;

class SceneObject2d : public SceneNode {
public:
    // A new, unattached sprite.
    static SceneObject2d* create(Scene* scene, const Name<SceneNode>& name);
    ~SceneObject2d() override;

    // A copy sharing the mesh, the material instance and the texture.
    SceneNode* clone(Scene* scene) const override;

    // Texture; the size follows it at the next update.
    void setTexture(TextureInst* textureInst);
    TextureInst* getTexture();
    const TextureInst* getTexture() const;
    bool hasTexture() const { return textureInst_ != nullptr; }
    void clearTexture();

    MaterialInst* getMaterial();
    const MaterialInst* getMaterial() const;
    bool hasMaterial() const { return materialInst_ != nullptr; }
    // The instance keeps its parameters (the texture stays bound).
    void setMaterial(Material* material);

    // Size: explicit values end size-following for that axis.
    bool setWidth(float width);
    bool setHeight(float height);
    void resetWidth() { autoWidth_ = true; }
    void resetHeight() { autoHeight_ = true; }
    bool resetSize();
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    bool isAutoWidth() const { return autoWidth_; }
    bool isAutoHeight() const { return autoHeight_; }

    void setTexRect(float uStart, float vStart, float uEnd, float vEnd);
    bool setPivot(const Vector2& pivot);
    const Vector2& getPivot() const { return pivot_; }
    void setFlipX(bool flip);
    void setFlipY(bool flip);
    void setTexelOffsetEnabled(bool enabled);
    void setHitTestEnabled(bool enabled) { hitTestEnabled_ = enabled; }
    bool isHitTestEnabled() const { return hitTestEnabled_; }

    // Alpha: the drawn alpha is base times addition.  The setters report
    // whether the drawn alpha changed.
    float getAlphaBase() const;
    float getAlphaAddition() const;
    bool setAlphaBase(float alpha);
    bool setAlphaAddition(float alphaAddition);

    // Hides or shows the quad, switches the particle generators of the node
    // and its subtree, and disables or enables the children.
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Whether the world point (x, y) lies strictly inside the unmirrored quad
    // over an opaque texel of the texture's hit mask.
    bool hitTest(float x, float y) const;

    MeshComponent* getMeshComponent() const { return meshComponent_; }
    Mesh* getMesh() const { return mesh_.get(); }
    bool isDirty() const { return dirty_; }

protected:
    SceneObject2d(Scene* scene, const Name<SceneNode>& name);
    SceneObject2d(Scene* scene, const SceneObject2d& source);

    // World transform, size from the texture, alpha, then the quad when dirty.
    void update(double dt) override;

private:
    void initMesh();
    void updateMeshVertices();

    bool autoWidth_ = true;
    bool autoHeight_ = true;
    float width_ = 0.0f;
    float height_ = 0.0f;
    IntrusivePtr<Mesh> mesh_;
    IntrusivePtr<MaterialInst> materialInst_;
    IntrusivePtr<TextureInst> textureInst_;
    MeshComponent* meshComponent_ = nullptr;
    float meshAlpha_ = 1.0f;
    bool visible_ = true;
    bool hitTestEnabled_ = true;
    bool dirty_ = true;
    Vector2 pivot_{0.0f, 0.0f};
    Vector4 texRect_{0.0f, 0.0f, 1.0f, 1.0f};
    bool flipX_ = false;
    bool flipY_ = false;
    bool texelOffsetEnabled_ = true;
};
