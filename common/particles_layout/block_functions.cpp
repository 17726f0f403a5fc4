/*
 * Implements the function blocks of particle layouts: their connectors, their saved settings and
 * the runtime function each one exports. An exportBlock asks the exporter for the runtime output
 * behind each of its inputs, builds a function on those, then registers the function's results
 * under its own block outputs. Connectors are found by index, so the order in which a constructor
 * adds them is the order exportBlock relies on. Settings go through save and load, which handle
 * the block position first.
 */
#include "particles_layout/block_functions.h"

#include "distribution/distribution_xml.h"
#include "interp/interp_track_xml.h"
#include "particle/particle_function_interp_track.h"
#include "particle/particle_function_split.h"
#include "particles_layout/block_functions_arithmetic.h"
#include "particles_layout/particles_layout_exporter.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// The unnamed pointer is never read. It only picks the overload for the payload type, since
// overloads cannot differ by return type alone.
IntrusivePtr<Distribution<float>> readDistribution(const TiXmlElement* e, float*)
{
    return loadDistribution<float>(e);
}

IntrusivePtr<Distribution<Vector3>> readDistribution(const TiXmlElement* e, Vector3*)
{
    return loadDistributionVector3(e);
}

void writeDistribution(TiXmlElement* e, const Distribution<float>& d)
{
    saveDistribution<float>(e, d);
}

void writeDistribution(TiXmlElement* e, const Distribution<Vector3>& d)
{
    saveDistributionVector(e, d);
}

// These strings also name the two factories in registerBlockFactories. The display name of a
// function block is its factory name, so both places have to change together.
const wchar_t* distributionName(float*)
{
    return L"Distribution";
}

const wchar_t* distributionName(Vector3*)
{
    return L"Distribution3";
}

}  // namespace

template <class T>
BlockFunctionDistribTyped<T>::BlockFunctionDistribTyped() : BlockFunction(distributionName(static_cast<T*>(nullptr)))
{
    addTwoSidedOutput<T>(L"");
}

template <class T>
void BlockFunctionDistribTyped<T>::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    // The prototype holds the block's only setting, its distribution; load puts a newly read one
    // into the same prototype.
    writeDistribution(TiXmlExt::addElement(element, "distribution"), *prototype_.getDistribution());
}

template <class T>
void BlockFunctionDistribTyped<T>::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    // The typed null pointer selects the float or Vector3 reader at compile time.
    prototype_.setDistribution(
        readDistribution(TiXmlExt::getFirstChildChecked(element, "distribution"), static_cast<T*>(nullptr)));
}

template <class T>
ParticleFunction* BlockFunctionDistribTyped<T>::exportBlock(ParticlesLayoutExporter& exporter)
{
    // The runtime function is constructed from the prototype, so each export makes a separate
    // object and the block keeps its prototype for saving.
    auto* function = new ParticleFunctionDistributionTyped<T>(prototype_);
    exporter.setOutput<T>(getOutput(0), function);
    return function;
}

// The member definitions are visible only in this source file, so other sources link against these
// two instantiations. A further payload type needs a line here and its own overloads of the three
// helpers above.
template class BlockFunctionDistribTyped<float>;
template class BlockFunctionDistribTyped<Vector3>;

BlockFunctionSplit::BlockFunctionSplit() : BlockFunction(L"Split")
{
    addTwoSidedOutput<float>(L"x");
    addTwoSidedOutput<float>(L"y");
    addTwoSidedOutput<float>(L"z");
    // Inputs and outputs are numbered separately: although added last, this is getInput(0), while
    // x, y and z are outputs 0, 1 and 2. Its vertical offset is also counted among inputs alone,
    // so it sits at 10, level with x, while y and z sit at 25 and 40.
    addTwoSidedInput<Vector3>(L"vector");
}

ParticleFunction* BlockFunctionSplit::exportBlock(ParticlesLayoutExporter& exporter)
{
    auto* split = new ParticleFunctionSplit(exporter.getOutput<Vector3>(*getInput(0)));
    // One split function serves three block outputs, so each is registered with its own component
    // output instead of the function itself, as the single-output blocks do.
    exporter.setOutput<float>(getOutput(0), split->getOutputX());
    exporter.setOutput<float>(getOutput(1), split->getOutputY());
    exporter.setOutput<float>(getOutput(2), split->getOutputZ());
    return split;
}

BlockFunctionJoin::BlockFunctionJoin() : BlockFunction(L"Join")
{
    addTwoSidedInput<float>(L"x");
    addTwoSidedInput<float>(L"y");
    addTwoSidedInput<float>(L"z");
    addTwoSidedOutput<Vector3>(L"vector");
}

ParticleFunction* BlockFunctionJoin::exportBlock(ParticlesLayoutExporter& exporter)
{
    // Separate statements fix the order of the exporter calls as z, y, x. Written as constructor
    // arguments, the calls would run in an unspecified order. The join itself still receives x, y,
    // z.
    const ParticleFunctionOutput<float>* z = exporter.getOutput<float>(*getInput(2));
    const ParticleFunctionOutput<float>* y = exporter.getOutput<float>(*getInput(1));
    const ParticleFunctionOutput<float>* x = exporter.getOutput<float>(*getInput(0));
    auto* join = new ParticleFunctionJoin(x, y, z);
    exporter.setOutput<Vector3>(getOutput(0), join);
    return join;
}

