/*
 * Loads particle effects into consecutive slots of a fixed array and switches their generators
 * together. AddEffect and ReloadEffects both load through LoadEffect and append at count_. The
 * remembered names and offsets sit in parallel arrays that outlast the effect pointers, which lets
 * Restart rebuild the group from them. Pointers are dropped without being deleted, so an owner
 * whose nodes are gone must call Clear or Restart before using the group again.
 */
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"

#include <exception>
#include <typeinfo>

#include "engine/resource_man.h"
#include "engine/scene_node.h"
#include "engine/scene_utils.h"
#include "logger/logger.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "tinyxml_ext/tinyxml_ext.h"

TParticleEffectsGroup::TParticleEffectsGroup() = default;

ParticleMesh::Component* TParticleEffectsGroup::LoadEffect(const char* fileName, double startOffset)
{
    if (!fileName)
        return nullptr;
    // A layout that throws while loading or exporting is a broken file like
    // any other: it must not take the owner's screen down with it.
    try {
        return SceneUtils::loadParticlesComponent(fileName, startOffset);
    } catch (const TiXmlExt::Exception& e) {
        LOG_MESSAGE(3, "TParticleEffectsGroup: could not load \"%s\": %s caught", fileName,
                    resource_man_detail::typeName(typeid(e)).c_str());
    } catch (const std::exception& e) {
        // typeid on this reference gives the thrown object's own class, so the log names the
        // derived exception.
        LOG_MESSAGE(3, "TParticleEffectsGroup: could not load \"%s\": %s caught", fileName,
                    resource_man_detail::typeName(typeid(e)).c_str());
    } catch (...) {
        LOG_MESSAGE(3, "TParticleEffectsGroup: could not load \"%s\"", fileName);
    }
    return nullptr;
}

int32_t TParticleEffectsGroup::AddEffect(const char* fileName, double startOffset, int32_t remember)
{
    // Checked before loading, so no effect is created without a slot to hold it.
    if (count_ >= kMaxEffects) {
        LOG_MESSAGE(3, "TParticleEffectsGroup: group full, \"%s\" not added", fileName ? fileName : "");
        return -1;
    }
    const int32_t slot = count_;
    effects_[slot] = LoadEffect(fileName, startOffset);
    // ReloadEffects stops at the first empty name: with slot 0 nameless and slot 1 remembered, it
    // loads nothing.
    if (remember == 1) {
        fileNames_[slot] = fileName ? fileName : "";
        startOffsets_[slot] = startOffset;
    }
    ++count_;
    return slot;
}

ParticleMesh::Component* TParticleEffectsGroup::GetEffect(int32_t index) const
{
    if (index < 0 || index >= count_)
        return nullptr;
    return effects_[index];
}

const std::string& TParticleEffectsGroup::GetFileName(int32_t index) const
{
    static const std::string none;
    // Bounded by the array, not count_, because names stay readable after Clear(0).
    if (index < 0 || index >= kMaxEffects)
        return none;
    return fileNames_[index];
}

double TParticleEffectsGroup::GetStartOffset(int32_t index) const
{
    if (index < 0 || index >= kMaxEffects)
        return 0.0;
    return startOffsets_[index];
}

void TParticleEffectsGroup::SetAllEnabled(bool enabled)
{
    for (int32_t i = 0; i < count_; ++i) {
        ParticleMesh::Component* effect = effects_[i];
        if (!effect || !effect->getEmitter())
            continue;
        if (ParticleGenerator* generator = effect->getEmitter()->getGenerator())
            generator->setEnabled(enabled);
    }
}

void TParticleEffectsGroup::StartAll()
{
    SetAllEnabled(true);
}

void TParticleEffectsGroup::StopAll()
{
    SetAllEnabled(false);
}

void TParticleEffectsGroup::AttachStopped(SceneNode& node)
{
    StopAll();
    for (int32_t i = 0; i < count_; ++i)
        if (effects_[i])
            node.attachComponent(effects_[i]);
}

void TParticleEffectsGroup::Clear(int32_t freeNames)
{
    effects_.fill(nullptr);
    count_ = 0;
    if (freeNames == 1)
        FreeFileNames();
}

void TParticleEffectsGroup::FreeFileNames()
{
    // Swapping with a temporary gives up the string's buffer, which clear() may keep.
    for (std::string& name : fileNames_)
        std::string().swap(name);
    startOffsets_.fill(0.0);
}

void TParticleEffectsGroup::ReloadEffects()
{
    // Appends at count_: three names fill slots 0 to 2 of an emptied group, but slots 3 to 5 when
    // three are in use.
    for (int32_t i = 0; i < kMaxEffects && !fileNames_[i].empty() && count_ < kMaxEffects; ++i) {
        effects_[count_] = LoadEffect(fileNames_[i].c_str(), startOffsets_[i]);
        ++count_;
    }
}

void TParticleEffectsGroup::Restart()
{
    // The names must survive here, as ReloadEffects reads them next. The new effects belong to no
    // node until the owner attaches them.
    effects_.fill(nullptr);
    count_ = 0;
    ReloadEffects();
    StopAll();
}
