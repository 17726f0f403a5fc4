/*
 * Turns the episode's HOB list and each HOB's own file into the tables of THiddenObjectsManager.
 * The list must be read first, because it supplies the paths of the HOB files. For one HOB, a
 * HobReader walks the document in a fixed order: objects with their parts, then rounds, whose
 * slots refer to objects by index, then background effects and extra sprites. Many values are
 * found by position, not by name, so the order of elements and attributes in the files matters.
 * The query functions read a file anew and return a count or a name without touching the tables.
 */
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "math/random.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace THiddenObjectsXmlParser {

namespace {

const char* const kReader = "THiddenObjectsXmlParser";
const char* const kListName = "hob_list.xml";
// A background effect without "Z" lies this deep, behind the objects.
constexpr double kDefaultParticleZ = -40.0;
// Draws a round makes from one group before it gives up on a slot; only a
// broken random source comes near it, since a draw starts only when the
// group has a member the round does not hold yet.
constexpr int32_t kMaxDraws = 10000;

namespace M = THiddenObjectsManager;

std::string listPath()
{
    return std::string(TSystemSettings::GetEpisodeFolderName()) + "/HiddenObjects/" + kListName;
}

// The list is logged under its full path when it cannot be opened and under
// its own name when it does not parse.
XmlFileReader::Result readList(const XmlFileReader::ReadDocument& readDocument)
{
    const std::string path = listPath();
    uint32_t length = 0;
    const std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(path.c_str(), &length));
    if (!text) {
        LOG_MESSAGE(3, "%s: could not open file \"%s\"", kReader, path.c_str());
        return XmlFileReader::Result::NotOpened;
    }
    return XmlFileReader::readText(XML_FILE_READER_CALLER, kReader, kListName, text.get(), length, readDocument);
}

XmlFileReader::Result readHob(int32_t hob, const XmlFileReader::ReadDocument& readDocument)
{
    // The path comes from the manager's table, so ParseListFile must have run before.
    return XmlFileReader::read(XML_FILE_READER_CALLER, kReader, M::GetHobPath(hob), readDocument);
}

// Attributes are addressed by position, so adding or swapping one in a file shifts what the
// callers read. A missing one gives "", which lets callers build a std::string or log it without a
// null check.
const char* attrText(const TiXmlElement* element, int position)
{
    const char* value = TiXmlExt::attributeValueAt(element, position);
    return value ? value : "";
}

// TinyXML's integer reading of the attribute at that position (0 when absent).
int32_t attrInt(const TiXmlElement* element, int position)
{
    // Text that does not start with a number reads as 0 too, so callers cannot tell it from an
    // absent attribute.
    const TiXmlAttribute* attribute = TiXmlExt::attributeAt(element, position);
    return attribute ? attribute->IntValue() : 0;
}

bool hasTag(const TiXmlElement* element, const char* tag)
{
    return element && std::strcmp(element->Value(), tag) == 0;
}

int32_t childCount(const TiXmlElement* element)
{
    int32_t count = 0;
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        ++count;
    return count;
}

