// GUI layouts as the screens load them: the input is gui/fuzz/l.gui, read
// into a 1024 x 768 GUI with the sample content behind it (templates,
// includes, pictures, fonts, effects and animations), then updated for a few
// frames and handed a click.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/font_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/texture_mask.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(true);
    static bool started = [&support] {
        support.useContentMaterials();
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        FontMan::initialize();
        AnimationMan::initialize();
        AnimationSetMan::initialize();
        return true;
    }();
    (void)started;
    support.write("gui/fuzz/l.gui", data, size);
    std::unique_ptr<Gui::GuiManager> gui(Gui::GuiManager::loadLayout(1024, 768, "fuzz", "gui/fuzz/l.gui"));
    // Pointer kinds: 6 a move, 0 and 1 the left button down and up.
    for (double dt : {0.0, 0.05, 0.5}) {
        gui->update(dt);
        gui->onMouseEvent(6, 512, 384);
    }
    gui->onMouseEvent(0, 512, 384);
    gui->onMouseEvent(1, 512, 384);
    gui->update(0.05);
    return 0;
}
