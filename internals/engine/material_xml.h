#pragma once
// A material described by an XML file ("mat"): render group, an optional
// per-renderable constant, one sampler setting per texture stage, blending,
// depth and alpha tests and culling.  Independent of the graphics device; the
// device's material derives from it and turns the description into state.
//
// Loading fails in two ways.  Soft failures (no "material" element, a word
// missing from its keyword table) throw MaterialXml::kSoftFailure, an int,
// which the loaders turn into "no material".  Hard failures (a missing
// required attribute or element, a duplicate sampler channel, an unknown
// constant type, a value that does not convert) throw TiXmlExt exceptions that
// reach whoever asked for the material.

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/material.h"

class TiXmlElement;

class MaterialXml : public Material {
public:
    static constexpr int kSoftFailure = 1;

    enum ConstantType : uint32_t {
        CT_TexAnimFactor = 0,
        CT_ObjectAlpha = 1,
    };
    enum CombineOp : uint32_t {
        CO_Replace = 0,
        CO_Modulate = 1,
        CO_Add = 2,
        CO_Subtract = 3,
        CO_Interpolate = 4,
    };
    enum CombineArg : uint32_t {
        CA_Texture = 0,
        CA_Texture0 = 1,
        CA_Texture1 = 2,
        CA_Texture2 = 3,
        CA_Texture3 = 4,
        CA_Texture4 = 5,
        CA_Texture5 = 6,
        CA_Texture6 = 7,
        CA_Texture7 = 8,
        CA_Constant = 9,
        CA_Color = 10,
        CA_Previous = 11,
    };
    enum TextureAddress : uint32_t {
        TA_Wrap = 0,
        TA_Clamp = 1,
    };
    enum TextureFilter : uint32_t {
        TF_Linear = 0,
        TF_Point = 1,
    };
    enum MipFilter : uint32_t {
        MF_Linear = 0,
        MF_Point = 1,
        MF_None = 2,
    };
    enum BlendFactor : uint32_t {
        BF_SrcAlpha = 0,
        BF_InvSrcAlpha = 1,
        BF_One = 2,
        BF_SrcColor = 3,
        BF_DestColor = 4,
        BF_Zero = 5,
    };
    enum CompareFunc : uint32_t {
        CF_Less = 0,
        CF_Greater = 1,
    };

    struct ConstantTexAnimFactor {
        uint32_t channel = 0;  // the sampler stage whose texture animation drives the constant
    };
    struct Constant {
        ConstantType type = CT_ObjectAlpha;
        std::any data;  // empty for CT_ObjectAlpha, ConstantTexAnimFactor for CT_TexAnimFactor
    };
    struct Combine {
        std::optional<CombineOp> color;
        std::optional<CombineOp> alpha;
    };
    struct CombineArgs {
        std::optional<CombineArg> arg0;
        std::optional<CombineArg> arg1;
        std::optional<CombineArg> arg2;
    };
    struct TextureDesc {
        std::string id;  // name of the instance's texture parameter
        TextureAddress addressU = TA_Wrap;
        TextureAddress addressV = TA_Wrap;
        TextureFilter minFilter = TF_Linear;
        TextureFilter magFilter = TF_Linear;
        MipFilter mipFilter = MF_Linear;
        std::optional<uint32_t> frameBias;
    };
    struct Sampler {
        std::optional<Combine> combine;
        std::optional<CombineArgs> colorArgs;
        std::optional<CombineArgs> alphaArgs;
        std::optional<TextureDesc> texture;
        std::optional<uint32_t> texCoordIndex;
    };
    struct AlphaBlend {
        bool enabled = false;
        BlendFactor source = BF_SrcAlpha;
        BlendFactor destination = BF_InvSrcAlpha;
        std::optional<BlendFactor> alphaSource;
        std::optional<BlendFactor> alphaDestination;
    };
    struct AlphaTest {
        uint8_t reference = 0;
        CompareFunc function = CF_Less;
    };
    using SamplerMap = std::map<uint32_t, Sampler>;

    // Parses the file bytes; failures leave by exception (see above).
    MaterialXml(const char* resourceName, const void* data, uint32_t size);

    // The loader of plain described materials: null on a soft failure, hard
    // failures pass through.
    static Material* create(const char* resourceName, const uint8_t* data, uint32_t size);

    Material& assign(const Material& material) override;
    // 3 after the translucent ones, 2 when blended, else 1.
    uint32_t getRenderGroup() const override;
    uint32_t getNumPasses() const override { return 1; }

    bool isAfterTranslucent() const { return afterTranslucent_; }
    const std::optional<Constant>& getConstant() const { return constant_; }
    const SamplerMap& getSamplers() const { return samplers_; }
    const AlphaBlend& getAlphaBlend() const { return alphaBlend_; }
    bool getZTest() const { return zTest_; }
    bool getZWrite() const { return zWrite_; }
    const std::optional<AlphaTest>& getAlphaTest() const { return alphaTest_; }
    const std::optional<bool>& getCulling() const { return culling_; }

    // The keyword tables: the value of a file word (matched exactly), or false.
    static bool fromWord(const std::string& word, ConstantType& out);
    static bool fromWord(const std::string& word, CombineOp& out);
    static bool fromWord(const std::string& word, CombineArg& out);
    static bool fromWord(const std::string& word, TextureAddress& out);
    static bool fromWord(const std::string& word, TextureFilter& out);
    static bool fromWord(const std::string& word, MipFilter& out);
    static bool fromWord(const std::string& word, BlendFactor& out);
    static bool fromWord(const std::string& word, CompareFunc& out);

protected:
    bool afterTranslucent_ = false;
    std::optional<Constant> constant_;
    SamplerMap samplers_;
    AlphaBlend alphaBlend_;
    bool zTest_ = true;
    bool zWrite_ = true;
    std::optional<AlphaTest> alphaTest_;
    std::optional<bool> culling_;

private:
    void parse(const void* data, uint32_t size);
    void readConstant(const TiXmlElement* element);
    void readSampler(const TiXmlElement* element);
};
