#pragma once
// The material the game draws with: a described material (XML "mat" file)
// whose render operations set the device's render, texture-stage and sampler
// states from the description and from the parameters of the renderable's
// material instance.  States are written anew for every renderable subset;
// only the texture stages are switched off again when the material is done.

#include <cstdint>

#include "engine/material_xml.h"

class MaterialXmlDX : public MaterialXml {
public:
    MaterialXmlDX(const char* resourceName, const void* data, uint32_t size)
        : MaterialXml(resourceName, data, size)
    {
    }

    // The "mat" memory loader: null when the file fails softly; hard failures
    // pass through.
    static Material* create(const char* resourceName, const uint8_t* data, uint32_t size);

    void beginRender(View* view) override;
    void individualProcess(const RenderContext& context) override;
    void renderPass(uint32_t pass, const RenderContext& context) override;
    void endRender(View* view) override;

    // The texture factor (D3DRS_TEXTUREFACTOR) for a renderable: each of its
    // four bytes holds the constant scaled to 0..255, or 0xFFFFFFFF without one.
    uint32_t computeTextureFactor(const RenderContext& context) const;
    // The frame of n that a sampler shows when the instance is on frame
    // `current` with that bias (n > 0).
    static uint32_t biasedFrame(uint32_t current, uint32_t bias, uint32_t n);
};
