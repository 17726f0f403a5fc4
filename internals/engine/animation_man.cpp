/*
 * Builds animation objects from XML text. The memory loader parses the document and hands its
 * "animation" element to loadAnimationFromXml, which branches on "type" into constant and keyed
 * animations; each of those branches again on its own "type" to pick the value type. Value parsers
 * turn element text into floats, vectors, zooms or pictures and report bad text by throwing
 * boost::bad_lexical_cast, which the element loaders catch and turn into a null result. The path
 * is passed down because pictures are named relative to the file that mentions them.
 */
#include "engine/animation_man.h"

#include <tinyxml.h>

#include <boost/lexical_cast.hpp>
#include <memory>
#include <vector>

#include "boost_ext/boost_ext.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

AnimationMan::AnimationMan()
{
    registerLoader("anim", &AnimationMan::loadMemAnimation, nullptr);
}

Animation* AnimationMan::loadMemAnimation(const char* name, const uint8_t* data, uint32_t size)
{
    // A text nested too deeply is refused before parsing, like a parse error.
    TiXmlDocument document;
    // Null data is parsed as an empty text, whatever `size` says.
    if (!TiXmlExt::parseText(document, reinterpret_cast<const char*>(data), data ? size : 0, name ? name : ""))
        return nullptr;
    const TiXmlElement* root = document.FirstChildElement("animation");
    if (!root)
        return nullptr;
    // The rebuilt file name is the base for relative picture paths: with the name "data/fx/glow",
    // a picture "spark.png" resolves to "data/fx/spark.png".
    return loadAnimationFromXml(std::string(name ? name : "") + ".anim", root);
}

// Values

namespace {

// Throws the same type as a failed boost::lexical_cast, so one catch clause covers both kinds of
// bad value. The two type ids are the same for all callers and do not tell which value type was
// being parsed.
[[noreturn]] void throwBadValue()
{
    throw boost::bad_lexical_cast(typeid(std::string), typeid(float));
}

// The first `count` space-separated numbers of the text.
template <size_t count>
void parseFloats(const char* text, float (&out)[count], const char* notEnough, const char* wrongValue)
{
    DEBUG_CHECK(text);
    // TinyXML's GetText gives null for an element that does not start with text, so an empty key
    // arrives here as null.
    if (!text)
        throwBadValue();
    std::vector<std::string> tokens;
    std::string token;
    // The terminating zero takes the same branch as a space, so the last number is stored before
    // the loop ends. Runs of spaces yield no empty tokens: "1  2 3" gives three. Other whitespace
    // is not a separator and stays in its token, which then fails to convert.
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == 0) {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
            if (*p == 0)
                break;
        } else {
            token.push_back(*p);
        }
    }
    // Tokens beyond `count` are ignored. With "1 2" and a count of 3, the first two are converted
    // and the third step throws, leaving `out` partly filled.
    for (size_t i = 0; i < count; ++i) {
        if (i >= tokens.size()) {
            LOG_MESSAGE(3, "%s", notEnough);
            throwBadValue();
        }
        if (!boost::conversion::try_lexical_convert(tokens[i], out[i])) {
            LOG_MESSAGE(3, "%s", wrongValue);
            throwBadValue();
        }
    }
}

// Only a missing text is an error. When there is no texture manager, or it returns no texture, the
// result is an empty picture, so the key or constant is still created.
AnimationPicture parsePicture(const char* text, const std::string& path)
{
    DEBUG_CHECK(text);
    if (!text)
        throwBadValue();
    const std::string resolved = BoostExt::resolvePath(path, text);
    TextureMan* textures = TextureMan::instance();
    Texture* texture = textures ? textures->loadResource(resolved.c_str()) : nullptr;
    return texture ? AnimationPicture(texture->createInst()) : AnimationPicture();
}

// Appends or inserts each "key" child by its own time attribute.
template <class T, class Parse>
void readKeys(const TiXmlElement* element, AnimationKeys<T>& animation, Parse parse)
{
    for (const TiXmlElement* key = element->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // When a key has both attributes, "relative_time" wins and "time" is not read. In either
        // branch the time is converted before the value, so a bad time is met first.
        if (const char* relative = key->Attribute("relative_time")) {
            const double time = boost::lexical_cast<double>(relative);
            animation.appendKey(parse(key->GetText()), time);
        } else {
            const double time = TiXmlExt::readAttrChecked<double>(key, "time");
            animation.insertKey(parse(key->GetText()), time);
        }
    }
}

