/*
 * Builds animation sets from ".animset" XML. The bytes are copied to a string and parsed; a
 * top-level "replacement" element has that string rewritten and parsed once more, and the members
 * of "animation_set" are then added to the new set. Problems reported as TiXmlExt::Exception in
 * the helpers end in one catch, which drops the half-built set and returns null.
 */
#include "engine/animation_set_man.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>

#include "boost_ext/boost_ext.h"
#include "engine/animation_man.h"
#include "engine/scene_object2d_appliers.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

AnimationSetMan::AnimationSetMan()
{
    registerLoader("animset", &AnimationSetMan::loadAnimationSetXml, nullptr);
    setDefaultResource(new SceneNodeAnimationSet(Name<AnimationSetTag>("default")));
}

namespace {

// Every occurrence of `from`, left to right, without rescanning the
// replaced text.  Built into a new string in one pass: replacing in place
// moves the rest of the text at every occurrence.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // `from` must not be empty: an empty match never moves `done` forward, so the loop would not
    // end. The caller filters that case out.
    size_t at = text.find(from);
    if (at == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    size_t done = 0;
    // "aaa" with "aa" to "b" gives "ba": the match at 0 sets `done` to 2, and the search from
    // there finds no second pair.
    for (; at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out.append(to);
        done = at + from.size();
    }
    out.append(text, done, std::string::npos);
    text.swap(out);
}

// Applies the replacements file that the "replacement" element names.
void applyReplacements(const TiXmlElement* replacement, const std::string& path, std::string& text)
{
    const std::string src = TiXmlExt::readAttrChecked<std::string>(replacement, "src");
    const std::string file = BoostExt::resolvePath(path, src.c_str());
    // A replacements file that can't be read leaves the text as it is, and the set is still built
    // from it.
    std::unique_ptr<char[]> replacements(PhysFsExt::stringFromFile(file.c_str()));
    if (!replacements)
        return;
    TiXmlDocument document;
    TiXmlExt::parseText(document, replacements.get(), std::strlen(replacements.get()), file.c_str());
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "replacements");
    // The replacements run in file order, each on the result of the one before: "A" to "B"
    // followed by "B" to "C" turns an "A" into "C".
    for (const TiXmlElement* replace = root->FirstChildElement("replace"); replace;
         replace = replace->NextSiblingElement("replace")) {
        const std::string from = TiXmlExt::readAttrChecked<std::string>(replace, "src");
        const std::string to = TiXmlExt::readAttrChecked<std::string>(replace, "dest");
        if (from.empty()) {
            LOG_MESSAGE(3, "AnimationSetMan: replacement with an empty \"src\" in '%s' skipped", file.c_str());
            continue;
        }
        replaceAll(text, from, to);
    }
}

// Adds the members in document order. A missing animation throws and so costs the whole set, while
// an unknown applier or a wrong value type costs only that member.
void readMembers(const TiXmlElement* setElement, const std::string& path, SceneNodeAnimationSet& set)
{
    for (const TiXmlElement* member = setElement->FirstChildElement("animation"); member;
         member = member->NextSiblingElement("animation")) {
        const std::string applierName = TiXmlExt::readAttrChecked<std::string>(member, "applier");
        const auto priority = TiXmlExt::readAttrChecked<uint32_t>(member, "priority");
        const auto weight = TiXmlExt::readAttrChecked<float>(member, "weight");
        const auto start = TiXmlExt::readAttrChecked<float>(member, "start");
        const auto looped = TiXmlExt::readAttrChecked<int>(member, "looped");

        // Holds a reference during this turn, so an inline animation whose member is skipped below
        // is freed again.
        IntrusivePtr<Animation> animation;
        // "src" wins over inline content. Without an animation manager the pointer stays null and
        // the set fails below.
        if (const char* src = member->Attribute("src")) {
            const std::string file = BoostExt::resolvePath(path, src);
            if (AnimationMan* animations = AnimationMan::existing())
                animation = animations->loadResource(file.c_str());
        } else {
            animation = loadAnimationFromXml(path, member);
        }
        if (!animation) {
            LOG_MESSAGE(3, "AnimationSetMan::loadAnimationSetXml(): failed to load one of the animations in set!");
            throw TiXmlExt::Exception();
        }
        const AnimationApplier<SceneNode>* applier = SceneNodeAppliers::findByName(applierName);
        if (!applier)
            continue;
        // Checked before adding, because the applier would otherwise be handed values of a type it
        // does not take.
        if (!applier->acceptsAnimation(*animation)) {
            LOG_MESSAGE(3, "AnimationSetMan: animation for applier \"%s\" in '%s' gives values of another type; skipped",
                        applierName.c_str(), path.c_str());
            continue;
        }
        set.addAnimation(static_cast<double>(start), priority, weight, applier, animation.get(), looped != 0);
    }
}

}  // namespace

SceneNodeAnimationSet* AnimationSetMan::loadAnimationSetXml(const char* name, const uint8_t* data, uint32_t size)
{
    const std::string resourceName = name ? name : "";
    // Nobody references the set before it is handed over.
    std::unique_ptr<SceneNodeAnimationSet> set(new SceneNodeAnimationSet(Name<AnimationSetTag>(resourceName)));
    // The resource name carries no extension; adding it gives the file path that relative "src"
    // values are resolved against.
    const std::string path = resourceName + ".animset";
    std::string text(reinterpret_cast<const char*>(data), data ? size : 0);
    try {
        auto document = std::make_unique<TiXmlDocument>();
        if (!TiXmlExt::parseText(*document, text.data(), text.size(), path.c_str()))
            return nullptr;
        if (const TiXmlElement* replacement = document->FirstChildElement("replacement")) {
            // `replacement` points into the first document, so that document is let go only after
            // this call. The second parse is not searched for a "replacement" again, so there is
            // one round.
            applyReplacements(replacement, path, text);
            document = std::make_unique<TiXmlDocument>();
            if (!TiXmlExt::parseText(*document, text.data(), text.size(), path.c_str()))
                return nullptr;
        }
        // A document without this element gives an empty set, not null.
        if (const TiXmlElement* setElement = document->FirstChildElement("animation_set")) {
            readMembers(setElement, path, *set);
            set->setLooped(TiXmlExt::readAttr<int>(setElement, "looped", 0) != 0);
        }
    } catch (const TiXmlExt::Exception&) {
        return nullptr;
    }
    // The caller takes over the new set.
    return set.release();
}

SceneNodeAnimationSet* AnimationSetMan::loadAnimationSetXmlFile(const char* name, const char* path)
{
    uint32_t length = 0;
    std::unique_ptr<uint8_t[]> bytes(PhysFsExt::bufferFromFile(path, length));
    if (!bytes)
        return nullptr;
    // The buffer dies on return; the loader works on its own copy of the text.
    return loadAnimationSetXml(name, bytes.get(), length);
}
