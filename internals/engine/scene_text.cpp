/*
 * Lays out a string with a font and draws it as one mesh. Setters record text, box, alignment and
 * scale and raise dirty_; update() rebuilds the mesh when that flag is set, when the drawn alpha
 * differs from the one in the vertices, or when the font's revision has moved on. The font writes
 * the glyphs in unscaled units, so box limits are divided by the text scale beforehand and
 * positions multiplied by it afterwards. An axis in auto mode takes its size from measuring the
 * text, and a fixed one limits the layout.
 */
#include "engine/scene_text.h"

#include "engine/color_utils.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_component.h"
#include "engine/render_system.h"
#include "engine/texture.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

SceneText* SceneText::create(Scene* scene, const Name<SceneNode>& name, Material* material)
{
    auto* text = new SceneText(scene, name, material);
    text->onCreated();
    return text;
}

SceneText* SceneText::create(Scene* scene, const Name<SceneNode>& name)
{
    // Without a material manager the text is still created, just with no material instance.
    MaterialMan* materials = MaterialMan::instance();
    return create(scene, name, materials ? materials->loadResource("materials/quad_tex") : nullptr);
}

SceneText::SceneText(Scene* scene, const Name<SceneNode>& name, Material* material) : SceneNode(scene, name)
{
    if (material)
        materialInst_ = IntrusivePtr<MaterialInst>(material->createInst());
    if (RenderSystem* renderSystem = RenderSystem::instance())
        mesh_ = IntrusivePtr<Mesh>(renderSystem->createDynamicMesh(MPT_TriangleList));
    // A component is made even without a mesh, so alpha and visibility still have somewhere to
    // live.
    component_ = new MeshComponent(mesh_ ? mesh_->createInst(materialInst_.get())
                                         : new MeshInst(nullptr, materialInst_.get()));
    attachComponent(component_);
}

SceneText::SceneText(Scene* scene, const SceneText& source)
    : SceneNode(scene, source),
      materialInst_(source.materialInst_),
      color_(source.color_),
      alpha_(source.alpha_),
      width_(source.width_),
      height_(source.height_),
      textScale_(source.textScale_),
      autoWidth_(source.autoWidth_),
      autoHeight_(source.autoHeight_),
      intervalMul_(source.intervalMul_),
      pivotX_(source.pivotX_),
      pivotY_(source.pivotY_),
      dirty_(true),
      horAlign_(source.horAlign_),
      vertAlign_(source.vertAlign_)
{
    // The copied components include the source's mesh component over the
    // source's mesh: the copy draws a mesh of its own instead.
    for (size_t i = 0; i < getNumComponents(); ++i) {
        if (getComponent(i)->getMeshComponent()) {
            // Detaching returns the component to the caller, who has to delete it. The loop must
            // end here, as the list it walks has just changed.
            delete detachComponent(getComponent(i));
            break;
        }
    }
    if (RenderSystem* renderSystem = RenderSystem::instance())
        mesh_ = IntrusivePtr<Mesh>(renderSystem->createDynamicMesh(MPT_TriangleList));
    component_ = new MeshComponent(mesh_ ? mesh_->createInst(materialInst_.get())
                                         : new MeshInst(nullptr, materialInst_.get()));
    attachComponent(component_);
    // The new component knows nothing of the source's alpha, so it is handed over here.
    component_->setAlphaBase(alpha_);
}

SceneText::~SceneText() = default;

SceneNode* SceneText::clone(Scene* scene) const
{
    return new SceneText(scene, *this);
}

// Font and material

void SceneText::setFont(Font* font)
{
    // Setting the same font again is free: no new atlas instance and no new layout.
    if (font == font_.get())
        return;
    font_ = IntrusivePtr<Font>(font);
    DEBUG_CHECK(materialInst_);
    if (materialInst_ && font_ && font_->getAtlasTexture()) {
        IntrusivePtr<TextureInst> atlas(font_->getAtlasTexture()->createInst());
        materialInst_->setTexture(kTextureDiffuse, atlas.get());
    }
    dirty_ = true;
}

