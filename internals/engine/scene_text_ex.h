#pragma once
// A text whose characters fade and move one by one: an alpha factor and a
// position offset per drawn character (per glyph quad, in quad order:
// newlines, characters without a glyph and spaces trimmed from centred lines
// have none), applied to the quads each time the mesh is rebuilt.  The
// factors follow the quad count of the last rebuild; the setters address
// only existing quads and ignore indices beyond them.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene_text.h"

class SceneTextEx : public SceneText {
public:
    static SceneTextEx* create(Scene* scene, const Name<SceneNode>& name);
    static SceneTextEx* create(Scene* scene, const Name<SceneNode>& name, Material* material);
    ~SceneTextEx() override;

    SceneNode* clone(Scene* scene) const override;

    // Every factor becomes the value (limited to 0..1 when drawn).
    void setCharactersAlpha(float alpha);
    // Adds delta to the factors first..last, each limited to 0..1; a delta of
    // 0 does nothing.
    void modCharactersAlpha(uint32_t firstIndex, uint32_t lastIndex, float delta);
    void setCharacterAlpha(uint32_t index, float alpha);
    void modAllCharactersAlpha(float delta);
    void setCharacterOffset(uint32_t index, const Vector3& offset);
    void setCharactersOffset(const Vector3& offset);

    const std::vector<float>& getCharacterAlphas() const { return characterAlphas_; }
    const std::vector<Vector3>& getCharacterOffsets() const { return characterOffsets_; }

protected:
    SceneTextEx(Scene* scene, const Name<SceneNode>& name, Material* material);
    SceneTextEx(Scene* scene, const SceneTextEx& source);

    void updateMeshEx(MeshVertexData& vertices) override;

private:
    std::vector<float> characterAlphas_;
    std::vector<Vector3> characterOffsets_;
};