// Either the whole animation is returned, owned by the caller, or null: one malformed number in
// any key discards the keys read before it. Until release() the unique_ptr owns the object, so it
// is freed when reading throws.
template <class T, class Parse, class SetInterpolator>
AnimationKeys<T>* loadTypedKeys(const TiXmlElement* element, bool cyclic, Parse parse, const char* failure,
                                SetInterpolator setInterpolator)
{
    std::unique_ptr<AnimationKeys<T>> animation(new AnimationKeys<T>());
    animation->setCyclic(cyclic);
    setInterpolator(*animation);
    try {
        readKeys(element, *animation, parse);
    } catch (const boost::bad_lexical_cast&) {
        LOG_MESSAGE(3, "%s", failure);
        return nullptr;
    }
    return animation.release();
}

}  // namespace

// Expects the number alone. lexical_cast refuses surrounding spaces, which the parsers for several
// numbers accept.
template <>
float parseStringValue<float>(const char* text)
{
    DEBUG_CHECK(text);
    if (!text)
        throwBadValue();
    return boost::lexical_cast<float>(text);
}

template <>
Vector3 parseStringValue<Vector3>(const char* text)
{
    float v[3];
    parseFloats(text, v, "parseStringValue<Vector3>(): not enough tokens for Vector3!",
                "parseStringValue<Vector3>(): wrong float value in one of tokens!");
    return Vector3(v[0], v[1], v[2]);
}

// The order is parent anchor x and y, local anchor x and y, then scale: "0.5 0.5 0 0 2" puts the
// parent anchor at (0.5, 0.5), the local anchor at the origin and the scale at 2.
template <>
ZoomValue parseStringValue<ZoomValue>(const char* text)
{
    float v[5];
    parseFloats(text, v, "parseStringValue<ZoomValue>(): not enough tokens for ZoomValue! (5 floats expected)",
                "parseStringValue<ZoomValue>(): wrong float value in one of tokens!");
    ZoomValue zoom;
    zoom.parentAnchor = Vector2(v[0], v[1]);
    zoom.localAnchor = Vector2(v[2], v[3]);
    zoom.scale = v[4];
    return zoom;
}

// Interpolators

namespace {

// An unknown name is logged but is not a failure: the animation still gets the linear
// interpolator. The `template` keyword in the calls is required because the type of `animation`
// depends on T.
template <class T>
void changeInterpolator(const std::string& name, AnimationKeys<T>& animation)
{
    if (name == "catmull-rom") {
        animation.template setInterpolator<AnimationKeysInterpolatorCatmullRom<T>>();
        return;
    }
    if (name != "linear")
        LOG_MESSAGE(3, "Unrecognized animation interpolator type: \"%s\"; using linear", name.c_str());
    animation.template setInterpolator<AnimationKeysInterpolatorLinear<T>>();
}

}  // namespace

void changeAnimInterpolator(const std::string& name, AnimationKeys<float>& animation)
{
    changeInterpolator(name, animation);
}

void changeAnimInterpolator(const std::string& name, AnimationKeys<Vector3>& animation)
{
    changeInterpolator(name, animation);
}

// Elements

Animation* loadAnimationFromXml(const std::string& path, const TiXmlElement* element)
{
    // A null element is accepted and gives null. The type names the child to read: type "keys"
    // needs a "keys" child. None of the failures in this function is logged.
    const char* type = element ? element->Attribute("type") : nullptr;
    if (!type)
        return nullptr;
    const TiXmlElement* body = element->FirstChildElement(type);
    if (!body)
        return nullptr;
    const std::string kind = type;
    if (kind == "keys")
        return loadKeysAnimationFromXml(body, path);
    if (kind == "const")
        return loadConstAnimationFromXml(body, path);
    return nullptr;
}

// The value is the element's own text, read according to its "type". The caller owns the result.
// An unrecognised type passes through all the comparisons and returns null without a message.
Animation* loadConstAnimationFromXml(const TiXmlElement* element, const std::string& path)
{
    const char* type = element->Attribute("type");
    if (!type) {
        LOG_MESSAGE(3, "loadConstAnimationFromXml(): type attribute not found!");
        return nullptr;
    }
    const char* text = element->GetText();
    if (!text) {
        LOG_MESSAGE(3, "loadConstAnimationFromXml(): <%s> element has no text inside!", element->Value());
        return nullptr;
    }
    const std::string kind = type;
    try {
        if (kind == "vector3")
            return new AnimationConstant<Vector3>(parseStringValue<Vector3>(text));
        if (kind == "float")
            return new AnimationConstant<float>(parseStringValue<float>(text));
        if (kind == "picture")
            return new AnimationConstant<AnimationPicture>(parsePicture(text, path));
    } catch (const boost::bad_lexical_cast&) {
        LOG_MESSAGE(3, "loadConstAnimationFromXml() failed - bad value format!");
    }
    return nullptr;
}

