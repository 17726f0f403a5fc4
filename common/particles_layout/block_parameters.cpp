/*
 * Saves, loads and exports the parameter blocks of a layout. A typed block keeps its settings in a
 * prototype parameter: load and save move them between the prototype and XML, and exportBlock
 * registers a copy of it with the exporter, as a value to read and as storage to write. The spawn
 * position block has no settings beyond its name and registers a value only.
 */
#include "particles_layout/block_parameters.h"

#include "distribution/distribution_xml.h"
#include "particle/particle_parameter_spawn_global_position.h"
#include "particles_layout/particles_layout_exporter.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// Declared but not defined, so a BlockParameterTyped of a type without a specialization below
// fails to compile. The specializations hide that float and Vector3 distributions use differently
// named XML functions.
template <class T>
struct DistributionIo;

template <>
struct DistributionIo<float> {
    static IntrusivePtr<Distribution<float>> load(const TiXmlElement* e) { return loadDistribution<float>(e); }
    static void save(TiXmlElement* e, const Distribution<float>& d) { saveDistribution<float>(e, d); }
};

template <>
struct DistributionIo<Vector3> {
    static IntrusivePtr<Distribution<Vector3>> load(const TiXmlElement* e) { return loadDistributionVector3(e); }
    static void save(TiXmlElement* e, const Distribution<Vector3>& d) { saveDistributionVector(e, d); }
};

void saveName(TiXmlElement* element, const std::wstring& name)
{
    TiXmlExt::addElement(element, "name")->SetAttribute("value", narrowText(name));
}

std::wstring loadName(const TiXmlElement* element)
{
    return TiXmlExt::readAttrChecked<std::wstring>(TiXmlExt::getFirstChildChecked(element, "name"), "value");
}

}  // namespace

// Starts with a default-constructed fixed distribution and the burst-collective flag off, so save
// and exportBlock can use the prototype before any load.
template <class T>
BlockParameterTyped<T>::BlockParameterTyped(const std::wstring& name)
    : BlockParameter(name),
      prototype_(new ParticleParameterTypedSimple<T>(IntrusivePtr<Distribution<T>>(new DistributionFixed<T>()), false))
{
    addOutput(new Blox::OutputTyped<T>(this, 1, L"", 100, 10, true));
    addInput(new Blox::InputTyped<Blox::ParameterInput<T>>(this, 1, L"", 100, 25, true));
}

template <class T>
void BlockParameterTyped<T>::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    saveName(element, getDisplayName());
    TiXmlExt::writeAttr(TiXmlExt::addElement(element, "burstCollective"), "value",
                        prototype_->isBurstCollective() ? 1 : 0);
    DistributionIo<T>::save(TiXmlExt::addElement(element, "distribution"), *prototype_->getDistribution());
}

template <class T>
void BlockParameterTyped<T>::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    setDisplayName(loadName(element));
    const int collective =
        TiXmlExt::readAttrChecked<int>(TiXmlExt::getFirstChildChecked(element, "burstCollective"), "value");
    // Both values are read before the prototype changes: if the flag or the distribution fails to
    // load, the prototype keeps its old settings, though the display name is already replaced.
    prototype_->setDistribution(DistributionIo<T>::load(TiXmlExt::getFirstChildChecked(element, "distribution")));
    prototype_->setBurstCollective(collective != 0);
}

template <class T>
ParticleParameter* BlockParameterTyped<T>::exportBlock(ParticlesLayoutExporter& exporter)
{
    // The same new object serves both roles: blocks reading output 0 get its value, and modifiers
    // connected to input 0 write into it.
    auto* parameter = new ParticleParameterTypedSimple<T>(*prototype_);
    exporter.setOutput<T>(getOutput(0), parameter);
    exporter.setStorage<T>(getInput(0), parameter);
    return parameter;
}

// The member bodies are in this source file, so other files can link against these two
// instantiations and no others.
template class BlockParameterTyped<float>;
template class BlockParameterTyped<Vector3>;

BlockParameterSpawnGlobalPosition::BlockParameterSpawnGlobalPosition(const std::wstring& name) : BlockParameter(name)
{
    addOutput(new Blox::OutputTyped<Vector3>(this, 1, L"", 100, 10, true));
}

void BlockParameterSpawnGlobalPosition::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    saveName(element, getDisplayName());
}

void BlockParameterSpawnGlobalPosition::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    setDisplayName(loadName(element));
}

// There is no input and no setStorage call, so a modifier has nothing to write to. The value is
// tied to the emitter the exporter is working for.
ParticleParameter* BlockParameterSpawnGlobalPosition::exportBlock(ParticlesLayoutExporter& exporter)
{
    auto* parameter = new ParticleParameterSpawnGlobalPosition(exporter.getEmitter());
    exporter.setOutput<Vector3>(getOutput(0), parameter);
    return parameter;
}