// X and Y are the payloads of the two inputs and R that of the result. F is the runtime function:
// it is built from the two input outputs and is itself registered as the output of type R.
template <class X, class Y, class R, class F>
BlockFunctionBinary<X, Y, R, F>::BlockFunctionBinary(const wchar_t* displayName, const wchar_t* outputName)
    : BlockFunction(displayName)
{
    addTwoSidedInput<X>(L"x");
    addTwoSidedInput<Y>(L"y");
    addTwoSidedOutput<R>(outputName);
}

template <class X, class Y, class R, class F>
ParticleFunction* BlockFunctionBinary<X, Y, R, F>::exportBlock(ParticlesLayoutExporter& exporter)
{
    // Only the fetching runs from y to x; F still receives x first, which matters where the
    // operands cannot be swapped, as in subtraction and division.
    const ParticleFunctionOutput<Y>* y = exporter.getOutput<Y>(*getInput(1));
    const ParticleFunctionOutput<X>* x = exporter.getOutput<X>(*getInput(0));
    auto* function = new F(x, y);
    exporter.setOutput<R>(getOutput(0), function);
    return function;
}

// A binary block class with another combination of types needs its instantiation added here, or it
// fails to link.
template class BlockFunctionBinary<float, float, float, ParticleFunctionAdd<float>>;
template class BlockFunctionBinary<float, float, float, ParticleFunctionSub<float>>;
template class BlockFunctionBinary<float, float, float, ParticleFunctionMul<float, float, float>>;
template class BlockFunctionBinary<float, float, float, ParticleFunctionDiv<float>>;
template class BlockFunctionBinary<Vector3, Vector3, Vector3, ParticleFunctionAdd<Vector3>>;
template class BlockFunctionBinary<Vector3, Vector3, Vector3, ParticleFunctionSub<Vector3>>;
// The one mixed case: input 0 accepts only Vector3 outputs and input 1 only float outputs.
template class BlockFunctionBinary<Vector3, float, Vector3, ParticleFunctionMul<Vector3, float, Vector3>>;

BlockFunctionClamp::BlockFunctionClamp() : BlockFunction(L"Clamp")
{
    addTwoSidedInput<float>(L"x");
    addTwoSidedOutput<float>(L"[x]");
}

void BlockFunctionClamp::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    TiXmlExt::writeAttr(element, "min", min_);
    TiXmlExt::writeAttr(element, "max", max_);
}

void BlockFunctionClamp::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    // Both bounds pass 0 as the default, whereas the position is read with the checked reader,
    // which takes no default.
    min_ = TiXmlExt::readAttr<float>(element, "min", 0.0f);
    max_ = TiXmlExt::readAttr<float>(element, "max", 0.0f);
}

ParticleFunction* BlockFunctionClamp::exportBlock(ParticlesLayoutExporter& exporter)
{
    auto* clamp = new ParticleFunctionClamp(exporter.getOutput<float>(*getInput(0)), min_, max_);
    exporter.setOutput<float>(getOutput(0), clamp);
    return clamp;
}

BlockFunctionInterpTrack::BlockFunctionInterpTrack() : BlockFunction(L"InterpTrack")
{
    addTwoSidedInput<float>(L"x");
    addTwoSidedOutput<float>(L"y");
}

void BlockFunctionInterpTrack::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    Interp::writeTrack(TiXmlExt::addElement(element, "track"), track_);
}

void BlockFunctionInterpTrack::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    // Copies the track into the block; the temporary pointer that owns the original is destroyed
    // at the end of the statement.
    track_ = *Interp::readTrack(TiXmlExt::getFirstChildChecked(element, "track"));
}

ParticleFunction* BlockFunctionInterpTrack::exportBlock(ParticlesLayoutExporter& exporter)
{
    auto* function = new ParticleFunctionInterpTrack(exporter.getOutput<float>(*getInput(0)), track_);
    exporter.setOutput<float>(getOutput(0), function);
    return function;
}

BlockFunctionInterpTrack3::BlockFunctionInterpTrack3() : BlockFunction(L"InterpTrack3")
{
    addTwoSidedInput<float>(L"x");
    addTwoSidedOutput<Vector3>(L"v");
}

void BlockFunctionInterpTrack3::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    // Elements 0, 1 and 2 of tracks_ belong to x, y and z; load and exportBlock depend on the same
    // order.
    Interp::writeTrack(TiXmlExt::addElement(element, "trackX"), tracks_[0]);
    Interp::writeTrack(TiXmlExt::addElement(element, "trackY"), tracks_[1]);
    Interp::writeTrack(TiXmlExt::addElement(element, "trackZ"), tracks_[2]);
}

void BlockFunctionInterpTrack3::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    // All three tracks are read before the first is assigned, so an exception from one of these
    // reads leaves tracks_ unchanged. The position has already been replaced by then.
    const std::unique_ptr<Interp::Track> x = Interp::readTrack(TiXmlExt::getFirstChildChecked(element, "trackX"));
    const std::unique_ptr<Interp::Track> y = Interp::readTrack(TiXmlExt::getFirstChildChecked(element, "trackY"));
    const std::unique_ptr<Interp::Track> z = Interp::readTrack(TiXmlExt::getFirstChildChecked(element, "trackZ"));
    tracks_[0] = *x;
    tracks_[1] = *y;
    tracks_[2] = *z;
}

ParticleFunction* BlockFunctionInterpTrack3::exportBlock(ParticlesLayoutExporter& exporter)
{
    // A single float input drives all three tracks, and their results leave the block as one
    // Vector3 output.
    auto* function =
        new ParticleFunctionInterpTrack3(exporter.getOutput<float>(*getInput(0)), tracks_[0], tracks_[1], tracks_[2]);
    exporter.setOutput<Vector3>(getOutput(0), function);
    return function;
}
