// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TSkeletonHieroglyphView {

// Reads no description and registers no puzzle. These functions have the same names and signatures
// as those in skeleton_hieroglyph_view.cpp, so a program can link only one of the two.
void Load()
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::Load");
}

void DropDraggedSkeleton()
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::DropDraggedSkeleton");
}

// Hands no slot, figure or skip step to the save.
void SaveState()
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::SaveState");
}

// The saved mark is dropped, as there is no slot table here to hold it.
void LoadStartSlot(int32_t index, int32_t used)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::LoadStartSlot");
}

void LoadFinishSlot(int32_t index, int32_t used, int32_t locked)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::LoadFinishSlot");
}

// The lock is dropped in the same way, and no picture changes.
void SetSkeletonLocked(int32_t index, int32_t locked)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::SetSkeletonLocked");
}

void SetSkeletonStartPos(int32_t index, float x, float y, float z)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::SetSkeletonStartPos");
}

void SetSkeletonCurrentPos(int32_t index, float x, float y, float z)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::SetSkeletonCurrentPos");
}

void SetSkeletonCurrentRot(int32_t index, float x, float y, float z)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::SetSkeletonCurrentRot");
}

void SetSkeletonSize(int32_t index, int32_t width, int32_t height)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::SetSkeletonSize");
}

// The step is not kept, so a later ResetSkipStep has nothing to undo.
void SetSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::SetSkipStep");
}

// There are no pictures to free, because Load creates none.
void Unload()
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::Unload");
}

void ResetSkipStep()
{
    LOG_PLACEHOLDER_CALL("TSkeletonHieroglyphView::ResetSkipStep");
}

}  // namespace TSkeletonHieroglyphView
