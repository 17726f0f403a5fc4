#pragma once
// Queries over scene subtrees, and particle effects loaded onto nodes.

#include <cstdint>
#include <string>

#include "engine/mesh.h"

class SceneNode;
namespace ParticleMesh {
class Component;
}

namespace SceneUtils {
// The union of the world boxes of the renderables of the node and of all its
// descendants; empty when none has a box.
Aabb getSubtreeWorldAabb(const SceneNode* node);

// A new particle component from the particle layout file (a resource path),
// its start offset queued as pre-simulation; the caller owns it and attaches
// it to a node.  Null (logged at level 3) when the file cannot be read or
// parsed, the layout is not valid, or one of its particle values would be
// computed through more than kMaxParticleEvaluationCost blocks (functions
// compute their inputs anew, and recursively, for every particle on every
// read: a longer chain would exhaust the stack or the frame).  Errors thrown
// while loading or exporting the layout reach the caller.
ParticleMesh::Component* loadParticlesComponent(const std::string& path, double presimulation);
constexpr uint64_t kMaxParticleEvaluationCost = 4096;
// Switches the generators of the particle components attached to the node
// itself (not its children) and queues the pre-simulation on each.
void setParticlesEnabled(SceneNode* node, bool enabled, float presimulation);
}  // namespace SceneUtils