void SceneText::setMaterial(Material* material)
{
    if (materialInst_ && materialInst_->getMaterial() == material)
        return;
    // Null is ignored and the current material stays.
    if (!material)
        return;
    materialInst_ = IntrusivePtr<MaterialInst>(material->createInst());
    // The fresh material instance has no atlas yet, so the font's texture is bound again.
    if (font_ && font_->getAtlasTexture()) {
        IntrusivePtr<TextureInst> atlas(font_->getAtlasTexture()->createInst());
        materialInst_->setTexture(kTextureDiffuse, atlas.get());
    }
    // The old mesh instance still refers to the previous material instance. dirty_ is not raised,
    // because the vertices do not depend on the material.
    if (component_)
        component_->setMeshInst(new MeshInst(mesh_.get(), materialInst_.get()));
}

// Text

void SceneText::setText(const std::wstring& text, uint32_t color)
{
    // Wide text has no UTF-8 source, so the one kept from an earlier call is dropped.
    utf8Text_.reset();
    setTextImpl(text, color, intervalMul_);
}

void SceneText::setText(const std::wstring& text)
{
    setText(text, color_);
}

void SceneText::setText(const std::string& utf8Text, uint32_t color)
{
    utf8Text_ = utf8Text;
    setTextImpl(PhysFsExt::utf8ToUcs2(utf8Text.c_str()), color, intervalMul_);
}

void SceneText::setText(const std::string& utf8Text)
{
    setText(utf8Text, color_);
}

void SceneText::setIntervalMul(float intervalMul)
{
    // text_ and color_ are passed back in unchanged, so only a different interval marks the layout
    // dirty.
    setTextImpl(text_, color_, intervalMul);
}

void SceneText::setTextImpl(const std::wstring& text, uint32_t color, float intervalMul)
{
    if (text != text_ || color != color_ || intervalMul != intervalMul_) {
        text_ = text;
        color_ = color;
        intervalMul_ = intervalMul;
        dirty_ = true;
    }
    // Measured at once, so an automatic size is up to date right after the text is set; the mesh
    // itself waits for update(). The flag may also have been raised by an earlier setter.
    if (dirty_)
        updateSize();
}

float SceneText::getLastCharAdvance() const
{
    // back() is undefined on an empty string, hence the early return.
    if (!font_ || text_.empty())
        return 0.0f;
    return font_->getCharAdvance(text_.back());
}

// Alpha and visibility

void SceneText::setAlpha(float alpha)
{
    if (alpha != alpha_)
        dirty_ = true;
    alpha_ = alpha;
    DEBUG_CHECK(component_);
    if (component_)
        component_->setAlphaBase(alpha);
}

float SceneText::getAlpha() const
{
    DEBUG_CHECK(component_);
    return component_ ? component_->getAlphaAddition() * component_->getAlphaBase() : alpha_;
}

void SceneText::setVisible(bool visible)
{
    DEBUG_CHECK(component_);
    if (component_)
        component_->setVisible(visible);
}

bool SceneText::isVisible() const
{
    DEBUG_CHECK(component_);
    return component_ && component_->isVisible();
}

// Box and layout

void SceneText::setWidth(float width)
{
    // Leaving auto mode counts as a change even at the same number, because a fixed width becomes
    // a limit for the layout.
    if (width != width_ || autoWidth_)
        dirty_ = true;
    width_ = width;
    autoWidth_ = false;
}

void SceneText::setHeight(float height)
{
    if (height != height_ || autoHeight_)
        dirty_ = true;
    height_ = height;
    autoHeight_ = false;
}

void SceneText::resetWidth()
{
    if (!autoWidth_)
        dirty_ = true;
    autoWidth_ = true;
}

void SceneText::resetHeight()
{
    if (!autoHeight_)
        dirty_ = true;
    autoHeight_ = true;
}

void SceneText::setAlign(TextAlignHor horAlign, TextAlignVert vertAlign)
{
    setHorAlign(horAlign);
    setVertAlign(vertAlign);
}