// The keys lie one level deeper than a constant's value: for type "float" they are children of a
// "float" element inside `element`, while "cyclic" is a sibling of that element and "interp" an
// attribute of `element`.
Animation* loadKeysAnimationFromXml(const TiXmlElement* element, const std::string& path)
{
    const char* type = element->Attribute("type");
    if (!type) {
        LOG_MESSAGE(3, "loadKeysAnimationFromXml(): type attribute not found!");
        return nullptr;
    }
    const TiXmlElement* typed = element->FirstChildElement(type);
    if (!typed) {
        LOG_MESSAGE(3, "loadKeysAnimationFromXml(): <%s> element not found!", type);
        return nullptr;
    }
    bool cyclic = false;
    // Only the value 1 turns cycling on; a missing element or attribute, or a value such as 2,
    // leaves it off.
    if (const TiXmlElement* cyclicElement = element->FirstChildElement("cyclic"))
        cyclic = TiXmlExt::readAttr<int>(cyclicElement, "value", 0) == 1;
    // Read for all types but passed on only for vectors and floats. Zoom keys have a fixed
    // interpolator, and picture keys are given none here.
    const std::string interpolator = TiXmlExt::readAttr(element, "interp", "linear");
    const std::string kind = type;
    if (kind == "vector3")
        return loadKeysVector3AnimationFromXml(typed, cyclic, interpolator);
    if (kind == "zoom")
        return loadKeysZoomAnimationFromXml(typed, cyclic);
    if (kind == "float")
        return loadKeysFloatAnimationFromXml(typed, cyclic, interpolator);
    if (kind == "picture")
        return loadKeysPictureAnimationFromXml(typed, path, cyclic);
    return nullptr;
}

AnimationKeys<float>* loadKeysFloatAnimationFromXml(const TiXmlElement* element, bool cyclic,
                                                    const std::string& interpolator)
{
    // The interpolator's name is checked (and reported) before any key.
    return loadTypedKeys<float>(
        element, cyclic, [](const char* text) { return parseStringValue<float>(text); },
        "loadKeysFloatAnimationFromXml() failed - bad value format!",
        [&interpolator](AnimationKeys<float>& animation) { changeAnimInterpolator(interpolator, animation); });
}

AnimationKeys<Vector3>* loadKeysVector3AnimationFromXml(const TiXmlElement* element, bool cyclic,
                                                        const std::string& interpolator)
{
    return loadTypedKeys<Vector3>(
        element, cyclic, [](const char* text) { return parseStringValue<Vector3>(text); },
        "loadKeysVector3AnimationFromXml() failed - bad value format!",
        [&interpolator](AnimationKeys<Vector3>& animation) { changeAnimInterpolator(interpolator, animation); });
}

// Takes no interpolator name: zoom keys use their own interpolator class instead of the generic
// linear one.
AnimationKeys<ZoomValue>* loadKeysZoomAnimationFromXml(const TiXmlElement* element, bool cyclic)
{
    return loadTypedKeys<ZoomValue>(
        element, cyclic, [](const char* text) { return parseStringValue<ZoomValue>(text); },
        "loadKeysZoomAnimationFromXml() failed - bad value format!",
        [](AnimationKeys<ZoomValue>& animation) {
            animation.setInterpolator<AnimationKeysInterpolatorLinear2dZoom>();
        });
}

// Repeats the steps of loadTypedKeys without choosing an interpolator, so the animation keeps the
// one it was constructed with. A key without text or with a malformed relative time gives null,
// and no message is logged here.
AnimationKeys<AnimationPicture>* loadKeysPictureAnimationFromXml(const TiXmlElement* element,
                                                                 const std::string& path, bool cyclic)
{
    std::unique_ptr<AnimationKeys<AnimationPicture>> animation(new AnimationKeys<AnimationPicture>());
    animation->setCyclic(cyclic);
    try {
        readKeys(element, *animation, [&path](const char* text) { return parsePicture(text, path); });
    } catch (const boost::bad_lexical_cast&) {
        return nullptr;
    }
    return animation.release();
}