// The first group of that name under the groups element, or null.
const TiXmlElement* findGroup(const TiXmlElement* groups, const char* group)
{
    for (const TiXmlElement* child = groups ? groups->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        if (group && std::strcmp(child->Value(), group) == 0)
            return child;
    return nullptr;
}

const TiXmlElement* groupsOf(const TiXmlDocument& document)
{
    return TiXmlExt::childElementAt(TiXmlExt::getFirstChildChecked(&document, "hob"), 0);
}

// A random member's object name, "" for a missing or empty group.
std::string randomMember(const TiXmlElement* groups, const char* group)
{
    const TiXmlElement* element = findGroup(groups, group);
    const int32_t count = childCount(element);
    if (count == 0)
        return "";
    // With 4 members and a random value of 10, 10 % 4 = 2 selects the third member. Its first
    // attribute is the same one readObject stores as the object's name.
    return attrText(TiXmlExt::childElementAt(element, randomInt() % count), 0);
}

// Position (x, y, z) from the first three attributes; false (logged) when
// the element has fewer.
bool readPosition(const TiXmlElement* element, int32_t (&at)[3])
{
    // Attribute names are not checked: the first three in file order are taken as x, y and z. On
    // failure `at` stays unwritten, so callers must not use it then.
    if (TiXmlExt::attributeCount(element) < 3) {
        LOG_MESSAGE(3, "%s: %s has fewer than 3 position attributes, skipped", kReader,
                    TiXmlExt::getNodePath(element).c_str());
        return false;
    }
    for (int i = 0; i < 3; ++i)
        at[i] = attrInt(element, i);
    return true;
}

// Reads the HOB file's parts of one HOB into the current HOB's tables.
class HobReader {
public:
    // Keeps a reference to the document, so the reader must not outlive it. GetObject takes hob_
    // while the setters write to the current HOB, so the two must be the same or the tables of two
    // HOBs get mixed.
    HobReader(int32_t hob, const TiXmlDocument& document) : hob_(hob), document_(document) {}

    void read()
    {
        const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document_, "hob");
        M::SetLabelFonts(attrText(root, 0), attrText(root, 1));
        groups_ = TiXmlExt::childElementAt(root, 0);
        // Must be set before the objects are read: readFoundEffects takes its effect names from
        // here while a part is being read.
        foundEffects_ = TiXmlExt::childElementAt(root, 1);
        // Objects are numbered straight on across the groups: with 3 objects in the first group
        // and 2 in the second, those of the second get indexes 3 and 4.
        for (const TiXmlElement* group = groups_ ? groups_->FirstChildElement() : nullptr; group;
             group = group->NextSiblingElement())
            for (const TiXmlElement* object = group->FirstChildElement(); object;
                 object = object->NextSiblingElement())
                readObject(object);
        // Rounds come after the groups because objectIndex finds only objects already read.
        readRounds(TiXmlExt::childElementAt(root, 2));
        readParticles(TiXmlExt::childElementAt(root, 3));
        readSprites(TiXmlExt::childElementAt(root, 4));
    }

private:
    void readObject(const TiXmlElement* element)
    {
        if (objectCount_ >= M::kMaxObjects) {
            LOG_MESSAGE(3, "%s: HOB %d has more than %d objects, \"%s\" left out", kReader, hob_, M::kMaxObjects,
                        attrText(element, 0));
            return;
        }
        // Taken without a null check: the limit above keeps the index inside the table, and hob_
        // must be a valid HOB index. objectCount_ goes up only at the end, so an object left out
        // further down leaves its record to the next one.
        THobGameObject& object = *M::GetObject(hob_, objectCount_);
        object.SetName(attrText(element, 0));
        // The optional children are expected in one order: requires_drag, part_quantity, script,
        // parts. `child` moves on only past a tag that matched, so an element out of place keeps
        // the later ones from being recognised.
        const TiXmlElement* child = element->FirstChildElement();
        int32_t draggable = 0;
        if (hasTag(child, "requires_drag")) {
            draggable = attrInt(child, 0);
            child = child->NextSiblingElement();
        }
        object.SetDraggable(draggable == 1);
        int32_t instances = 1;
        if (hasTag(child, "part_quantity")) {
            instances = attrInt(child, 0);
            child = child->NextSiblingElement();
        }
        // An object of no parts can never be found: its round could not end.
        if (instances < 1) {
            LOG_MESSAGE(3, "%s: HOB %d object \"%s\" has part quantity %d, it could never be found: left out",
                        kReader, hob_, object.GetName().c_str(), instances);
            return;
        }
        object.SetInstanceCount(instances);
        if (hasTag(child, "script")) {
            object.CreateStateMachine(attrText(child, 0));
            object.SetStateMachineState(attrText(child, 1));
            child = child->NextSiblingElement();
        }
        if (hasTag(child, "parts")) {
            const int32_t parts = readParts(object, child);
            if (parts != instances)
                LOG_MESSAGE(3, "HOB PARSER ERROR: Item parameter parts doesn't equal real parts quantity!");
        }
        M::SetObjectsQuantity(++objectCount_);
    }

    // Returns the number of part elements.
    int32_t readParts(THobGameObject& object, const TiXmlElement* parts)
    {
        // Goes on counting past the limit, because `continue` still runs the loop's ++index. The
        // caller can then compare the declared quantity with the real number of elements.
        int32_t index = 0;
        for (const TiXmlElement* part = parts->FirstChildElement(); part; part = part->NextSiblingElement(), ++index) {
            if (index >= THobGameObject::kMaxInstances) {
                LOG_MESSAGE(3, "%s: object \"%s\" has more than %d parts, \"%s\" left out", kReader,
                            object.GetName().c_str(), THobGameObject::kMaxInstances, attrText(part, 0));
                continue;
            }
            object.SetPartName(index, attrText(part, 0));
            readPart(object, index, part);
        }
        return index;
    }

    // Walks the part's children with one cursor. A picture is a pair of elements, path then
    // position, and moves the cursor by two; "particles" and unknown tags move it by one. Given
    // part_texture, texture_position, fx_texture, fx_position, it sets the item sprite first, then
    // the fx sprite along with its found effects.
    void readPart(THobGameObject& object, int32_t index, const TiXmlElement* part)
    {
        struct Kind {
            const char* texture;
            const char* position;
            TSceneSprite* (THobGameObject::*sprite)(int32_t);
        };
        static const Kind kKinds[] = {
            {"part_texture", "texture_position", &THobGameObject::GetItemSprite},
            {"part_mask", "mask_position", &THobGameObject::GetMaskSprite},
            {"collector_texture", "collector_position", &THobGameObject::GetCollectorSprite},
            {"fx_texture", "fx_position", &THobGameObject::GetFxSprite},
        };
        const TiXmlElement* child = part->FirstChildElement();
        while (child) {
            const Kind* kind = nullptr;
            for (const Kind& k : kKinds)
                if (hasTag(child, k.texture))
                    kind = &k;
            if (kind) {
                const char* path = attrText(child, 0);
                const TiXmlElement* next = child->NextSiblingElement();
                // Without its position the path is dropped and the next
                // element is read as one of its own.
                if (!hasTag(next, kind->position)) {
                    child = next;
                    continue;
                }
                int32_t at[3];
                // A position with too few attributes leaves the sprite unset and adds no found
                // effects, yet the pair is still skipped as a whole.
                if (readPosition(next, at)) {
                    (object.*(kind->sprite))(index)->Set(path, at[0], at[1], at[2]);
                    if (kind->sprite == &THobGameObject::GetFxSprite)
                        readFoundEffects(object, index);
                }
                child = next->NextSiblingElement();
                continue;
            }
            if (hasTag(child, "particles"))
                for (const TiXmlElement* effect = child->FirstChildElement(); effect;
                     effect = effect->NextSiblingElement())
                    object.AddOwnEffectName(index, attrText(effect, 0));
            child = child->NextSiblingElement();
        }
    }

    // The effect files and the fade-out time are shared by the whole HOB, so each part with an fx
    // picture gets the same list. The time belongs to the object, and several such parts merely
    // set the same value again.
    void readFoundEffects(THobGameObject& object, int32_t index)
    {
        const TiXmlElement* files = TiXmlExt::childElementAt(foundEffects_, 0);
        for (const TiXmlElement* effect = files ? files->FirstChildElement() : nullptr; effect;
             effect = effect->NextSiblingElement())
            object.AddFoundEffectName(index, attrText(effect, 0));
        if (const TiXmlElement* fadeOut = TiXmlExt::childElementAt(foundEffects_, 1))
            object.SetFxFadeOutTime(attrInt(fadeOut, 0));
    }

    // Index of the first object of this HOB with that name, -1 when none.
    int32_t objectIndex(const std::string& name) const
    {
        for (int32_t i = 0; i < objectCount_; ++i)
            if (M::GetObject(hob_, i)->GetName() == name)
                return i;
        return M::kEmptySlot;
    }

    static bool holds(const std::vector<int32_t>& taken, int32_t index)
    {
        return std::find(taken.begin(), taken.end(), index) != taken.end();
    }

    // Whether the group has a member object the round does not hold yet.
    bool hasFreeMember(const char* group, const std::vector<int32_t>& taken) const
    {
        const TiXmlElement* element = findGroup(groups_, group);
        for (const TiXmlElement* member = element ? element->FirstChildElement() : nullptr; member;
             member = member->NextSiblingElement()) {
            // A member left out of the tables, for instance for its part quantity, has no index
            // and does not count as free. drawSlot can still draw it, so it repeats this test.
            const int32_t index = objectIndex(attrText(member, 0));
            if (index != M::kEmptySlot && !holds(taken, index))
                return true;
        }
        return false;
    }

    // Draws with repetition and rejects what the round already holds, instead of drawing from a
    // list of free members. In a group of 5 with 4 held, one draw in five succeeds on average, so
    // a slot may use up several random numbers.
    int32_t drawSlot(int32_t round, int32_t slot, const char* group, const std::vector<int32_t>& taken) const
    {
        if (!hasFreeMember(group, taken)) {
            LOG_MESSAGE(3, "%s: HOB %d round %d slot %d: group \"%s\" has no object left to draw, slot left empty",
                        kReader, hob_, round, slot, group);
            return M::kEmptySlot;
        }
        for (int32_t draw = 0; draw < kMaxDraws; ++draw) {
            const int32_t index = objectIndex(randomMember(groups_, group));
            if (index != M::kEmptySlot && !holds(taken, index))
                return index;
        }
        LOG_MESSAGE(3, "%s: HOB %d round %d slot %d: no new object in %d draws from group \"%s\", slot left empty",
                    kReader, hob_, round, slot, kMaxDraws, group);
        return M::kEmptySlot;
    }

    void readRounds(const TiXmlElement* rounds)
    {
        int32_t round = 0;
        for (const TiXmlElement* element = rounds ? rounds->FirstChildElement() : nullptr; element;
             element = element->NextSiblingElement(), ++round) {
            if (round >= M::kMaxRounds) {
                LOG_MESSAGE(3, "%s: HOB %d has more than %d rounds, the rest left out", kReader, hob_, M::kMaxRounds);
                return;
            }
            // Counts slot elements, not filled slots: 10 children of which 2 stay empty still give
            // 10, so code walking the round must expect empty slots.
            M::SetRoundObjectCount(round, childCount(element));
            M::SetRoundMessageBox(round, attrText(element, 0));
            M::SetRoundScript(round, attrText(element, 1));
            fillSlots(round, element);
            // Set last, once the slots are filled, since saving and loading go by this flag.
            M::SetRoundPrepared(round, true);
        }
    }

    void fillSlots(int32_t round, const TiXmlElement* element)
    {
        // Starts empty for each round: an object may appear in several rounds, but only once
        // within a round.
        std::vector<int32_t> taken;
        int32_t slot = 0;
        for (const TiXmlElement* child = element->FirstChildElement(); child && slot < M::kMaxRoundObjects;
             child = child->NextSiblingElement(), ++slot) {
            const char* group = attrText(child, 0);
            int32_t index = M::kEmptySlot;
            // A second attribute names the object outright; without it, one is drawn from the
            // group. An object already held by an earlier slot is not placed again: if slot 0
            // holds object 7 and slot 3 names it too, slot 3 becomes -1.
            if (const char* fixed = TiXmlExt::attributeValueAt(child, 1)) {
                index = objectIndex(fixed);
                if (index == M::kEmptySlot)
                    LOG_MESSAGE(3, "%s: HOB %d round %d slot %d names no object \"%s\", slot left empty", kReader,
                                hob_, round, slot, fixed);
                else if (holds(taken, index))
                    index = M::kEmptySlot;
            } else {
                index = drawSlot(round, slot, group, taken);
            }
            // Written for empty slots as well, so that an index from an earlier reading of the
            // file does not survive.
            M::SetRoundSlot(round, slot, index);
            if (index != M::kEmptySlot)
                taken.push_back(index);
        }
    }

    void readParticles(const TiXmlElement* particles)
    {
        for (const TiXmlElement* element = particles ? particles->FirstChildElement() : nullptr; element;
             element = element->NextSiblingElement()) {
            // With "Z" of -10 as the second attribute, z is -10 and preTime stays 0. With
            // "pre_time" of 2 second and no third attribute, preTime is 2 and z stays -40.
            double preTime = 0.0;
            double z = kDefaultParticleZ;
            const TiXmlAttribute* second = TiXmlExt::attributeAt(element, 1);
            const TiXmlAttribute* third = TiXmlExt::attributeAt(element, 2);
            // "pre_time" counts only second; "Z" second or third after "pre_time".
            if (second && std::strcmp(second->Name(), "pre_time") == 0) {
                preTime = second->DoubleValue();
                if (third && std::strcmp(third->Name(), "Z") == 0)
                    z = third->DoubleValue();
            } else if (second && std::strcmp(second->Name(), "Z") == 0) {
                z = second->DoubleValue();
            }
            M::AddParticle(attrText(element, 0), preTime, z);
        }
    }

    void readSprites(const TiXmlElement* sprites)
    {
        // Skipped elements count too, because the index decides a sprite's role: if the first
        // element has no position, the second still becomes sprite 1, the exit sign.
        int32_t index = 0;
        for (const TiXmlElement* element = sprites ? sprites->FirstChildElement() : nullptr; element;
             element = element->NextSiblingElement(), ++index) {
            int32_t at[3];
            const TiXmlElement* position = TiXmlExt::childElementAt(element, 1);
            if (!position || !readPosition(position, at)) {
                LOG_MESSAGE(3, "%s: HOB %d sprite %d has no position, skipped", kReader, hob_, index);
                continue;
            }
            M::SetHobSprite(index, attrText(TiXmlExt::childElementAt(element, 0), 0), at[0], at[1], at[2]);
        }
    }

    int32_t hob_;
    const TiXmlDocument& document_;
    const TiXmlElement* groups_ = nullptr;
    const TiXmlElement* foundEffects_ = nullptr;
    int32_t objectCount_ = 0;
};

}  // namespace

