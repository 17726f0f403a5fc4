/*
 * Translates a material's settings into Direct3D 9 fixed-function state and draws with it.
 * beginRender() loads the view's projection, individualProcess() writes the transform, texture
 * factor, stages and render states for one renderable, renderPass() draws its subset, and
 * endRender() switches the stages off. The device keeps its state between draws, so an optional
 * setting that is absent leaves the earlier value in force, while blending, depth test and alpha
 * test are switched on or off explicitly.
 */
#include "engine_dx/material_xml_dx.h"

#include <algorithm>

#include "engine/renderable_component.h"
#include "engine/texture.h"
#include "engine/view.h"
#include "engine_dx/render_system_dx.h"
#include "logger/logger.h"
#include "name/name.h"

namespace {

DWORD stageOp(MaterialXml::CombineOp op)
{
    switch (op) {
    case MaterialXml::CO_Replace: return D3DTOP_SELECTARG1;
    case MaterialXml::CO_Modulate: return D3DTOP_MODULATE;
    case MaterialXml::CO_Add: return D3DTOP_ADD;
    case MaterialXml::CO_Subtract: return D3DTOP_SUBTRACT;
    case MaterialXml::CO_Interpolate: return D3DTOP_LERP;
    }
    // Reached only by a value outside the enum; the fallback shows the first argument alone.
    DEBUG_NOENTRY;
    return D3DTOP_SELECTARG1;
}

// False for the arguments the device does not take (textures by stage).
bool stageArg(MaterialXml::CombineArg arg, DWORD& out)
{
    // out is written only on success, so setArgs() tests the result before it uses the value.
    switch (arg) {
    case MaterialXml::CA_Texture: out = D3DTA_TEXTURE; return true;
    case MaterialXml::CA_Constant: out = D3DTA_TFACTOR; return true;
    case MaterialXml::CA_Color: out = D3DTA_DIFFUSE; return true;
    case MaterialXml::CA_Previous: out = D3DTA_CURRENT; return true;
    default: DEBUG_NOENTRY; return false;
    }
}

DWORD blendValue(MaterialXml::BlendFactor factor)
{
    switch (factor) {
    case MaterialXml::BF_SrcAlpha: return D3DBLEND_SRCALPHA;
    case MaterialXml::BF_InvSrcAlpha: return D3DBLEND_INVSRCALPHA;
    case MaterialXml::BF_One: return D3DBLEND_ONE;
    case MaterialXml::BF_SrcColor: return D3DBLEND_SRCCOLOR;
    case MaterialXml::BF_DestColor: return D3DBLEND_DESTCOLOR;
    case MaterialXml::BF_Zero: return D3DBLEND_ZERO;
    }
    DEBUG_NOENTRY;
    return D3DBLEND_ZERO;
}

DWORD addressValue(MaterialXml::TextureAddress address)
{
    // Every mode other than clamp wraps.
    return address == MaterialXml::TA_Clamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
}

DWORD filterValue(MaterialXml::TextureFilter filter)
{
    return filter == MaterialXml::TF_Point ? D3DTEXF_POINT : D3DTEXF_LINEAR;
}

DWORD mipFilterValue(MaterialXml::MipFilter filter)
{
    switch (filter) {
    case MaterialXml::MF_Point: return D3DTEXF_POINT;
    case MaterialXml::MF_None: return D3DTEXF_NONE;
    default: return D3DTEXF_LINEAR;
    }
}

// The colour whose four bytes all hold v (0..255).  Values outside the range
// are held at its ends, so an alpha above 1 cannot spill into other bytes.
uint32_t replicated(float scaled)
{
    // The float is clamped first because converting one that does not fit the integer is
    // undefined. The cast then truncates and the outer clamp gives 0..255: 127.5 becomes 127 and
    // yields 0x7F7F7F7F, while 300 is held at 256 and ends as 255.
    const int32_t v = std::clamp(static_cast<int32_t>(std::clamp(scaled, -1.0f, 256.0f)), 0, 255);
    const uint32_t u = static_cast<uint32_t>(v);
    return (((((u << 8) | u) << 8) | u) << 8) | u;
}

// The texture instance a sampler names on the renderable's material instance.
TextureInst* samplerTexture(const MaterialXml::Sampler& sampler, const RenderContext& context)
{
    if (!sampler.texture || !context.params)
        return nullptr;
    // The lookup key is the CRC-32 of the texture's id, so a parameter is found only under that
    // same hash.
    return context.params->getTexture(crc32OfStdString(sampler.texture->id));
}

void setArgs(IDirect3DDevice9* device, DWORD stage, const MaterialXml::CombineArgs& args,
             D3DTEXTURESTAGESTATETYPE state0, D3DTEXTURESTAGESTATETYPE state1,
             D3DTEXTURESTAGESTATETYPE state2)
{
    DWORD value = 0;
    // "arg0" and "arg1" are Direct3D's first and second arguments; "arg2" its third (arg 0).
    if (args.arg0 && stageArg(*args.arg0, value))
        device->SetTextureStageState(stage, state1, value);
    if (args.arg1 && stageArg(*args.arg1, value))
        device->SetTextureStageState(stage, state2, value);
    // In an interpolation this argument is the weight: 0.25 gives a quarter of arg0 and three
    // quarters of arg1.
    if (args.arg2 && stageArg(*args.arg2, value))
        device->SetTextureStageState(stage, state0, value);
}

}  // namespace

