/*
 * Turns the XML text of a material into the fields of MaterialXml. The constructor runs parse,
 * which picks the known children of the root and leaves the defaults in place for absent ones;
 * keyword attributes go through the tables at the top. A failure throws out of the constructor, so
 * no half-read material is ever handed out, and create turns the soft kind into null. Afterwards
 * assign can copy a parsed description into an existing object, and getRenderGroup derives the
 * draw group from it.
 */
#include "engine/material_xml.h"

#include <tinyxml.h>

#include <cstddef>
#include <utility>

#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// One row of a keyword table. A new enum needs a table of these and its own fromWord overload
// before readKeyword can be used with it.
template <class E>
struct Keyword {
    const char* word;
    E value;
};

const Keyword<MaterialXml::ConstantType> kConstantTypes[] = {
    {"texanimfactor", MaterialXml::CT_TexAnimFactor},
    {"objectalpha", MaterialXml::CT_ObjectAlpha},
};
const Keyword<MaterialXml::CombineOp> kCombineOps[] = {
    {"replace", MaterialXml::CO_Replace},   {"modulate", MaterialXml::CO_Modulate},
    {"add", MaterialXml::CO_Add},           {"subtract", MaterialXml::CO_Subtract},
    {"interpolate", MaterialXml::CO_Interpolate},
};
const Keyword<MaterialXml::CombineArg> kCombineArgs[] = {
    {"texture", MaterialXml::CA_Texture},   {"texture0", MaterialXml::CA_Texture0},
    {"texture1", MaterialXml::CA_Texture1}, {"texture2", MaterialXml::CA_Texture2},
    {"texture3", MaterialXml::CA_Texture3}, {"texture4", MaterialXml::CA_Texture4},
    {"texture5", MaterialXml::CA_Texture5}, {"texture6", MaterialXml::CA_Texture6},
    {"texture7", MaterialXml::CA_Texture7}, {"constant", MaterialXml::CA_Constant},
    {"color", MaterialXml::CA_Color},       {"previous", MaterialXml::CA_Previous},
};
const Keyword<MaterialXml::TextureAddress> kTextureAddresses[] = {
    {"wrap", MaterialXml::TA_Wrap},
    {"clamp", MaterialXml::TA_Clamp},
};
const Keyword<MaterialXml::TextureFilter> kTextureFilters[] = {
    {"linear", MaterialXml::TF_Linear},
    {"point", MaterialXml::TF_Point},
};
const Keyword<MaterialXml::MipFilter> kMipFilters[] = {
    {"linear", MaterialXml::MF_Linear},
    {"point", MaterialXml::MF_Point},
    {"none", MaterialXml::MF_None},
};
const Keyword<MaterialXml::BlendFactor> kBlendFactors[] = {
    {"srcalpha", MaterialXml::BF_SrcAlpha},   {"invsrcalpha", MaterialXml::BF_InvSrcAlpha},
    {"one", MaterialXml::BF_One},             {"srccolor", MaterialXml::BF_SrcColor},
    {"destcolor", MaterialXml::BF_DestColor}, {"zero", MaterialXml::BF_Zero},
};
const Keyword<MaterialXml::CompareFunc> kCompareFuncs[] = {
    {"less", MaterialXml::CF_Less},
    {"greater", MaterialXml::CF_Greater},
};

// Compares whole words with case, so "Clamp" does not match "clamp". The out value is written only
// on a match and keeps its old content otherwise.
template <class E, size_t N>
bool lookup(const Keyword<E> (&table)[N], const std::string& word, E& out)
{
    for (const Keyword<E>& k : table)
        if (word == k.word) {
            out = k.value;
            return true;
        }
    return false;
}

// A required keyword attribute; a word outside its table fails the load softly.
template <class E>
E readKeyword(const TiXmlElement* element, const char* attrName)
{
    // A missing attribute fails hard here, while an unknown word fails softly below, so create
    // reports the two differently.
    const std::string word = TiXmlExt::readAttrChecked<std::string>(element, attrName);
    E value{};
    if (!MaterialXml::fromWord(word, value)) {
        LOG_MESSAGE(3, "%s: attribute \"%s\" has the unknown word \"%s\"",
                    TiXmlExt::getNodePath(element).c_str(), attrName, word.c_str());
        throw MaterialXml::kSoftFailure;
    }
    return value;
}

// Only an absent attribute gives an empty result; one that is present with an unknown word still
// throws through readKeyword.
template <class E>
std::optional<E> readOptionalKeyword(const TiXmlElement* element, const char* attrName)
{
    if (!element->Attribute(attrName))
        return std::nullopt;
    return readKeyword<E>(element, attrName);
}

// Each argument is optional by itself, so an unset arg0 beside a set arg1 and arg2 stays visible
// to the reader of the description.
MaterialXml::CombineArgs readCombineArgs(const TiXmlElement* element)
{
    MaterialXml::CombineArgs args;
    args.arg0 = readOptionalKeyword<MaterialXml::CombineArg>(element, "arg0");
    args.arg1 = readOptionalKeyword<MaterialXml::CombineArg>(element, "arg1");
    args.arg2 = readOptionalKeyword<MaterialXml::CombineArg>(element, "arg2");
    return args;
}

}  // namespace

