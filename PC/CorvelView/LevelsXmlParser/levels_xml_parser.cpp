/*
 * Turns the kept texts of the level files into object models, object views and background layers.
 * Loading stores a name and the raw text per level in gLevels; a later fill operation goes through
 * readLevel, which parses that text again and passes the root element on with a FileReader for
 * logged reads by position. Models and views number their objects through the same forEachObject,
 * so object k of the one is object k of the other. A level's models must be filled before its
 * views, because the looks take their position from the model. Entries of gLevels count as present
 * below gLevelsQuantity, which isRead checks.
 */
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>

#include "CorvelModel/interactive_object_model.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GameStates/Level/level_background_view.h"
#include "CorvelView/InteractiveObjects/interactive_object_look.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "bounded_text/bounded_text.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// The level view keeps the name in a buffer of this size.
constexpr size_t kLevelNameSize = 64;

// What is kept of one level. The name is a copy because the attribute it comes from belongs to the
// parsed list; the file's text is owned here until freeLevels or the next load releases it.
struct LevelText {
    char name[kLevelNameSize];
    std::unique_ptr<char[]> text;
    uint32_t length;
};

// Slots 0 to gLevelsQuantity - 1 hold levels, without gaps; the slots after them hold nothing to
// parse.
LevelText gLevels[TLevelsXmlParser::kMaxLevels];
int32_t gLevelsQuantity = 0;
int32_t gLevelModelsInitialized = 0;

// Positional reads from one file that log what the file lacks, so that the
// caller skips that part and reads on.
class FileReader {
public:
    // Just the pointer is kept, so the file name must outlive the reader. The callers pass a name
    // in gLevels or a string that lives through the parse.
    explicit FileReader(const char* file) : file_(file) {}

    // The text of the attribute at `position`, or null (logged).
    const char* text(const TiXmlElement* element, int position) const
    {
        // Positions count from 0 in the code and from 1 in the messages: a missing position 0 is
        // reported as attribute 1. The returned text belongs to the element and is gone with its
        // document.
        const char* value = TiXmlExt::attributeValueAt(element, position);
        if (!value)
            LOG_MESSAGE(3, "TLevelsXmlParser: <%s> in \"%s\" has no attribute %i; skipped", element->Value(), file_,
                        position + 1);
        return value;
    }
    // The attribute at `position` converted to T; false (logged) when it is
    // absent.  A text that does not convert throws TiXmlExt::ValueException.
    template <class T>
    bool value(const TiXmlElement* element, int position, T& out) const
    {
        // The attribute is found by position but converted by its name, since that is what the
        // checked conversion takes.
        const TiXmlAttribute* attribute = TiXmlExt::attributeAt(element, position);
        if (!attribute) {
            // Called for its log message alone; the result is known to be null.
            text(element, position);
            return false;
        }
        out = TiXmlExt::readAttrChecked<T>(element, attribute->Name());
        return true;
    }
    // x, y, z from the first three attributes.
    template <class T>
    bool triple(const TiXmlElement* element, T& x, T& y, T& z) const
    {
        // Stops at the first missing attribute, so x may already be written when y is absent. The
        // outputs are usable as a position only when this returns true.
        return value(element, 0, x) && value(element, 1, y) && value(element, 2, z);
    }
    // The child element at `position`, or null (logged).
    const TiXmlElement* child(const TiXmlElement* element, int position) const
    {
        const TiXmlElement* found = TiXmlExt::childElementAt(element, position);
        if (!found)
            LOG_MESSAGE(3, "TLevelsXmlParser: <%s> in \"%s\" has no child %i; skipped", element->Value(), file_,
                        position + 1);
        return found;
    }
    const char* file() const { return file_; }

private:
    const char* file_;
};

bool isNamed(const TiXmlElement* element, const char* name)
{
    // Null is accepted and matches no name, so the result of a lookup for an optional child can be
    // tested directly.
    return element && std::strcmp(element->Value(), name) == 0;
}

void freeLevels()
{
    for (LevelText& level : gLevels) {
        level.name[0] = 0;
        level.text.reset();
        level.length = 0;
    }
    gLevelsQuantity = 0;
    gLevelModelsInitialized = 0;
}