Material* MaterialXmlDX::create(const char* resourceName, const uint8_t* data, uint32_t size)
{
    // An int thrown during construction means the material could not be made, and the caller gets
    // null; other exceptions pass through.
    try {
        return new MaterialXmlDX(resourceName, data, size);
    } catch (int) {
        return nullptr;
    }
}

void MaterialXmlDX::beginRender(View* view)
{
    RenderSystem* system = RenderSystem::instance();
    // Only the projection is loaded per view. The view matrix reaches the device through
    // individualProcess(), which multiplies it into the world matrix.
    if (view && system)
        system->setProjectionMatrix(view->getProjectionMatrix());
}

uint32_t MaterialXmlDX::biasedFrame(uint32_t current, uint32_t bias, uint32_t n)
{
    // The sum wraps in 32 bits and is then read as signed, so a huge bias counts backwards:
    // current 5 with bias 0xFFFFFFFE gives 3.
    const int64_t k = static_cast<int32_t>(current + bias);
    const int64_t count = n;
    if (k < 0)
        return static_cast<uint32_t>(count - (-k % count) - 1);
    // n must not be zero, which individualProcess() checks before it calls. With n = 4, a sum of 7
    // gives frame 3.
    return static_cast<uint32_t>(k % count);
}

uint32_t MaterialXmlDX::computeTextureFactor(const RenderContext& context) const
{
    // White is the neutral factor, as modulating by it changes nothing. The cases below fall back
    // to it too when their data is missing.
    if (!constant_)
        return 0xFFFFFFFFu;
    switch (constant_->type) {
    case CT_ObjectAlpha: {
        if (!context.renderable)
            return 0xFFFFFFFFu;
        // The two alphas multiply: 0.5 and 0.5 give 0.25, which scales to 63.75 and ends as
        // 0x3F3F3F3F.
        const float a = context.renderable->getAlphaAddition() * context.renderable->getAlphaBase();
        return replicated(a * 255.0f);
    }
    case CT_TexAnimFactor: {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing.
        const auto* data = std::any_cast<ConstantTexAnimFactor>(&constant_->data);
        if (!data)
            return 0xFFFFFFFFu;
        // The channel is a key of the sampler map, so the factor can come from a different stage
        // than the one that uses the constant.
        const auto it = samplers_.find(data->channel);
        if (it == samplers_.end())
            return 0xFFFFFFFFu;
        const TextureInst* texture = samplerTexture(it->second, context);
        if (!texture)
            return 0xFFFFFFFFu;
        return replicated(texture->getAnimFactor() * 255.0f);
    }
    }
    LOG_MESSAGE(3, "MaterialXmlDX: unknown constant type");
    throw 1;
}

