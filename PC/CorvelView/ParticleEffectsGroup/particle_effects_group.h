#pragma once
// A fixed group of up to 15 particle effects loaded from particle layout
// files and switched on and off together.  Screens, puzzles, the cursor and
// object records embed it by value (often in static tables), attach its
// effects to their own scene nodes and start or stop them as one.  The group
// can remember the files it loaded (with their start offsets) so that the
// same effects can be loaded again after the owner rebuilt its scene.
//
// The group does not own the effects: each belongs to the node it is
// attached to and goes with that node.  It owns only the remembered names.
// A slot whose effect failed to load counts but holds no effect.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace ParticleMesh {
class Component;
}
class SceneNode;

class TParticleEffectsGroup {
public:
    static constexpr int32_t kMaxEffects = 15;

    // All slots empty, no remembered names, offsets 0, count 0.
    TParticleEffectsGroup();

    // A new effect from the particle layout file, pre-simulated by the start
    // offset (seconds) before its first drawn frame; the caller owns it.  Null
    // when the file cannot be read or parsed, its layout is not valid, or
    // loading or exporting it throws (each logged at level 3).
    static ParticleMesh::Component* LoadEffect(const char* fileName, double startOffset);

    // Loads the file into the next slot and, when `remember` is 1, stores the
    // name and offset in the same slot of the remembered lists.  Returns the
    // slot index; a full group refuses (logged at level 3) and returns -1.
    int32_t AddEffect(const char* fileName, double startOffset, int32_t remember);
    // The number of slots in use.
    int32_t GetEffectsQuantity() const { return count_; }
    // The effect of a slot; null for an empty slot or an index out of use.
    ParticleMesh::Component* GetEffect(int32_t index) const;
    // The remembered name of a slot ("" when none) and its start offset.
    const std::string& GetFileName(int32_t index) const;
    double GetStartOffset(int32_t index) const;

    // Switch the particle generator of every loaded effect on or off; live
    // particles finish their lives.  Empty slots are skipped.
    void StartAll();
    void StopAll();
    // Switches every loaded effect off and attaches it to the node, which
    // owns it from then on; StartAll then shows them there.
    void AttachStopped(SceneNode& node);

    // Forgets every effect (count 0); with 1 also the remembered names.
    void Clear(int32_t freeNames);
    // Forgets the remembered names and zeroes their offsets.
    void FreeFileNames();
    // Loads every remembered file, from the first up to the first empty name,
    // with its offset into the next slots while the group has room.
    void ReloadEffects();
    // Forgets the effects, loads the remembered files again and switches
    // them all off.
    void Restart();

private:
    void SetAllEnabled(bool enabled);

    std::array<ParticleMesh::Component*, kMaxEffects> effects_{};
    std::array<std::string, kMaxEffects> fileNames_;
    std::array<double, kMaxEffects> startOffsets_{};
    int32_t count_ = 0;
};