// The type of the out parameter picks the table, which lets the same word serve several enums:
// "linear" gives TF_Linear or MF_Linear, depending on the variable passed.
bool MaterialXml::fromWord(const std::string& word, ConstantType& out) { return lookup(kConstantTypes, word, out); }
bool MaterialXml::fromWord(const std::string& word, CombineOp& out) { return lookup(kCombineOps, word, out); }
bool MaterialXml::fromWord(const std::string& word, CombineArg& out) { return lookup(kCombineArgs, word, out); }
bool MaterialXml::fromWord(const std::string& word, TextureAddress& out) { return lookup(kTextureAddresses, word, out); }
bool MaterialXml::fromWord(const std::string& word, TextureFilter& out) { return lookup(kTextureFilters, word, out); }
bool MaterialXml::fromWord(const std::string& word, MipFilter& out) { return lookup(kMipFilters, word, out); }
bool MaterialXml::fromWord(const std::string& word, BlendFactor& out) { return lookup(kBlendFactors, word, out); }
bool MaterialXml::fromWord(const std::string& word, CompareFunc& out) { return lookup(kCompareFuncs, word, out); }

MaterialXml::MaterialXml(const char* resourceName, const void* data, uint32_t size)
    : Material(Name<Material>(resourceName ? resourceName : ""))
{
    parse(data, size);
}

// The caller takes over the new object. When the constructor throws, the new expression releases
// the memory itself, so the handler has nothing to free.
Material* MaterialXml::create(const char* resourceName, const uint8_t* data, uint32_t size)
{
    try {
        return new MaterialXml(resourceName, data, size);
    } catch (int) {
        return nullptr;
    }
}

void MaterialXml::parse(const void* data, uint32_t size)
{
    // The bytes need not end with a zero.  A text nested too deeply is not
    // parsed and leaves the document empty.
    TiXmlDocument document;
    // Null data is parsed as a text of length zero, whatever size says, and then ends in the soft
    // failure below.
    TiXmlExt::parseText(document, static_cast<const char*>(data), data ? size : 0, getName().getFullName().c_str());
    const TiXmlElement* root = document.FirstChildElement("material");
    if (!root) {
        LOG_MESSAGE(3, "MaterialXml: no element \"material\"%s%s",
                    document.Error() ? ": " : "", document.Error() ? document.ErrorDesc() : "");
        throw kSoftFailure;
    }

    // The presence of the element is enough; its attributes and content are not read.
    if (root->FirstChildElement("aftertranslucent"))
        afterTranslucent_ = true;

    if (const TiXmlElement* constant = root->FirstChildElement("constant"))
        readConstant(constant);

    // Only children named "sampler" are visited. Their order in the file does not matter, because
    // the map sorts them by channel.
    if (const TiXmlElement* samplers = root->FirstChildElement("samplers"))
        for (const TiXmlElement* sampler = samplers->FirstChildElement("sampler"); sampler;
             sampler = sampler->NextSiblingElement("sampler"))
            readSampler(sampler);

    if (const TiXmlElement* blend = root->FirstChildElement("alphablend")) {
        // Once the element exists, "enabled" is required. The factors are required only when it is
        // true, so a disabled blend may omit them and keeps the default ones.
        alphaBlend_.enabled = TiXmlExt::readAttrChecked<bool>(blend, "enabled");
        if (alphaBlend_.enabled) {
            alphaBlend_.source = readKeyword<BlendFactor>(blend, "srcfactor");
            alphaBlend_.destination = readKeyword<BlendFactor>(blend, "destfactor");
            // The separate alpha factors come as a pair: giving just one of them makes the read of
            // the other fail hard. With neither, both stay empty.
            if (blend->Attribute("alpha_srcfactor") || blend->Attribute("alpha_destfactor")) {
                alphaBlend_.alphaSource = readKeyword<BlendFactor>(blend, "alpha_srcfactor");
                alphaBlend_.alphaDestination = readKeyword<BlendFactor>(blend, "alpha_destfactor");
            }
        }
    }

    if (const TiXmlElement* ztest = root->FirstChildElement("ztest"))
        zTest_ = TiXmlExt::readAttrChecked<bool>(ztest, "enabled");

    if (const TiXmlElement* zwrite = root->FirstChildElement("zwrite"))
        zWrite_ = TiXmlExt::readAttrChecked<bool>(zwrite, "enabled");

    if (const TiXmlElement* alphaTest = root->FirstChildElement("alphatest")) {
        // A disabled alpha test leaves alphaTest_ empty, just like a missing element, and its
        // "func" and "ref" are not read.
        if (TiXmlExt::readAttrChecked<bool>(alphaTest, "enabled")) {
            AlphaTest test;
            test.function = readKeyword<CompareFunc>(alphaTest, "func");
            // The reference is reduced to a byte by remainder: 255 stays 255, 256 becomes 0 and
            // 300 becomes 44.
            test.reference =
                static_cast<uint8_t>(TiXmlExt::readAttrChecked<uint32_t>(alphaTest, "ref") % 256);
            alphaTest_ = test;
        }
    }

    // Three states result: on, off, or empty when the file says nothing, so a reader must test for
    // a value first.
    if (const TiXmlElement* culling = root->FirstChildElement("culling"))
        culling_ = TiXmlExt::readAttrChecked<bool>(culling, "enabled");
}

