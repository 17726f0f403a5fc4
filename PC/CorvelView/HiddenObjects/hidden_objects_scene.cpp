/*
 * Picks the place a hint points at. One pass over the current round's slots gathers the parts not
 * found yet, a second turns those parts into centres, and one random draw selects among the
 * centres. Round data comes from THiddenObjectsManager and the state of each part from
 * THobGameObject, so nothing is kept here between calls.
 */
#include "CorvelView/HiddenObjects/hidden_objects_scene.h"

#include <vector>

#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "logger/logger.h"
#include "math/random.h"

namespace THiddenObjectsScene {

void Shutdown() {}

bool GetNotFoundObjectPos(Vector3& position)
{
    const int32_t hob = THiddenObjectsManager::GetCurrentHob();
    const int32_t round = THiddenObjectsManager::GetCurrentRound();
    LOG_MESSAGE(3, "[03] HINT THiddenObjectsScene: HOB index %d", hob);
    LOG_MESSAGE(3, "[04] HINT THiddenObjectsScene: Round index %d", round);

    // One entry per unfound part, not per object: an object with 3 parts left has three entries
    // against one for an object with a single part left.
    struct Candidate {
        THobGameObject* object;
        int32_t part;
    };
    std::vector<Candidate> candidates;
    const int32_t slots = THiddenObjectsManager::GetRoundObjectCount(hob, round);
    for (int32_t slot = 0; slot < slots; ++slot) {
        THobGameObject* object = THiddenObjectsManager::GetRoundObject(slot);
        // The slot count includes empty slots, and those come back as null.
        if (!object)
            continue;
        for (int32_t part = 0; part < object->GetInstanceCount(); ++part)
            if (!object->IsFoundForHint(part))
                candidates.push_back({object, part});
    }
    LOG_MESSAGE(3, "[05] HINT THiddenObjectsScene: not found objects quantity %d", static_cast<int>(candidates.size()));

    std::vector<Vector3> centres;
    for (const Candidate& candidate : candidates) {
        const Vector3 centre = candidate.object->GetItemCenter(candidate.part);
        LOG_MESSAGE(3,
                    "[12] HINT THiddenObjectsScene: not found object name %s instanceIndex %d, position X = %f, Y = %f, "
                    "Z = %f",
                    candidate.object->GetName().c_str(), candidate.part, centre.x, centre.y, centre.z);
        centres.push_back(centre);
    }
    // Has to come before the draw: with no centres the modulo below would divide by zero.
    if (centres.empty())
        return false;
    const int32_t pick = randomInt() % static_cast<int32_t>(centres.size());
    LOG_MESSAGE(3, "[06] HINT THiddenObjectsScene: position index of not found objects %d", pick);
    position = centres[pick];
    LOG_MESSAGE(3, "[07] HINT THiddenObjectsScene: position of not found objects X:%f Y:%f Z:%f", position.x,
                position.y, position.z);
    return true;
}

}  // namespace THiddenObjectsScene
