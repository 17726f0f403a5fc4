/*
 * Applies an alpha factor and an offset to each glyph quad once the base class has rebuilt the
 * mesh. The setters touch just the two arrays and mark the text dirty; updateMeshEx() later writes
 * the result into the vertices. That function also sizes the arrays, so values set on a new text
 * before its first rebuild find no entries and are lost.
 */
#include "engine/scene_text_ex.h"

#include <algorithm>

#include "engine/color_utils.h"
#include "engine/material.h"
#include "engine/mesh_vertex_data.h"
#include "logger/logger.h"

SceneTextEx* SceneTextEx::create(Scene* scene, const Name<SceneNode>& name)
{
    MaterialMan* materials = MaterialMan::instance();
    return create(scene, name, materials ? materials->loadResource("materials/quad_tex") : nullptr);
}

SceneTextEx* SceneTextEx::create(Scene* scene, const Name<SceneNode>& name, Material* material)
{
    auto* text = new SceneTextEx(scene, name, material);
    text->onCreated();
    return text;
}

SceneTextEx::SceneTextEx(Scene* scene, const Name<SceneNode>& name, Material* material)
    : SceneText(scene, name, material)
{
}

// The clone starts without text, and a rebuild with no quads cuts both arrays to length zero, so
// the copied values last only if text is set before that.
SceneTextEx::SceneTextEx(Scene* scene, const SceneTextEx& source)
    : SceneText(scene, source), characterAlphas_(source.characterAlphas_), characterOffsets_(source.characterOffsets_)
{
}

SceneTextEx::~SceneTextEx() = default;

SceneNode* SceneTextEx::clone(Scene* scene) const
{
    return new SceneTextEx(scene, *this);
}

// Quads that a later rebuild adds start at 1, not at this value.
void SceneTextEx::setCharactersAlpha(float alpha)
{
    std::fill(characterAlphas_.begin(), characterAlphas_.end(), alpha);
    markDirty();
}

// Clamping loses the excess: 0.9 changed by +0.3 and then by -0.3 ends at 0.7.
void SceneTextEx::modCharactersAlpha(uint32_t firstIndex, uint32_t lastIndex, float delta)
{
    DEBUG_CHECK(firstIndex <= lastIndex);
    if (delta == 0.0f)
        return;
    if (firstIndex > lastIndex) {
        markDirty();
        return;
    }
    // The size test also ends the loop for a lastIndex of UINT32_MAX, which i <= lastIndex alone
    // would not.
    for (uint32_t i = firstIndex; i <= lastIndex && i < characterAlphas_.size(); ++i)
        characterAlphas_[i] = std::clamp(characterAlphas_[i] + delta, 0.0f, 1.0f);
    markDirty();
}

void SceneTextEx::setCharacterAlpha(uint32_t index, float alpha)
{
    if (index >= characterAlphas_.size() || characterAlphas_[index] == alpha)
        return;
    characterAlphas_[index] = alpha;
    markDirty();
}

void SceneTextEx::modAllCharactersAlpha(float delta)
{
    if (delta == 0.0f)
        return;
    for (float& alpha : characterAlphas_)
        alpha = std::clamp(alpha + delta, 0.0f, 1.0f);
    markDirty();
}

void SceneTextEx::setCharacterOffset(uint32_t index, const Vector3& offset)
{
    if (index >= characterOffsets_.size() || characterOffsets_[index] == offset)
        return;
    characterOffsets_[index] = offset;
    markDirty();
}

void SceneTextEx::setCharactersOffset(const Vector3& offset)
{
    std::fill(characterOffsets_.begin(), characterOffsets_.end(), offset);
    markDirty();
}

void SceneTextEx::updateMeshEx(MeshVertexData& vertices)
{
    DEBUG_CHECK(vertices.getNumVertices() % 4 == 0);
    const uint32_t quads = vertices.getNumVertices() / 4;
    // Entries stay with their quad index, not their character. Shrinking from 5 quads to 3 and
    // growing back gives quads 3 and 4 the defaults again.
    characterAlphas_.resize(quads, 1.0f);
    characterOffsets_.resize(quads, Vector3(0.0f, 0.0f, 0.0f));
    if (quads == 0)
        return;
    uint32_t* colors = vertices.getColors();
    Vector3* positions = vertices.getPositions();
    DEBUG_CHECK(colors);
    DEBUG_CHECK(positions);
    if (!colors || !positions)
        return;
    const float textAlpha = getAlpha();
    for (uint32_t i = 0; i < quads; ++i) {
        // A factor of 0.5 under a text alpha of 0.8 draws at 0.4.
        const float a = std::clamp(characterAlphas_[i] * textAlpha, 0.0f, 1.0f);
        // Quad 2 owns vertices 8 to 11. The offset is in units before text scaling.
        for (uint32_t k = 4 * i; k < 4 * i + 4; ++k) {
            setColorAlpha(colors[k], a);
            positions[k] += characterOffsets_[i];
        }
    }
}