// Reads the list's levels after those read so far; a level file that cannot
// be read ends the list.
void readLocationsList(const TiXmlDocument& document, const FileReader& reader)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "locations_list");
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        // Tested before the entry is looked at, so the slot index used further down stays below
        // kMaxLevels.
        if (gLevelsQuantity >= TLevelsXmlParser::kMaxLevels) {
            LOG_MESSAGE(3, "TLevelsXmlParser: \"%s\" lists more than %i levels; <%s> and those after it are skipped",
                        reader.file(), TLevelsXmlParser::kMaxLevels, entry->Value());
            return;
        }
        const char* name = reader.text(entry, 0);
        const char* path = name ? reader.text(entry, 1) : nullptr;
        // An entry without a name or a path takes no index, and the levels after it move up: of
        // the entries A, B without a path, and C, A becomes level 0 and C level 1.
        if (!path)
            continue;
        uint32_t length = 0;
        std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(path, &length));
        if (!text) {
            LOG_MESSAGE(3, "TLevelsXmlParser: could not open file \"%s\"", path);
            return;
        }
        // The slot is filled and counted only once the text is in hand, so a file that cannot be
        // read leaves no half-filled level behind.
        LevelText& level = gLevels[gLevelsQuantity];
        copyTextBounded(level.name, name, "TLevelsXmlParser: level name");
        level.text = std::move(text);
        level.length = length;
        ++gLevelsQuantity;
    }
}

bool isRead(int32_t level)
{
    // The value for "no level", 2147483647, fails the upper test like any other index past the
    // end.
    if (level >= 0 && level < gLevelsQuantity)
        return true;
    LOG_MESSAGE(3, "TLevelsXmlParser: level %i was not read (%i levels)", level, gLevelsQuantity);
    return false;
}

// Parses a level's text and hands its root element to `fill`; a text that
// does not parse or lacks a required element is logged under the level's name.
template <class Fill>
void readLevel(int32_t level, Fill fill)
{
    if (!isRead(level))
        return;
    // The entry is taken by reference and used during the parse, so `fill` must not free or reload
    // the levels.
    const LevelText& entry = gLevels[level];
    XmlFileReader::readText(XML_FILE_READER_CALLER, "TLevelsXmlParser", entry.name, entry.text.get(), entry.length,
                            [&entry, &fill](const TiXmlDocument& document) {
                                // The reader gets the level's name because the file's path is not
                                // kept; messages about a level file therefore show that name. The
                                // elements belong to the document, so `fill` must not store
                                // pointers to them.
                                fill(TiXmlExt::getFirstChildChecked(&document, "level"), FileReader(entry.name));
                            });
}

// Calls `fill` (index, element) for each object of the level, in file order,
// up to the model table's size.
template <class Fill>
void forEachObject(const TiXmlElement* root, const FileReader& reader, Fill fill)
{
    int32_t index = 0;
    // Starts at child 1 because child 0 is the background: the second child of the root is object
    // 0. The index rises for an element that `fill` skips too, which keeps the numbering of models
    // and views the same.
    for (const TiXmlElement* object = TiXmlExt::childElementAt(root, 1); object;
         object = object->NextSiblingElement(), ++index) {
        if (index >= TInteractiveObjectsModel::kObjectsPerLevel) {
            LOG_MESSAGE(3, "TLevelsXmlParser: \"%s\" has more than %i objects; <%s> and those after it are skipped",
                        reader.file(), TInteractiveObjectsModel::kObjectsPerLevel, object->Value());
            return;
        }
        fill(index, object);
    }
}

