// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Minigames/secret_message_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TSecretMessageView {

// Defines the same functions as secret_message_view.cpp, so a program can link only one of the
// two. No scene or table is made here.
void Load()
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::Load");
}

// With no letter ever held, there is nothing to put back before a save.
void DropDraggedLetter()
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::DropDraggedLetter");
}

// Hands nothing to the save section, so no puzzle progress is stored.
void SaveState()
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::SaveState");
}

// This and the other restoring calls drop their values; the index needs no range check because it
// reaches no table.
void LoadStartSlot(int32_t index, int32_t used)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::LoadStartSlot");
}

void LoadFinishSlot(int32_t index, int32_t used, int32_t locked)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::LoadFinishSlot");
}

void SetLetterLocked(int32_t index, int32_t locked)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::SetLetterLocked");
}

void SetLetterStartPos(int32_t index, float x, float y, float z)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::SetLetterStartPos");
}

void SetLetterStartRot(int32_t index, float x, float y, float z)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::SetLetterStartRot");
}

void SetLetterCurrentPos(int32_t index, float x, float y, float z)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::SetLetterCurrentPos");
}

void SetLetterCurrentRot(int32_t index, float x, float y, float z)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::SetLetterCurrentRot");
}

void SetSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::SetSkipStep");
}

// Load made nothing, so nothing has to be freed.
void Unload()
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::Unload");
}

// No skip step is kept, so there is none to reset.
void ResetSkipStep()
{
    LOG_PLACEHOLDER_CALL("TSecretMessageView::ResetSkipStep");
}

}  // namespace TSecretMessageView
