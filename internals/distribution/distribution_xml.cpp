/*
 * Converts distributions to and from XML elements, choosing the class by the "type" attribute on
 * loading and by dynamic_cast on saving. Both directions keep one convention: the type string is
 * also the name of the child that holds the data, which is how readType finds it. Scalars go
 * through one pair of templates, vectors through a separate pair that calls the scalar one for the
 * length of a random vector. Loaders return a new object or throw; they do not return null.
 */
#include "distribution/distribution_xml.h"

#include <cstring>
#include <string>
#include <typeinfo>

#include "distribution/distribution_box.h"
#include "distribution/distribution_random_vector3.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

template <class T>
T readValue(const TiXmlElement* element)
{
    return TiXmlExt::readAttrChecked<T>(element, "value");
}

template <class T>
void writeValue(TiXmlElement* element, T value)
{
    TiXmlExt::writeAttr(element, "value", value);
}

// The element's "type" and its child of that name.
std::pair<std::string, const TiXmlElement*> readType(const TiXmlElement* element)
{
    // A type whose child is absent already throws here. The "Unknown distribution type" messages
    // of the callers are reached only when a child of that unknown name exists.
    std::string type = TiXmlExt::readAttrChecked<std::string>(element, "type");
    const TiXmlElement* child = TiXmlExt::getFirstChildChecked(element, type.c_str());
    return {type, child};
}

// "to" is read before "from".
std::pair<Vector3, Vector3> readFromTo(const TiXmlElement* child)
{
    // Both elements are looked up before either is read, so a missing "from" is reported ahead of
    // a bad "to". The pair is returned as from, to regardless of the reading order.
    const TiXmlElement* from = TiXmlExt::getFirstChildChecked(child, "from");
    const TiXmlElement* to = TiXmlExt::getFirstChildChecked(child, "to");
    const Vector3 toValue = TiXmlExt::readVec3(to);
    const Vector3 fromValue = TiXmlExt::readVec3(from);
    return {fromValue, toValue};
}

void writeVector(TiXmlElement* element, const Vector3& v)
{
    TiXmlExt::writeAttr(element, "x", v.x);
    TiXmlExt::writeAttr(element, "y", v.y);
    TiXmlExt::writeAttr(element, "z", v.z);
}

// Shared by the two vector types with corner data. `type` goes into both the attribute and the
// child's name, and the two must agree for readType to find the child again.
void writeFromTo(TiXmlElement* element, const char* type, const Vector3& from, const Vector3& to)
{
    element->SetAttribute("type", type);
    TiXmlElement* child = TiXmlExt::addElement(element, type);
    writeVector(TiXmlExt::addElement(child, "from"), from);
    writeVector(TiXmlExt::addElement(child, "to"), to);
}

}  // namespace

// Gives a new distribution held by the returned pointer. For example, type "linear_random" with
// from 2 and to 6 gives a range whose draw at u = 0.25 is 3.
template <class T>
IntrusivePtr<Distribution<T>> loadDistribution(const TiXmlElement* element)
{
    const auto [type, child] = readType(element);
    if (type == "fixed")
        return IntrusivePtr<Distribution<T>>(new DistributionFixed<T>(readValue<T>(child)));
    if (type == "linear_random") {
        const TiXmlElement* from = TiXmlExt::getFirstChildChecked(child, "from");
        const TiXmlElement* to = TiXmlExt::getFirstChildChecked(child, "to");
        const T toValue = readValue<T>(to);
        const T fromValue = readValue<T>(from);
        return IntrusivePtr<Distribution<T>>(new DistributionRandomRange<T>(fromValue, toValue));
    }
    LOG_MESSAGE(3, "Unknown distribution type '%s'", type.c_str());
    throw TiXmlExt::Exception();
}