// Fills one model from its element, in the order of the element's children. A missing part is
// skipped and the others are still read, but an object without a name is left untouched
// altogether.
void fillModel(TInteractiveObjectModel& model, const TiXmlElement* object, const FileReader& reader)
{
    const char* name = reader.text(object, 0);
    if (!name)
        return;
    model.SetName(name);
    if (const TiXmlElement* states = reader.child(object, 0)) {
        int32_t index = 0;
        for (const TiXmlElement* state = states->FirstChildElement(); state;
             state = state->NextSiblingElement(), ++index) {
            if (index >= TInteractiveObjectModel::kStatesQuantity) {
                LOG_MESSAGE(3, "TLevelsXmlParser: object \"%s\" in \"%s\" has more than %i states; <%s> and those "
                               "after it are skipped",
                            model.GetName(), reader.file(), TInteractiveObjectModel::kStatesQuantity,
                            state->Value());
                // Leaves the state loop alone; the starting state, position and script of the
                // object are still read.
                break;
            }
            // A state without a name keeps its index: the states after it keep theirs.
            if (const char* stateName = reader.text(state, 0))
                model.SetStateName(index, stateName);
        }
    }
    // The starting state is given by its name, so it is set after the loop has stored the names of
    // the states.
    if (const TiXmlElement* start = reader.child(object, 1))
        if (const char* startName = reader.text(start, 0))
            model.SetCurrentState(startName);
    // Index of the child after the states (0) and the starting state (1). Without "position" the
    // script is child 2; with it, the script is child 3. The lookup below bypasses the reader
    // because the position is optional and its absence needs no message.
    int next = 2;
    const TiXmlElement* position = TiXmlExt::childElementAt(object, next);
    if (isNamed(position, "position")) {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        // Read into locals first, so an incomplete position changes neither the current nor the
        // initial position of the model.
        if (reader.triple(position, x, y, z)) {
            model.SetPosition(x, y, z);
            model.SetInitialPosition(x, y, z);
        }
        // Outside the test above on purpose of position: an incomplete "position" still occupies
        // its place among the children, and the script still comes after it.
        ++next;
    }
    if (const TiXmlElement* script = reader.child(object, next))
        if (const char* path = reader.text(script, 0))
            model.SetScriptPath(path);
}

void addLayer(const TiXmlElement* layer, const FileReader& reader)
{
    const char* texture = reader.text(layer, 0);
    const TiXmlElement* position = texture ? reader.child(layer, 0) : nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    // A layer without a texture or a full position is dropped whole, its particles included.
    if (!position || !reader.triple(position, x, y, z))
        return;
    // AddParticles is given no layer, so the order of calls is what ties effects to a layer: each
    // layer goes first and its own effects follow before the next layer.
    TLevelBackgroundView::AddLayer(texture, x, y, z);
    const TiXmlElement* particles = layer->FirstChildElement("particles");
    if (!particles)
        return;
    for (const TiXmlElement* effect = particles->FirstChildElement(); effect; effect = effect->NextSiblingElement()) {
        const char* file = reader.text(effect, 0);
        if (!file)
            continue;
        double offset = 0.0;
        // The start offset is optional. Looking for the attribute first avoids the reader's
        // message when it is absent, and the offset then stays 0.
        if (TiXmlExt::attributeAt(effect, 1))
            reader.value(effect, 1, offset);
        TLevelBackgroundView::AddParticles(file, offset);
    }
}


// "left", "center", "right" (or "top", "center", "bottom") as 0, 1, 2; any
// other text is logged and keeps 0.
int32_t alignmentOf(const char* text, const char* first, const char* last)
{
    // The caller supplies the two outer words, so one function serves both axes: with "top" and
    // "bottom", the text "bottom" gives 2, while "left" is logged and gives 0. The comparison is
    // case-sensitive.
    if (std::strcmp(text, first) == 0)
        return 0;
    if (std::strcmp(text, "center") == 0)
        return 1;
    if (std::strcmp(text, last) == 0)
        return 2;
    LOG_MESSAGE(3, "Allignment \"%s\" is not supported", text);
    return 0;
}

