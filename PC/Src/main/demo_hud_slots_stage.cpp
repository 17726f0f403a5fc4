/*
 * Draws a row of discs that is laid out once, in the constructor, and only redrawn afterwards.
 */
#include "demo_hud_slots_stage.h"

#include <algorithm>

#include "CorvelView/GUI/Hud/hud_view_config.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"
#include "logger/logger.h"

DemoHudSlotsStage::DemoHudSlotsStage(RenderWnd& window) : scene_(new Scene2d(window, "", true))
{
    const Hud::TConfig config;
    // With 9 slots configured, 7 are shown and the log says so; the last one's left edge is 40 +
    // 70 * 6 = 460.
    const uint32_t count = std::min<uint32_t>(config.numVisibleItems, kMaxSlots);
    if (count < config.numVisibleItems)
        LOG_MESSAGE(4, "DemoHudSlotsStage: showing %u of %u slots", count, config.numVisibleItems);
    for (uint32_t i = 0; i < count; ++i)
        slots_[i].Create(kSlotPicture, kLeft + kStep * int32_t(i), kTop, 0, scene_.get());
}

DemoHudSlotsStage::~DemoHudSlotsStage()
{
    // Done here so that the sprites go before scene_ does.
    for (TSceneSprite& slot : slots_)
        slot.Release();
}

void DemoHudSlotsStage::render()
{
    scene_->update(0.0);
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    scene_->render();
}