void MaterialXmlDX::individualProcess(const RenderContext& context)
{
    RenderSystemDX* system = RenderSystemDX::instance();
    IDirect3DDevice9* device = system ? system->getDevice() : nullptr;
    if (!device)
        return;

    // World and view are folded into one matrix, world first for row vectors. Without a world
    // matrix the device keeps the one it had.
    if (context.world) {
        const Matrix44 world =
            context.view ? mul(*context.world, context.view->getViewMatrix()) : *context.world;
        system->setWorldMatrix(world);
    }
    // One value for the whole device, read by the stages that have CA_Constant as an argument.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, computeTextureFactor(context));

    for (const auto& [stage, sampler] : samplers_) {
        if (sampler.texCoordIndex)
            device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, *sampler.texCoordIndex);
        if (sampler.combine) {
            if (sampler.combine->color)
                device->SetTextureStageState(stage, D3DTSS_COLOROP, stageOp(*sampler.combine->color));
            if (sampler.combine->alpha)
                device->SetTextureStageState(stage, D3DTSS_ALPHAOP, stageOp(*sampler.combine->alpha));
        }
        if (sampler.colorArgs)
            setArgs(device, stage, *sampler.colorArgs, D3DTSS_COLORARG0, D3DTSS_COLORARG1,
                    D3DTSS_COLORARG2);
        if (sampler.alphaArgs)
            setArgs(device, stage, *sampler.alphaArgs, D3DTSS_ALPHAARG0, D3DTSS_ALPHAARG1,
                    D3DTSS_ALPHAARG2);
        // A sampler without a texture keeps the combine set above, which can still work on the
        // vertex colour, the constant or the previous stage.
        if (!sampler.texture)
            continue;
        TextureInst* instance = samplerTexture(sampler, context);
        Texture* texture = instance ? instance->getTexture() : nullptr;
        // A missing parameter, or a texture without frames, leaves the stage
        // off: nothing to show and no frame to count with.
        if (!texture || texture->getNumFrames() == 0) {
            // Must follow the combine operations above, which it overrides. In Direct3D a disabled
            // colour operation also ends the chain, so later stages add nothing.
            device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            continue;
        }
        const TextureDesc& desc = *sampler.texture;
        // The instance supplies the running frame and the material adds its own offset, so two
        // materials can show different frames of one instance. The result lies in 0..n-1.
        const uint32_t frame = biasedFrame(instance->getCurrentFrameIndex(),
                                           desc.frameBias.value_or(0), texture->getNumFrames());
        texture->getFrame(frame).bind(stage);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSU, addressValue(desc.addressU));
        device->SetSamplerState(stage, D3DSAMP_ADDRESSV, addressValue(desc.addressV));
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, filterValue(desc.minFilter));
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, filterValue(desc.magFilter));
        device->SetSamplerState(stage, D3DSAMP_MIPFILTER, mipFilterValue(desc.mipFilter));
    }

    if (alphaBlend_.enabled) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, blendValue(alphaBlend_.source));
        device->SetRenderState(D3DRS_DESTBLEND, blendValue(alphaBlend_.destination));
        // Separate alpha factors need both halves; with only one given, the colour factors apply
        // to alpha too. The switch is then cleared explicitly, or an earlier material's alpha
        // factors would stay active.
        if (alphaBlend_.alphaSource && alphaBlend_.alphaDestination) {
            device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRS_SRCBLENDALPHA, blendValue(*alphaBlend_.alphaSource));
            device->SetRenderState(D3DRS_DESTBLENDALPHA, blendValue(*alphaBlend_.alphaDestination));
        } else {
            device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
        }
    } else {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    if (zTest_) {
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        // Equal depth passes, so the same surface can be drawn again over itself.
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    } else {
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    }
    device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite_ ? TRUE : FALSE);

    if (alphaTest_) {
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        // A pixel is kept when its alpha compares true against the reference: with CF_Greater and
        // 128, alpha 128 is rejected and 129 is drawn.
        device->SetRenderState(D3DRS_ALPHAREF, alphaTest_->reference);
        switch (alphaTest_->function) {
        case CF_Less: device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS); break;
        case CF_Greater: device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER); break;
        default: DEBUG_NOENTRY; break;
        }
    } else {
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }

    // Three states: true culls counter-clockwise faces, false draws both sides, and unset leaves
    // the device's mode alone.
    if (culling_)
        device->SetRenderState(D3DRS_CULLMODE, *culling_ ? D3DCULL_CCW : D3DCULL_NONE);
}

void MaterialXmlDX::renderPass(uint32_t, const RenderContext& context)
{
    // The pass number is ignored, since individualProcess() has already set the state; a further
    // pass would draw the same subset again.
    if (context.renderable)
        context.renderable->renderSubset(static_cast<uint32_t>(context.subset));
}

void MaterialXmlDX::endRender(View*)
{
    RenderSystemDX* system = RenderSystemDX::instance();
    IDirect3DDevice9* device = system ? system->getDevice() : nullptr;
    if (!device)
        return;
    // Switches off each stage this material used, so that a following material with fewer samplers
    // does not inherit the rest. Render states are not restored here.
    for (const auto& [stage, sampler] : samplers_) {
        device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        // Back to the stage's own number, Direct3D's default, and only where individualProcess()
        // changed it.
        if (sampler.texCoordIndex)
            device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
    }
}