void Initialize()
{
    // The list is read twice, first for the count, then for names and paths. If it cannot be
    // opened, the count set here is 0.
    M::SetHobCount(GetHOBScenesQuantity());
    ParseListFile();
}

int32_t GetHOBScenesQuantity()
{
    int32_t count = 0;
    readList([&count](const TiXmlDocument& document) {
        count = childCount(TiXmlExt::getFirstChildChecked(&document, "hob_list"));
    });
    return count;
}

void ParseListFile()
{
    readList([](const TiXmlDocument& document) {
        const TiXmlElement* list = TiXmlExt::getFirstChildChecked(&document, "hob_list");
        int32_t hob = 0;
        // An entry's place in the list becomes its HOB index; entries past the tenth are ignored.
        for (const TiXmlElement* entry = list->FirstChildElement(); entry && hob < M::kMaxHobs;
             entry = entry->NextSiblingElement(), ++hob) {
            const std::string name = TiXmlExt::readAttrChecked<std::string>(entry, "name");
            const std::string path = TiXmlExt::readAttrChecked<std::string>(entry, "path");
            M::SetHobName(hob, name.c_str());
            M::SetHobPath(hob, path.c_str());
        }
    });
}

void InitializeHOBFromXml(int32_t hob)
{
    // The setters fill the current HOB: it must be this one.
    M::SetCurrentHob(hob);
    readHob(hob, [hob](const TiXmlDocument& document) { HobReader(hob, document).read(); });
}

// `round` counts from 0 among the children of the root's third element, where HobReader::read
// finds the rounds too. The result is the number of slot elements in the file, even beyond the 12
// the tables hold.
int32_t GetHiddenObjectsQuantityFromXml(int32_t hob, int32_t round)
{
    int32_t count = 0;
    readHob(hob, [&count, round](const TiXmlDocument& document) {
        const TiXmlElement* rounds = TiXmlExt::childElementAt(TiXmlExt::getFirstChildChecked(&document, "hob"), 2);
        count = childCount(TiXmlExt::childElementAt(rounds, round));
    });
    return count;
}

int32_t GetGroupElementsQuantity(int32_t hob, const char* group)
{
    int32_t count = 0;
    readHob(hob, [&count, group](const TiXmlDocument& document) {
        count = childCount(findGroup(groupsOf(document), group));
    });
    return count;
}

// Makes a single draw without regard to what a round already holds. A file that cannot be opened
// gives "", the same as an empty group.
std::string GetRandomObjectFromGroup(int32_t hob, const char* group)
{
    std::string name;
    readHob(hob, [&name, group](const TiXmlDocument& document) { name = randomMember(groupsOf(document), group); });
    return name;
}

}  // namespace THiddenObjectsXmlParser
