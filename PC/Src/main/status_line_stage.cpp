/*
 * Composes a line of text from the settings and the held keys and draws it in a 2D scene of its
 * own. Each render composes the line anew but passes it to the text node only when it differs from
 * the one shown last.
 */
#include "status_line_stage.h"

#include <cstdio>

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/font_man.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"

namespace {

// A key by its letter or digit when it has one, else by its virtual-key code.
std::string keyName(uint32_t key)
{
    // 65 gives "A" and 48 gives "0", while 32 gives "#32".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    return "#" + std::to_string(key);
}

}  // namespace

StatusLineStage::StatusLineStage(RenderWnd& window) : scene_(new Scene2d(window, "status", true))
{
    FontMan* fonts = FontMan::existing();
    text_ = SceneText::create(scene_.get(), Name<SceneNode>("status_line"));
    if (Font* font = fonts ? fonts->loadResource("fonts/dejavu_sans_16") : nullptr)
        text_->setFont(font);
    text_->setPosition(12.0f, 20.0f, -20.0f);
    scene_->getRoot()->attachChild(text_);
}

StatusLineStage::~StatusLineStage() = default;

std::string StatusLineStage::composeText()
{
    char settings[160];
    // A long folder name is cut at 159 characters, the end of the line with it, instead of
    // overrunning the buffer.
    std::snprintf(settings, sizeof settings,
                  "logger %d  cheats %d  voice %d  save %d  episodes button %d  %s  keys:",
                  TSystemSettings::GetUseLogger(), TSystemSettings::GetUseCheats(),
                  TSystemSettings::GetUseVoice(), TSystemSettings::GetUseSave(),
                  TSystemSettings::GetUseEpisodesButton(), TSystemSettings::GetEpisodeFolderName());
    std::string line = settings;
    uint32_t keys[16];
    const uint32_t held = TInputListener::GetHeldKeys(keys, 16);
    if (held == 0)
        line += " none";
    // The second bound keeps the loop inside the array should the count exceed 16.
    for (uint32_t i = 0; i < held && i < 16; ++i)
        line += " " + keyName(keys[i]);
    return line;
}

void StatusLineStage::render()
{
    const std::string line = composeText();
    // shown_ starts empty and a composed line never is, so the first render sets the text.
    if (line != shown_) {
        text_->setText(line, kTextColour);
        shown_ = line;
    }
    scene_->update(0.0);
    // The colour of earlier stages stays, but their depth values can no longer hide the text.
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    scene_->render();
}