// The two classes tested are siblings, so the order of the casts does not matter. A class that
// matches neither throws before the element has been changed.
template <class T>
void saveDistribution(TiXmlElement* element, const Distribution<T>& distribution)
{
    if (auto* fixed = dynamic_cast<const DistributionFixed<T>*>(&distribution)) {
        element->SetAttribute("type", "fixed");
        writeValue(TiXmlExt::addElement(element, "fixed"), fixed->getFixedValue());
        return;
    }
    if (auto* range = dynamic_cast<const DistributionRandomRange<T>*>(&distribution)) {
        element->SetAttribute("type", "linear_random");
        TiXmlElement* child = TiXmlExt::addElement(element, "linear_random");
        writeValue(TiXmlExt::addElement(child, "from"), range->getFrom());
        writeValue(TiXmlExt::addElement(child, "to"), range->getTo());
        return;
    }
    // Applied to a reference to a polymorphic object, typeid names the actual class, not
    // Distribution<T>.
    LOG_MESSAGE(3, "Unknown T distribution '%s'", typeid(distribution).name());
    throw TiXmlExt::Exception();
}

// The template bodies are visible only in this source file, so other sources can link only against
// the types instantiated here. A new scalar type needs a line for loading and one for saving.
template IntrusivePtr<Distribution<float>> loadDistribution<float>(const TiXmlElement*);
template IntrusivePtr<Distribution<double>> loadDistribution<double>(const TiXmlElement*);
template IntrusivePtr<Distribution<unsigned int>> loadDistribution<unsigned int>(const TiXmlElement*);
template void saveDistribution<float>(TiXmlElement*, const Distribution<float>&);
template void saveDistribution<double>(TiXmlElement*, const Distribution<double>&);
template void saveDistribution<unsigned int>(TiXmlElement*, const Distribution<unsigned int>&);

IntrusivePtr<Distribution<Vector3>> loadDistributionVector3(const TiXmlElement* element)
{
    const auto [type, child] = readType(element);
    if (type == "fixed_vector")
        return IntrusivePtr<Distribution<Vector3>>(new DistributionFixed<Vector3>(TiXmlExt::readVec3(child)));
    if (type == "linear_random_vector") {
        const auto [from, to] = readFromTo(child);
        return IntrusivePtr<Distribution<Vector3>>(new DistributionRandomRange<Vector3>(from, to));
    }
    // Same children as "linear_random_vector", so only the type string tells them apart. The range
    // moves along the diagonal with one draw, while the box draws each component separately.
    if (type == "box_random") {
        const auto [from, to] = readFromTo(child);
        return IntrusivePtr<Distribution<Vector3>>(new DistributionBox(from, to));
    }
    // The "length" child is itself a complete scalar distribution element, with its own "type" and
    // a child of that name, so the length may be fixed or random.
    if (type == "random_vector") {
        IntrusivePtr<Distribution<float>> length =
            loadDistribution<float>(TiXmlExt::getFirstChildChecked(child, "length"));
        return IntrusivePtr<Distribution<Vector3>>(new DistributionRandomVector3(length));
    }
    LOG_MESSAGE(3, "Unknown Vector3 distribution type '%s'", type.c_str());
    throw TiXmlExt::Exception();
}

void saveDistributionVector(TiXmlElement* element, const Distribution<Vector3>& distribution)
{
    if (auto* fixed = dynamic_cast<const DistributionFixed<Vector3>*>(&distribution)) {
        element->SetAttribute("type", "fixed_vector");
        writeVector(TiXmlExt::addElement(element, "fixed_vector"), fixed->getFixedValue());
        return;
    }
    if (auto* range = dynamic_cast<const DistributionRandomRange<Vector3>*>(&distribution)) {
        writeFromTo(element, "linear_random_vector", range->getFrom(), range->getTo());
        return;
    }
    if (auto* box = dynamic_cast<const DistributionBox*>(&distribution)) {
        writeFromTo(element, "box_random", box->getFrom(), box->getTo());
        return;
    }
    // The length is written by the scalar saver into its own element. If that saver throws,
    // `element` already has its type and children, unlike in the unknown class case below.
    if (auto* random = dynamic_cast<const DistributionRandomVector3*>(&distribution)) {
        element->SetAttribute("type", "random_vector");
        TiXmlElement* child = TiXmlExt::addElement(element, "random_vector");
        TiXmlElement* length = TiXmlExt::addElement(child, "length");
        if (random->getLength())
            saveDistribution(length, *random->getLength());
        return;
    }
    LOG_MESSAGE(3, "Unknown Vector3 distribution '%s'", typeid(distribution).name());
    throw TiXmlExt::Exception();
}