// The text of a look from "state_text": its first child holds the key; the
// font, position, alignment, size and material are found among the siblings
// after that child.  A text without its font or position is logged and left out.
void readText(TInteractiveObjectLook& look, const TiXmlElement* stateText, const FileReader& reader)
{
    const TiXmlElement* keyElement = reader.child(stateText, 0);
    const char* key = keyElement ? reader.text(keyElement, 0) : nullptr;
    if (!key)
        return;
    bool hasFont = false;
    bool hasPosition = false;
    // The siblings may come in any order, and a repeated element overwrites the earlier one.
    // Values go straight into the look as they are found, before it is known whether the text is
    // complete.
    for (const TiXmlElement* e = keyElement->NextSiblingElement(); e; e = e->NextSiblingElement()) {
        if (isNamed(e, "text_font")) {
            if (const char* font = reader.text(e, 0)) {
                copyTextBounded(look.textFont, font, "TLevelsXmlParser: text font");
                hasFont = true;
            }
        } else if (isNamed(e, "text_position")) {
            // Assigned rather than only raised, so the last "text_position" decides: an incomplete
            // one after a good one makes the text count as lacking its position.
            hasPosition = reader.triple(e, look.textX, look.textY, look.textZ);
        } else if (isNamed(e, "text_alignment")) {
            if (const char* horizontal = reader.text(e, 0))
                look.horizontalAlignment = alignmentOf(horizontal, "left", "right");
            if (const char* vertical = reader.text(e, 1))
                look.verticalAlignment = alignmentOf(vertical, "top", "bottom");
        } else if (isNamed(e, "text_size")) {
            // The && is there for its order: the height is read only when the width was present. A
            // width without a height is still stored.
            reader.value(e, 0, look.textWidth) && reader.value(e, 1, look.textHeight);
        } else if (isNamed(e, "text_material")) {
            if (const char* material = reader.text(e, 0))
                copyTextBounded(look.textMaterialPath, material, "TLevelsXmlParser: text material");
        }
    }
    if (!hasFont || !hasPosition) {
        // The message names one element; when both are missing it is "text_font".
        LOG_MESSAGE(3, "TLevelsXmlParser: the text \"%s\" in \"%s\" lacks \"%s\"; left out", key, reader.file(),
                    hasFont ? "text_position" : "text_font");
        return;
    }
    // The key is written last and for a complete text only. A look whose text is left out keeps
    // the key it came with, even though other text fields may have been filled.
    copyTextBounded(look.textKey, key, "TLevelsXmlParser: text key");
}

// What readLooks finds for one state. `over` and `down` hold a look only when their flags are set,
// and `particles` points into the parsed document, so it is good only while the level's `fill`
// runs.
struct StateLooks {
    TInteractiveObjectLook normal;
    TInteractiveObjectLook over;
    TInteractiveObjectLook down;
    bool hasOver = false;
    bool hasDown = false;
    const TiXmlElement* particles = nullptr;
};

// A look of the over or down kind: the normal look's pivot, material, cursor,
// V-smell flag, fades and particle flag with its own texture, no text, never
// an animation set.
void deriveLook(TInteractiveObjectLook& look, const TInteractiveObjectLook& normal, const char* texture)
{
    // Clearing first matters because not every field is copied below: the others, `draggable`
    // among them, keep what Clear gives them.
    look.Clear();
    copyTextBounded(look.texturePath, texture, "TLevelsXmlParser: texture path");
    // The whole buffer can be copied since both sides are the same field of the same type, and the
    // text was already cut to fit when the normal look was filled.
    std::memcpy(look.materialPath, normal.materialPath, sizeof look.materialPath);
    look.pivotX = normal.pivotX;
    look.pivotY = normal.pivotY;
    look.x = normal.x;
    look.y = normal.y;
    look.z = normal.z;
    look.cursorKind = normal.cursorKind;
    look.isVSmellSpot = normal.isVSmellSpot;
    look.fadeIn = normal.fadeIn;
    look.fadeOut = normal.fadeOut;
    look.particlesImmediateStop = normal.particlesImmediateStop;
    look.loaded = 1;
}

