/*
 * Defines the modifier, generator, terminator and constructor blocks: their connection points,
 * their XML settings and their export to runtime objects. The order of the addStackedInput and
 * addStackedOutput calls in a block's constructor sets the indices that its exportBlock passes to
 * getInput and getOutput, so the two must change together. Blocks with settings of their own call
 * BlockEditable's save or load first and then handle their own elements. Modifiers export by
 * combining the exporter's storage and value sources with the settings held in their prototype.
 */
#include "particles_layout/block_simulation.h"

#include <cstdio>

#include "distribution/distribution_xml.h"
#include "particles_layout/particles_layout_exporter.h"
#include "tinyxml_ext/tinyxml_ext.h"

using Blox::ParameterInput;

BlockModifierLinearAddition::BlockModifierLinearAddition() : BlockModifier(L"Linear addition")
{
    addStackedInput<float>(L"value");
    addStackedOutput<ParameterInput<float>>(L"changed value");
}

void BlockModifierLinearAddition::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    TiXmlExt::writeAttr(TiXmlExt::addElement(element, "speed"), "value", prototype_.getSpeed());
}

void BlockModifierLinearAddition::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    // The element is optional; without it the prototype keeps the speed it already has.
    if (const TiXmlElement* speed = element->FirstChildElement("speed"))
        prototype_.setSpeed(TiXmlExt::readAttrChecked<float>(speed, "value"));
}

ParticleModifier* BlockModifierLinearAddition::exportBlock(ParticlesLayoutExporter& exporter)
{
    // The output leads to the parameter that is written and the input to the value that is read,
    // so the source and the target may be different parameters.
    ParticleStorageTyped<float>* storage = exporter.getStorage<float>(*getOutput(0));
    const ParticleFunctionOutput<float>* value = exporter.getOutput<float>(*getInput(0));
    return new ParticleModifierLinearAddition(value, storage, prototype_.getSpeed());
}

BlockModifierVelocityMove::BlockModifierVelocityMove() : BlockModifier(L"Move")
{
    addStackedInput<Vector3>(L"position");
    addStackedInput<Vector3>(L"velocity");
    addStackedOutput<ParameterInput<Vector3>>(L"position");
}

ParticleModifier* BlockModifierVelocityMove::exportBlock(ParticlesLayoutExporter& exporter)
{
    // Each request is a statement of its own because C++ leaves the evaluation order of function
    // arguments open. Written inside the constructor call, velocity and position could be asked
    // for in either order.
    ParticleStorageTyped<Vector3>* storage = exporter.getStorage<Vector3>(*getOutput(0));
    const ParticleFunctionOutput<Vector3>* velocity = exporter.getOutput<Vector3>(*getInput(1));
    const ParticleFunctionOutput<Vector3>* position = exporter.getOutput<Vector3>(*getInput(0));
    return new ParticleModifierVelocityMove(position, velocity, storage);
}

BlockModifierGravity::BlockModifierGravity() : BlockModifier(L"Gravity")
{
    addStackedInput<Vector3>(L"velocity");
    addStackedOutput<ParameterInput<Vector3>>(L"velocity");
}

void BlockModifierGravity::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    TiXmlElement* gravity = TiXmlExt::addElement(element, "gravity");
    const Vector3 g = prototype_.getGravity();
    // The longest finite float in "%f" has a sign, 39 digits, a point and 6 decimals, 47
    // characters in all, so 64 bytes hold it with its terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(g.x));
    gravity->SetAttribute("x", text);
    std::snprintf(text, sizeof text, "%f", double(g.y));
    gravity->SetAttribute("y", text);
    std::snprintf(text, sizeof text, "%f", double(g.z));
    gravity->SetAttribute("z", text);
}

void BlockModifierGravity::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    const TiXmlElement* gravity = TiXmlExt::getFirstChildChecked(element, "gravity");
    // "value" wins over x, y and z when both are present. A "value" of 9.81 becomes (0, -9.81, 0),
    // and the next save writes it as x, y and z, with y as "-9.810000".
    if (gravity->Attribute("value")) {
        prototype_.setGravity(Vector3(0.0f, -TiXmlExt::readAttrChecked<float>(gravity, "value"), 0.0f));
        return;
    }
    prototype_.setGravity(TiXmlExt::readVec3(gravity));
}

ParticleModifier* BlockModifierGravity::exportBlock(ParticlesLayoutExporter& exporter)
{
    ParticleStorageTyped<Vector3>* storage = exporter.getStorage<Vector3>(*getOutput(0));
    const ParticleFunctionOutput<Vector3>* velocity = exporter.getOutput<Vector3>(*getInput(0));
    return new ParticleModifierGravity(velocity, storage, prototype_.getGravity());
}

BlockGeneratorSimple::BlockGeneratorSimple() : BlockGenerator(L"Generator"), prototype_(new ParticleGeneratorSimple)
{
}

