/*
 * Keeps one object record valid as a block of bytes: setters bound each text to its field, Reset
 * gives every byte a defined value, and Sanitize repairs bytes that came from a save. States are
 * addressed by name from outside and stored as an index into stateNames_.
 */
#include "CorvelModel/interactive_object_model.h"

#include <cstring>

#include "bounded_text/bounded_text.h"
#include "logger/logger.h"

void TInteractiveObjectModel::SetName(const char* name)
{
    copyTextBounded(name_, name, "TInteractiveObjectModel::SetName()");
}

void TInteractiveObjectModel::SetScriptPath(const char* path)
{
    copyTextBounded(scriptPath_, path, "TInteractiveObjectModel::SetScriptPath()");
}

void TInteractiveObjectModel::SetStateName(int32_t index, const char* name)
{
    if (index < 0 || index >= kStatesQuantity) {
        LOG_MESSAGE(3, "TInteractiveObjectModel::SetStateName(): state index %i of \"%s\" is outside 0..%i", index,
                    name_, kStatesQuantity - 1);
        return;
    }
    copyTextBounded(stateNames_[index], name, "TInteractiveObjectModel::SetStateName()");
}

const char* TInteractiveObjectModel::GetStateName(int32_t index) const
{
    // kNoState lies outside the range too, which is how GetCurrentStateName yields "" when no
    // state is set.
    return index >= 0 && index < kStatesQuantity ? stateNames_[index] : "";
}

void TInteractiveObjectModel::SetCurrentState(const char* stateName)
{
    // The scan runs upwards, so of two states with the same name the lower index wins; a null name
    // goes straight to the log line.
    for (int32_t i = 0; stateName && i < kStatesQuantity; ++i)
        if (std::strcmp(stateNames_[i], stateName) == 0) {
            // Setting the state that is already current raises no flag, while the first state set
            // after kNoState does.
            if (i != currentState_)
                stateChanged_ = 1;
            currentState_ = i;
            return;
        }
    LOG_MESSAGE(3, "Couldn't find state name of \"%s\" among state names of \"%s\" object.",
                stateName ? stateName : "", name_);
}

const char* TInteractiveObjectModel::GetCurrentStateName() const
{
    return GetStateName(currentState_);
}

void TInteractiveObjectModel::Reset()
{
    // Clears padding_ along with the fields, and must come first because it would wipe the three
    // values set below.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    currentState_ = kNoState;
    interactive_ = 1;
    visible_ = 1;
}

void TInteractiveObjectModel::Sanitize()
{
    // The name is terminated before the log line below prints it.
    terminateTextField(name_);
    terminateTextField(scriptPath_);
    for (char(&state)[kStateNameSize] : stateNames_)
        terminateTextField(state);
    padding_[0] = padding_[1] = 0;
    if (currentState_ != kNoState && (currentState_ < 0 || currentState_ >= kStatesQuantity)) {
        LOG_MESSAGE(3, "TInteractiveObjectModel: object \"%s\" has state index %i outside 0..%i, made none", name_,
                    currentState_, kStatesQuantity - 1);
        currentState_ = kNoState;
    }
}