// The looks of a state from its "state_texture" and the elements after it;
// false when the state has none.
bool readLooks(StateLooks& looks, const TiXmlElement* state, const TInteractiveObjectModel& model,
               const FileReader& reader)
{
    // Elements before "state_texture" are not looked at: the loop below starts at its next
    // sibling.
    const TiXmlElement* texture = state->FirstChildElement("state_texture");
    const char* path = texture ? reader.text(texture, 0) : nullptr;
    if (!path)
        return false;
    TInteractiveObjectLook& normal = looks.normal;
    normal.Clear();
    copyTextBounded(normal.texturePath, path, "TLevelsXmlParser: texture path");
    // The number of attributes decides, not their content: a texture path alone gives 0, a path
    // with a second attribute gives 1.
    normal.isAnimationSet = TiXmlExt::attributeCount(texture) >= 2 ? 1 : 0;
    // The position comes from the model and not from the file, which is why the model must have
    // been filled before the views.
    normal.x = model.GetX();
    normal.y = model.GetY();
    normal.z = model.GetLayer();
    normal.cursorKind = 0;
    // The paths are only noted during the loop. The over and down looks copy the normal one, which
    // is complete after the last sibling: a "state_fade_in" that follows "state_texture_over"
    // still reaches the over look.
    const char* overPath = nullptr;
    const char* downPath = nullptr;
    // "QUILLBLADE", "stinky_shit" and "particles_immediate_stop" count by being present, and their
    // attributes are not read. An element with an unlisted name is passed over without a message.
    for (const TiXmlElement* e = texture->NextSiblingElement(); e; e = e->NextSiblingElement()) {
        if (isNamed(e, "state_texture_over"))
            overPath = reader.text(e, 0);
        else if (isNamed(e, "state_texture_down"))
            downPath = reader.text(e, 0);
        else if (isNamed(e, "state_pivot"))
            reader.value(e, 0, normal.pivotX) && reader.value(e, 1, normal.pivotY);
        else if (isNamed(e, "QUILLBLADE"))
            normal.draggable = 1;
        else if (isNamed(e, "state_text"))
            readText(normal, e, reader);
        else if (isNamed(e, "state_material")) {
            if (const char* material = reader.text(e, 0))
                copyTextBounded(normal.materialPath, material, "TLevelsXmlParser: material path");
        } else if (isNamed(e, "state_cursor")) {
            if (const char* cursor = reader.text(e, 0))
                normal.cursorKind = TCursorView::GetKindByName(cursor);
        } else if (isNamed(e, "stinky_shit"))
            normal.isVSmellSpot = 1;
        else if (isNamed(e, "state_fade_in"))
            reader.value(e, 0, normal.fadeIn);
        else if (isNamed(e, "state_fade_out"))
            reader.value(e, 0, normal.fadeOut);
        else if (isNamed(e, "particles_immediate_stop"))
            normal.particlesImmediateStop = 1;
        else if (isNamed(e, "particles"))
            looks.particles = e;
    }
    // Set before the derived looks are made, once the normal look has all its values.
    normal.loaded = 1;
    looks.hasOver = overPath != nullptr;
    looks.hasDown = downPath != nullptr;
    if (overPath)
        deriveLook(looks.over, normal, overPath);
    if (downPath)
        deriveLook(looks.down, normal, downPath);
    return true;
}

void fillView(int32_t slot, TInteractiveObjectModel& model, const TiXmlElement* object, const FileReader& reader)
{
    // The same test as in fillModel, so an object skipped there for want of a name gets no view
    // either.
    if (!reader.text(object, 0))
        return;
    TInteractiveObjectsView::AttachObject(slot, &model);
    if (const TiXmlElement* states = reader.child(object, 0)) {
        int32_t index = 0;
        // The same limit as in fillModel, here without a message.
        for (const TiXmlElement* state = states->FirstChildElement();
             state && index < TInteractiveObjectModel::kStatesQuantity; state = state->NextSiblingElement(), ++index) {
            // A fresh set for each state, so the flags and the particles of one state cannot carry
            // over to the next.
            StateLooks looks;
            // Skipping still raises the index, so a state without looks keeps its number and the
            // later ones match the state names in the model.
            if (!readLooks(looks, state, model, reader))
                continue;
            // The third argument tells the looks apart: 0 is the normal one, 1 the over one, 2 the
            // down one.
            TInteractiveObjectsView::SetObjectLook(slot, index, 0, looks.normal);
            if (looks.hasOver)
                TInteractiveObjectsView::SetObjectLook(slot, index, 1, looks.over);
            if (looks.hasDown)
                TInteractiveObjectsView::SetObjectLook(slot, index, 2, looks.down);
            if (looks.particles)
                for (const TiXmlElement* effect = looks.particles->FirstChildElement(); effect;
                     effect = effect->NextSiblingElement())
                    if (const char* file = reader.text(effect, 0)) {
                        double offset = 0.0;
                        if (TiXmlExt::attributeAt(effect, 1))
                            reader.value(effect, 1, offset);
                        TInteractiveObjectsView::AddObjectParticleEffect(slot, index, file, offset);
                    }
        }
    }
    // The mask follows the script: after "position" when there is one.
    const int maskAt = isNamed(TiXmlExt::childElementAt(object, 2), "position") ? 4 : 3;
    // With a position the children are states 0, start 1, position 2, script 3, mask 4; without it
    // the script is 2 and the mask 3. The mask is optional, so its absence is not logged.
    const TiXmlElement* mask = TiXmlExt::childElementAt(object, maskAt);
    if (!mask)
        return;
    const char* texture = reader.text(mask, 0);
    const TiXmlElement* position = mask->FirstChildElement("mask_position");
    if (!position)
        LOG_MESSAGE(3, "TLevelsXmlParser: the mask of \"%s\" in \"%s\" has no \"mask_position\"; skipped",
                    model.GetName(), reader.file());
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    // Tested together so that a missing texture and a missing "mask_position" have both been
    // logged by now. Nothing is handed to the view unless the mask is complete.
    if (!texture || !position || !reader.triple(position, x, y, z))
        return;
    // Without "mask_cursor" the kind stays 0, the same default the normal look has.
    int32_t cursor = 0;
    if (const TiXmlElement* maskCursor = mask->FirstChildElement("mask_cursor"))
        if (const char* name = reader.text(maskCursor, 0))
            cursor = TCursorView::GetKindByName(name);
    const int32_t vSmell = mask->FirstChildElement("stinky_shit") ? 1 : 0;
    TInteractiveObjectsView::SetObjectMask(slot, x, y, z, texture, cursor, vSmell);
}

}  // namespace