void MaterialXml::readConstant(const TiXmlElement* element)
{
    const std::string type = TiXmlExt::readAttrChecked<std::string>(element, "type");
    // The type word is also the name of a required child. It is looked up before the type is
    // checked, so "objectalpha" needs its child too, although nothing is read from it.
    const TiXmlElement* child = TiXmlExt::getFirstChildChecked(element, type.c_str());
    Constant constant;
    // The type words are compared here and not through kConstantTypes, so a new constant type
    // needs a branch here as well as a row in that table.
    if (type == "texanimfactor") {
        constant.type = CT_TexAnimFactor;
        ConstantTexAnimFactor factor;
        factor.channel = TiXmlExt::readAttrChecked<uint32_t>(child, "channel");
        constant.data = factor;
    } else if (type == "objectalpha") {
        constant.type = CT_ObjectAlpha;
    } else {
        LOG_MESSAGE(2, "MaterialXml: unknown constant type");
        throw TiXmlExt::Exception();
    }
    constant_ = std::move(constant);
}

void MaterialXml::readSampler(const TiXmlElement* element)
{
    const uint32_t channel = TiXmlExt::readAttrChecked<uint32_t>(element, "channel");
    // This test must come before the indexing below, which creates the entry and would make every
    // channel look like a duplicate.
    if (samplers_.count(channel)) {
        LOG_MESSAGE(2, "MaterialXml: duplicating sampler channels");
        throw TiXmlExt::Exception();
    }
    // The entry exists from here on, so a sampler element without children still yields a stage
    // whose settings are all empty.
    Sampler& sampler = samplers_[channel];

    if (const TiXmlElement* texCoord = element->FirstChildElement("texcoordindex"))
        sampler.texCoordIndex = TiXmlExt::readAttrChecked<uint32_t>(texCoord, "channel");

    if (const TiXmlElement* combine = element->FirstChildElement("combine")) {
        // An element with neither attribute still stores a Combine with two empty operations,
        // which differs from having no "combine" element at all.
        Combine c;
        c.color = readOptionalKeyword<CombineOp>(combine, "color");
        c.alpha = readOptionalKeyword<CombineOp>(combine, "alpha");
        sampler.combine = c;
    }

    if (const TiXmlElement* args = element->FirstChildElement("args")) {
        if (const TiXmlElement* color = args->FirstChildElement("color"))
            sampler.colorArgs = readCombineArgs(color);
        if (const TiXmlElement* alpha = args->FirstChildElement("alpha"))
            sampler.alphaArgs = readCombineArgs(alpha);
    }

    // Only "id" is required. An "address" or "filter" element may be left out as a whole, keeping
    // wrap and linear, but when present it must carry all of its attributes.
    if (const TiXmlElement* texture = element->FirstChildElement("texture")) {
        TextureDesc desc;
        desc.id = TiXmlExt::readAttrChecked<std::string>(texture, "id");
        if (const TiXmlElement* address = texture->FirstChildElement("address")) {
            desc.addressU = readKeyword<TextureAddress>(address, "u");
            desc.addressV = readKeyword<TextureAddress>(address, "v");
        }
        if (const TiXmlElement* filter = texture->FirstChildElement("filter")) {
            desc.minFilter = readKeyword<TextureFilter>(filter, "min");
            // The file calls the magnification filter "max".
            desc.magFilter = readKeyword<TextureFilter>(filter, "max");
            desc.mipFilter = readKeyword<MipFilter>(filter, "mip");
        }
        if (const TiXmlElement* bias = texture->FirstChildElement("framebias"))
            desc.frameBias = TiXmlExt::readAttrChecked<uint32_t>(bias, "bias");
        sampler.texture = std::move(desc);
    }
}

// Filling the existing object in place means that instances pointing to it see the new description
// without being touched. A source that is not a MaterialXml passes on only its name.
Material& MaterialXml::assign(const Material& material)
{
    Material::assign(material);
    if (const auto* other = dynamic_cast<const MaterialXml*>(&material)) {
        // Must come before the clear below, which would otherwise empty the very map that is about
        // to be copied.
        if (other == this)
            return *this;
        afterTranslucent_ = other->afterTranslucent_;
        constant_ = other->constant_;
        samplers_.clear();
        samplers_ = other->samplers_;
        alphaBlend_ = other->alphaBlend_;
        zTest_ = other->zTest_;
        zWrite_ = other->zWrite_;
        alphaTest_ = other->alphaTest_;
        culling_ = other->culling_;
    }
    return *this;
}

// The order of the tests is the priority: a blended material that also has "aftertranslucent"
// lands in group 3, not 2. Group 0 is never returned here.
uint32_t MaterialXml::getRenderGroup() const
{
    if (afterTranslucent_)
        return 3;
    if (alphaBlend_.enabled)
        return 2;
    return 1;
}
