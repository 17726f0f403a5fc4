/*
 * Runs one timed step of the update tree, reading the quit flag last so a quit during the step
 * counts.
 */
#include "engine/core.h"

#include "engine/update_handler.h"
#include "profiler/profiler.h"

Core& Core::instance()
{
    static Core core;
    return core;
}

bool Core::update(double dt)
{
    static ProfileCounter* const counter =
        Profiler::getCounter(Name<Profile>("Core::update"), Name<Profile>(""));
    ProfilerScope scope(counter);
    frameTime_ = dt;
    UpdateHandler::updateRoot(dt);
    return !quit_;
}
