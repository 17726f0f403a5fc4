#pragma once
// A scene node that draws a text in a font as one dynamic mesh of glyph
// quads.  It keeps the text, its colour and alpha, an optional box (each side
// either given or taken from the laid-out text), alignment inside the box and
// a line-height multiplier, and lays the text out again only when something
// that shapes it changed: setters mark it dirty, the node's update rebuilds
// the mesh once before the frame is drawn.  The first baseline lies at the
// node's origin.
//
// The drawn alpha is the text's alpha times the alpha addition that
// animations write into the component each frame.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/font.h"
#include "engine/scene_node.h"
#include "intrusive_ptr/intrusive_ptr.h"

class Material;
class MaterialInst;
class Mesh;
class MeshComponent;
class MeshVertexData;

class SceneText : public SceneNode {
public:
    // A new, unattached text drawn with the material; the second form uses
    // "materials/quad_tex".
    static SceneText* create(Scene* scene, const Name<SceneNode>& name, Material* material);
    static SceneText* create(Scene* scene, const Name<SceneNode>& name);
    ~SceneText() override;

    // A copy with the same material instance, layout settings and colour, and
    // no font and no text.
    SceneNode* clone(Scene* scene) const override;

    // Binds the font's atlas into the material instance.
    void setFont(Font* font);
    Font* getFont() const { return font_.get(); }
    // A new instance of the material, with the atlas bound; not dirty.
    void setMaterial(Material* material);
    MaterialInst* getMaterialInst() const { return materialInst_.get(); }

    // The forms without a colour keep the current one; the UTF-8 forms keep
    // the UTF-8 text as well.
    void setText(const std::wstring& text, uint32_t color);
    void setText(const std::wstring& text);
    void setText(const std::string& utf8Text, uint32_t color);
    void setText(const std::string& utf8Text);
    void setText(const char* utf8Text) { setText(std::string(utf8Text ? utf8Text : "")); }
    const std::wstring& getText() const { return text_; }
    const std::optional<std::string>& getUtf8Text() const { return utf8Text_; }
    uint32_t getColor() const { return color_; }
    void setIntervalMul(float intervalMul);

    void setAlpha(float alpha);
    // Alpha base times alpha addition of the component.
    float getAlpha() const;
    void setVisible(bool visible);
    bool isVisible() const;

    // An explicit size ends taking it from the text; reset takes it again.
    void setWidth(float width);
    void setHeight(float height);
    void resetWidth();
    void resetHeight();
    float getWidth() const { return width_; }
    float getHeight() const { return height_; }

    void setAlign(TextAlignHor horAlign, TextAlignVert vertAlign);
    void setHorAlign(TextAlignHor horAlign);
    void setVertAlign(TextAlignVert vertAlign);
    void setTextScale(float scale);
    void setPivot(float x, float y);
    void markDirty() { dirty_ = true; }
    bool isDirty() const { return dirty_; }
    float getLastCharAdvance() const;

    MeshComponent* getMeshComponent() const { return component_; }
    Mesh* getMesh() const { return mesh_.get(); }

protected:
    SceneText(Scene* scene, const Name<SceneNode>& name, Material* material);
    SceneText(Scene* scene, const SceneText& source);

    // Animation and transform, then the mesh when dirty.
    void update(double dt) override;
    // Called with the locked vertices after every rebuild, before the text
    // scale is applied.
    virtual void updateMeshEx(MeshVertexData& vertices) {}

private:
    void setTextImpl(const std::wstring& text, uint32_t color, float intervalMul);
    void updateSize();

    IntrusivePtr<Font> font_;
    IntrusivePtr<MaterialInst> materialInst_;
    IntrusivePtr<Mesh> mesh_;
    MeshComponent* component_ = nullptr;
    std::optional<std::string> utf8Text_;
    std::wstring text_;
    uint32_t color_ = 0xFFFF0000u;
    float alpha_ = 1.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float textScale_ = 1.0f;
    bool autoWidth_ = true;
    bool autoHeight_ = true;
    float intervalMul_ = 1.0f;
    float pivotX_ = 0.0f;
    float pivotY_ = 0.0f;
    bool dirty_ = true;
    TextAlignHor horAlign_ = TAH_Left;
    TextAlignVert vertAlign_ = TAV_Top;
    // The alpha the mesh was last built with.
    float drawnAlpha_ = -1.0f;
    // The font's revision the mesh was last built with.
    uint32_t fontRevision_ = 0;
};
