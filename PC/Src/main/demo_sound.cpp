/*
 * Starts looped music on construction, and keeps each click's instance until update() finds it
 * without a sound source.
 */
#include "demo_sound.h"

#include <algorithm>

#include "sound/sound_man.h"
#include "sound/sound_thread.h"
#include "sound_al/sound_system_al.h"

DemoSound::DemoSound()
{
    SoundSystemAL::instance();
    music_ = std::make_unique<SoundThread>();
    theme_ = music_->play("music/main_menu", true, 0.0);
    if (SoundMan* sounds = SoundMan::instance())
        click_ = sounds->loadResource("sfx/sfx_button_click");
}

DemoSound::~DemoSound()
{
    // The clicks were created on the music_ thread object, so they go before it.
    clicks_.clear();
    music_.reset();
}

void DemoSound::click()
{
    // Without a sound manager or the effect, a click does nothing.
    if (!click_)
        return;
    std::unique_ptr<SoundInst> inst(click_->createInst(music_.get()));
    inst->play();
    clicks_.push_back(std::move(inst));
}

void DemoSound::update()
{
    SoundSystemAL::instance()->update();
    clicks_.erase(std::remove_if(clicks_.begin(), clicks_.end(),
                                 [](const std::unique_ptr<SoundInst>& inst) { return !inst->hasSource(); }),
                  clicks_.end());
}
