// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/HiddenObjects/hidden_objects_scene.h"

#include "CorvelModel/placeholder_log.h"

namespace THiddenObjectsScene {

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsScene::Shutdown");
}

}  // namespace THiddenObjectsScene