void SceneText::setHorAlign(TextAlignHor horAlign)
{
    if (horAlign != horAlign_) {
        horAlign_ = horAlign;
        dirty_ = true;
    }
}

void SceneText::setVertAlign(TextAlignVert vertAlign)
{
    if (vertAlign != vertAlign_) {
        vertAlign_ = vertAlign;
        dirty_ = true;
    }
}

void SceneText::setTextScale(float scale)
{
    if (scale != textScale_) {
        textScale_ = scale;
        dirty_ = true;
    }
}

void SceneText::setPivot(float x, float y)
{
    if (x != pivotX_ || y != pivotY_) {
        pivotX_ = x;
        pivotY_ = y;
        dirty_ = true;
    }
}

void SceneText::updateSize()
{
    // With both axes fixed there is nothing to measure.
    if (!autoWidth_ && !autoHeight_)
        return;
    // Without a font both sizes drop to 0, even if only one axis is automatic.
    if (!font_) {
        width_ = 0.0f;
        height_ = 0.0f;
        return;
    }
    std::optional<float> maxWidth;
    // The font measures unscaled text: a box 200 wide at scale 2 limits the lines to 100.
    if (!autoWidth_)
        maxWidth = width_ / textScale_;
    const Vector2 size =
        font_->measureText(text_, horAlign_ == TAH_Center, nullptr, maxWidth, font_->getLineHeight() * intervalMul_);
    if (autoWidth_)
        width_ = size.x;
    if (autoHeight_)
        height_ = size.y;
}

// Update

void SceneText::update(double dt)
{
    SceneNode::update(dt);
    DEBUG_CHECK(component_);
    if (component_) {
        // The base follows whatever wrote it (an animation, a fade over the
        // subtree); the addition is drawn, never folded into the base, since
        // the scene resets it before every update.
        alpha_ = component_->getAlphaBase();
        // drawnAlpha_ is the alpha last written into the vertex colours, base times addition.
        if (getAlpha() != drawnAlpha_)
            dirty_ = true;
    }
    // A reloaded font has other glyphs in another atlas layout.
    if (font_ && font_->getRevision() != fontRevision_)
        dirty_ = true;
    if (!dirty_)
        return;
    dirty_ = false;
    // Recorded along with the rebuild, so the same revision does not trigger another one on the
    // next update.
    fontRevision_ = font_ ? font_->getRevision() : 0;
    drawnAlpha_ = getAlpha();
    if (!mesh_)
        return;
    if (font_) {
        // Measured again because setters such as setTextScale() only raise the flag. It has to
        // come before the limits below, which read width_ and height_.
        updateSize();
        const uint32_t color = colorWithAlpha(color_, drawnAlpha_);
        std::optional<float> maxWidth;
        std::optional<float> maxHeight;
        // An automatic axis passes no limit, so the text may grow freely along it.
        if (!autoWidth_)
            maxWidth = width_ / textScale_;
        if (!autoHeight_)
            maxHeight = height_ / textScale_;
        Aabb bounds;
        font_->fillMesh(bounds, text_, mesh_.get(), color, maxWidth, maxHeight, horAlign_, vertAlign_,
                        font_->getLineHeight() * intervalMul_, pivotX_, pivotY_);
        MeshVertexData* vertices = mesh_->lockVertices(MLM_Write);
        DEBUG_CHECK(vertices);
        if (vertices) {
            // Runs after the glyphs are in place and before scaling, so it sees unscaled
            // positions.
            updateMeshEx(*vertices);
            // Scales about the node's origin. The pivot already went into fillMesh(), so its shift
            // is scaled along with the glyphs.
            if (textScale_ != 1.0f) {
                Vector3* positions = vertices->getPositions();
                for (uint32_t i = 0; i < vertices->getNumVertices(); ++i)
                    positions[i] *= textScale_;
            }
            mesh_->unlockVertices();
        }
    } else {
        if (MeshIndexData* indices = mesh_->lockIndices(MLM_Write)) {
            // Without a font the index list is emptied, so glyphs from an earlier font are no
            // longer drawn.
            indices->setNumIndices(0);
            mesh_->unlockIndices();
        }
    }
}