namespace TLevelsXmlParser {

void Initialize()
{
    LoadLocationsXmlFileTexts();
    // Must follow the load, which produces the count. Levels dropped for a missing attribute or
    // after an unreadable file are not in it.
    TLevelsManager::SetLevelsQuantity(gLevelsQuantity);
}

void LoadLocationsXmlFileTexts()
{
    // readLocationsList appends at gLevelsQuantity, so without this a second load would add the
    // levels again after the old ones. It also means that a list that cannot be read leaves no
    // levels.
    freeLevels();
    const std::string path = std::string(TSystemSettings::GetEpisodeFolderName()) + "/Locations/locationsList.xml";
    XmlFileReader::read(XML_FILE_READER_CALLER, "TLevelsXmlParser", path.c_str(),
                        [&path](const TiXmlDocument& document) {
                            // The reader keeps a pointer into `path`, which is declared outside
                            // the call and so lives through the parse.
                            readLocationsList(document, FileReader(path.c_str()));
                        });
}

void InitializeLevelModels()
{
    for (int32_t level = 0; level < gLevelsQuantity; ++level)
        InitializeLevelModelFromXml(level);
    gLevelModelsInitialized = 1;
}

void FreeLocationsXmlFileTexts()
{
    // After this the fill operations find no level: they log and return until the texts are loaded
    // again.
    freeLevels();
}

const char* GetLevelName(int32_t index)
{
    // The pointer leads into the table itself, so freeing or reloading the levels changes the text
    // behind it. A caller that needs the name longer must copy it.
    return isRead(index) ? gLevels[index].name : "";
}

void InitializeLevelModelFromXml(int32_t level)
{
    readLevel(level, [level](const TiXmlElement* root, const FileReader& reader) {
        forEachObject(root, reader, [level, &reader](int32_t index, const TiXmlElement* object) {
            // An object for which the table gives no model is skipped, and the index still moves
            // on.
            if (TInteractiveObjectModel* model = TInteractiveObjectsModel::GetObject(level, index))
                fillModel(*model, object, reader);
        });
    });
}

void InitializeLevelViewFromXml(int32_t level)
{
    readLevel(level, [level](const TiXmlElement* root, const FileReader& reader) {
        forEachObject(root, reader, [level, &reader](int32_t index, const TiXmlElement* object) {
            if (TInteractiveObjectModel* model = TInteractiveObjectsModel::GetObject(level, index))
                fillView(index, *model, object, reader);
        });
    });
}

void InitializeLevelBackgroundViewFromXml(int32_t level)
{
    readLevel(level, [](const TiXmlElement* root, const FileReader& reader) {
        // Child 0 of the root, the one forEachObject steps over.
        const TiXmlElement* background = reader.child(root, 0);
        if (!background)
            return;
        int32_t count = 0;
        for (const TiXmlElement* layer = background->FirstChildElement(); layer;
             layer = layer->NextSiblingElement(), ++count) {
            // Counts the layer elements met, including those addLayer drops, so the limit applies
            // to the file's entries and not to the layers added.
            if (count >= kMaxLayers) {
                LOG_MESSAGE(3, "TLevelsXmlParser: \"%s\" has more than %i background layers; <%s> and those after "
                               "it are skipped",
                            reader.file(), kMaxLayers, layer->Value());
                return;
            }
            addLayer(layer, reader);
        }
    });
}

}  // namespace TLevelsXmlParser
