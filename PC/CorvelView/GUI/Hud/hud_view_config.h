#pragma once
// The two numbers the HUD of levels and puzzles takes from its content file
// "GUI/HUD/config.xml": how many inventory slots its bar shows and how fast
// the inventory panel slides open and shut.  The HUD makes one when it builds
// the level or puzzle HUD and deletes it at the HUD's shut-down, so a changed
// file takes effect the next time a level or puzzle is entered; the object is
// not registered with the resource watcher.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/resource_update_listener.h"

namespace Hud {

struct TConfig : public ResourceUpdateCallback {
    // The file, as a resource path.
    static constexpr const char* kFileName = "GUI/HUD/config.xml";
    // The most inventory slots the bar shows; a larger count read from the
    // file is cut to it (logged), so the HUD never builds a slot table from a
    // stray number.
    static constexpr uint32_t kMaxVisibleItems = 64;

    // Both values 0, then reads the file.
    TConfig();
    ~TConfig() override = default;

    // Reads the file: "hud_config"/"inventory"/"num_visible_items" "value"
    // (an unsigned number) and then "open_close_speed" "px_per_sec" (a
    // double), each stored as soon as it is read; a slot count above
    // kMaxVisibleItems is cut to it.  A file that cannot be read
    // or parsed, or lacks an element or a valid value, is logged at level 3
    // and leaves what was stored before the failure.
    void load();
    // Logs the change at level 4 and reads the file again.
    void resourceChanged(const std::string& path) override;

    // Slot widgets "inventory_slot_1" up to this number.
    uint32_t numVisibleItems;
    // Pixels per second of the inventory panel's slide.
    double openCloseSpeed;
};

}  // namespace Hud
