#pragma once
// A sample episode's locations list and level files for the level tests,
// written into a PhysicsFS sandbox: level 0 "hall" with a background layer
// and two objects ("key" with looks, a position and a mask; "door" without a
// position), level 1 "cellar" with a background and no objects.  The names
// of the elements and attributes read by position can be chosen, since the
// reader must not depend on them.

#include <cstring>
#include <string>
#include <utility>

#include "test_support/physfs_sandbox.h"

namespace LevelFiles {

struct Names {
    // Attributes 1 to 3.
    const char* a;
    const char* b;
    const char* c;
    // Elements: background, layer, layer position, object, states, state,
    // starting state, script, mask.
    const char* background;
    const char* layer;
    const char* layerPosition;
    const char* object;
    const char* states;
    const char* state;
    const char* start;
    const char* script;
    const char* mask;
};

constexpr Names kUsualNames = {"name", "value", "z", "background", "layer", "pos", "object",
                               "states", "state", "start", "script", "mask"};
constexpr Names kOtherNames = {"q", "w", "e", "b1", "b2", "b3", "thing", "list", "st", "begin", "lua", "hit"};

inline std::string replaced(std::string text, const Names& n)
{
    const std::pair<const char*, const char*> keys[] = {
        {"{A}", n.a},           {"{B}", n.b},         {"{C}", n.c},         {"{BG}", n.background},
        {"{LAYER}", n.layer},   {"{LPOS}", n.layerPosition}, {"{OBJ}", n.object}, {"{STATES}", n.states},
        {"{STATE}", n.state},   {"{START}", n.start}, {"{SCRIPT}", n.script}, {"{MASK}", n.mask}};
    for (const auto& key : keys)
        for (size_t at = text.find(key.first); at != std::string::npos; at = text.find(key.first, at))
            text.replace(at, std::strlen(key.first), key.second);
    return text;
}

inline void writeSample(const PhysFsSandbox& fs, const Names& n)
{
    fs.write("episode01/locations/locationslist.xml",
             replaced("<locations_list><l {A}=\"hall\" {B}=\"episode01/locations/hall.xml\"/>"
                      "<l {A}=\"cellar\" {B}=\"episode01/locations/cellar.xml\"/></locations_list>",
                      n));
    fs.write("episode01/locations/hall.xml",
             replaced("<level>"
                      "<{BG}><{LAYER} {A}=\"levels/sky.png\"><{LPOS} {A}=\"0\" {B}=\"0\" {C}=\"-10\"/>"
                      "<particles><fx {A}=\"particles/mist.psysl\" {B}=\"1.5\"/></particles></{LAYER}></{BG}>"
                      "<{OBJ} {A}=\"key\"><{STATES}>"
                      "<{STATE} {A}=\"lying\"><state_texture {A}=\"levels/key.png\"/>"
                      "<state_texture_over {A}=\"levels/key_over.png\"/>"
                      "<state_pivot {A}=\"0.5\" {B}=\"0.25\"/><state_material {A}=\"materials/glow.mat\"/>"
                      "<state_cursor {A}=\"Take\"/><stinky_shit/><state_fade_in {A}=\"0.5\"/>"
                      "<state_fade_out {A}=\"0.75\"/><particles_immediate_stop/>"
                      "<state_text><key {A}=\"texts/key\"/><text_font {A}=\"small\"/>"
                      "<text_position {A}=\"4\" {B}=\"5\" {C}=\"6\"/>"
                      "<text_alignment {A}=\"center\" {B}=\"bottom\"/><text_size {A}=\"80\" {B}=\"20\"/>"
                      "</state_text>"
                      "<particles><fx {A}=\"particles/glint.psysl\"/><fx {A}=\"particles/dust.psysl\" {B}=\"2\"/>"
                      "</particles></{STATE}>"
                      "<{STATE} {A}=\"taken\"/>"
                      "<{STATE} {A}=\"spinning\"><state_texture {A}=\"anims/key.animset\" {B}=\"1\"/>"
                      "<state_texture_down {A}=\"levels/key_down.png\"/></{STATE}>"
                      "</{STATES}><{START} {A}=\"lying\"/>"
                      "<position {A}=\"120\" {B}=\"340\" {C}=\"2\"/>"
                      "<{SCRIPT} {A}=\"episode01/scripts/key.lua\"/>"
                      "<{MASK} {A}=\"levels/key_mask.png\"><mask_position {A}=\"100\" {B}=\"300\" {C}=\"1\"/>"
                      "<mask_cursor {A}=\"Take\"/><stinky_shit/></{MASK}>"
                      "</{OBJ}>"
                      "<{OBJ} {A}=\"door\"><{STATES}><{STATE} {A}=\"closed\"/><{STATE} {A}=\"open\"/></{STATES}>"
                      "<{START} {A}=\"closed\"/><{SCRIPT} {A}=\"episode01/scripts/door.lua\"/></{OBJ}>"
                      "</level>",
                      n));
    fs.write("episode01/locations/cellar.xml",
             replaced("<level><{BG}><{LAYER} {A}=\"levels/cellar.png\"><{LPOS} {A}=\"0\" {B}=\"0\" {C}=\"0\"/>"
                      "</{LAYER}></{BG}></level>",
                      n));
}

}  // namespace LevelFiles
