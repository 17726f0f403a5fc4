#pragma once
// The hot reload of one GUI: watches every file its layout was read from
// (the layout, its includes, its templates) and reloads the manager when one
// changes.  The reload replaces this listener with a new one, which watches
// the files of the new read; the running call touches nothing of the old
// listener afterwards.
//
// Main thread only (the resource update listener calls it inside the frame's
// update).

#include <string>
#include <vector>

#include "engine/resource_update_listener.h"

namespace Gui {

class GuiManager;

class GuiUpdateListener : public ResourceUpdateCallback {
public:
    explicit GuiUpdateListener(GuiManager& manager) : manager_(manager) {}

    // Watches the file; a path already watched changes nothing.  Paths are
    // watched in lower case, as the resources are stored.
    void addFile(const std::string& path);
    const std::vector<std::string>& getFiles() const { return files_; }

    // Reloads the manager, logging a failure with the exception's class.
    void resourceChanged(const std::string& path) override;

private:
    GuiManager& manager_;
    std::vector<std::string> files_;
};

}  // namespace Gui
