#pragma once
// The render stage of the trophy room: the room's GUI, then the message box,
// the options panel, the tutorials and the game cursor last.  Reactive texts
// are not drawn in the room.
//
// Main thread only.

#include "engine/render_stage.h"

class TTrophyRoomRenderStage : public RenderStage {
public:
    void render() override;
};