void BlockGeneratorSimple::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    saveDistribution<float>(TiXmlExt::addElement(element, "phase_distribution"), *prototype_->getPhaseDistribution());
    saveDistribution<double>(TiXmlExt::addElement(element, "time_distribution"), *prototype_->getTimeDistribution());
    saveDistribution<unsigned int>(TiXmlExt::addElement(element, "burst_distribution"),
                                   *prototype_->getBurstDistribution());
}

void BlockGeneratorSimple::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    // The phase is optional and falls back to a fixed 0, while the time and burst distributions
    // are required.
    IntrusivePtr<Distribution<float>> phase(new DistributionFixed<float>(0.0f));
    if (const TiXmlElement* e = element->FirstChildElement("phase_distribution"))
        phase = loadDistribution<float>(e);
    IntrusivePtr<Distribution<double>> time =
        loadDistribution<double>(TiXmlExt::getFirstChildChecked(element, "time_distribution"));
    IntrusivePtr<Distribution<unsigned int>> burst =
        loadDistribution<unsigned int>(TiXmlExt::getFirstChildChecked(element, "burst_distribution"));
    // The prototype is replaced as a whole once all three distributions are read, so a failure
    // above leaves the old one in place. A reference obtained earlier from getPrototype is
    // dangling after this line.
    prototype_.reset(new ParticleGeneratorSimple(phase, time, burst));
}

ParticleGenerator* BlockGeneratorSimple::exportBlock(ParticlesLayoutExporter&)
{
    return new ParticleGeneratorSimple(*prototype_);
}

BlockTerminatorConditional::BlockTerminatorConditional() : BlockTerminator(L"Terminator: v1 < v2")
{
    addStackedInput<float>(L"v1");
    addStackedInput<float>(L"v2");
}

ParticleTerminator* BlockTerminatorConditional::exportBlock(ParticlesLayoutExporter& exporter)
{
    // v2 is requested before v1 to keep the last-to-first order, but the terminator takes them as
    // v1, v2. Swapping the arguments would reverse the comparison.
    const ParticleFunctionOutput<float>* v2 = exporter.getOutput<float>(*getInput(1));
    const ParticleFunctionOutput<float>* v1 = exporter.getOutput<float>(*getInput(0));
    return new ParticleTerminatorLess(v1, v2);
}

// The order must match InputIndex in the header, from kPosition = 0 to kRotation = 4. Saved
// connections also refer to inputs by index, so inserting one in the middle would redirect the
// connections of existing files.
BlockConstructorGeneric::BlockConstructorGeneric() : BlockConstructor(L"Constructor")
{
    addStackedInput<Vector3>(L"position");
    addStackedInput<float>(L"size");
    addStackedInput<Vector3>(L"rgb");
    addStackedInput<float>(L"alpha");
    addStackedInput<float>(L"rotation");
}

void BlockConstructorGeneric::save(TiXmlElement* element) const
{
    BlockEditable::save(element);
    TiXmlElement* slices = TiXmlExt::addElement(element, "slice_tex");
    TiXmlExt::writeAttr(slices, "x", slicesX_);
    TiXmlExt::writeAttr(slices, "y", slicesY_);
    TiXmlExt::addElement(element, "texture")->SetAttribute("src", narrowText(texture_));
    TiXmlExt::addElement(element, "material")->SetAttribute("src", narrowText(material_));
}

void BlockConstructorGeneric::load(const TiXmlElement* element)
{
    BlockEditable::load(element);
    const TiXmlElement* slices = TiXmlExt::getFirstChildChecked(element, "slice_tex");
    // Read as unsigned, so the range test below needs no check for negative values and the later
    // casts to int cannot overflow.
    const unsigned int x = TiXmlExt::readAttrChecked<unsigned int>(slices, "x");
    const unsigned int y = TiXmlExt::readAttrChecked<unsigned int>(slices, "y");
    // The slice grid divides the texture and is drawn with byte counts.
    if (x == 0 || y == 0 || x > 255 || y > 255) {
        LOG_MESSAGE(3, "%s: slice grid %u x %u out of 1..255", TiXmlExt::getNodePath(slices).c_str(), x, y);
        throw TiXmlExt::Exception();
    }
    const std::wstring texture =
        TiXmlExt::readAttrChecked<std::wstring>(TiXmlExt::getFirstChildChecked(element, "texture"), "src");
    const std::wstring material =
        TiXmlExt::readAttrChecked<std::wstring>(TiXmlExt::getFirstChildChecked(element, "material"), "src");
    // Assigned only after every element has been read and checked, so a failed load leaves the
    // slice counts, texture and material as they were.
    slicesX_ = int(x);
    slicesY_ = int(y);
    texture_ = texture;
    material_ = material;
}
