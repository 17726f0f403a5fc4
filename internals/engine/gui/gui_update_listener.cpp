#include "engine/gui/gui_update_listener.h"

#include <algorithm>

#include "engine/gui/gui_exception.h"
#include "engine/gui/gui_manager.h"
#include "engine/resource_man.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace Gui {

void GuiUpdateListener::addFile(const std::string& path)
{
    // The watcher asks PhysicsFS, which matches names exactly, while the
    // resources are stored (and read) in lower case.
    const std::string watched = PhysFsExt::lowerCasePath(path.c_str());
    if (std::find(files_.begin(), files_.end(), watched) != files_.end())
        return;
    LOG_MESSAGE(6, "GuiUpdateListener: adding file \"%s\"", watched.c_str());
    files_.push_back(watched);
    if (ResourceUpdateListener* listener = ResourceUpdateListener::existing())
        listener->registerCallback(watched, this, false, false);
}

void GuiUpdateListener::resourceChanged(const std::string& path)
{
    LOG_MESSAGE(4, "GuiUpdateListener: %s has changed, reloading", path.c_str());
    // The reload deletes this listener: nothing of it is touched afterwards.
    GuiManager& manager = manager_;
    try {
        manager.reload();
    } catch (const Exception& e) {
        LOG_MESSAGE(3, "GuiUpdateListener: reload failed (%s caught)",
                    resource_man_detail::typeName(typeid(e)).c_str());
    } catch (...) {
        LOG_MESSAGE(3, "GuiUpdateListener: reload failed (unknown exception caught)");
    }
}

}  // namespace Gui
