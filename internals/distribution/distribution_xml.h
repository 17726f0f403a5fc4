#pragma once
// The XML form of distributions inside particle layout files.  A scalar
// distribution element has the attribute "type" ("fixed" or
// "linear_random") and a child named by it: "fixed" with "value", or
// "linear_random" with the children "from" and "to", each with "value".  A
// vector distribution has the type "fixed_vector" (x, y, z),
// "linear_random_vector" or "box_random" (children "from" and "to" with x, y,
// z) or "random_vector" (child "length" holding a scalar float distribution).
//
// Missing elements and attributes throw the TiXmlExt exceptions (logged by
// the readers); unknown types and classes are logged at level 3 and throw
// TiXmlExt::Exception.  Main thread only.

#include <tinyxml.h>

#include "distribution/distribution.h"

// T = float, double, unsigned int.
template <class T>
IntrusivePtr<Distribution<T>> loadDistribution(const TiXmlElement* element);
template <class T>
void saveDistribution(TiXmlElement* element, const Distribution<T>& distribution);

IntrusivePtr<Distribution<Vector3>> loadDistributionVector3(const TiXmlElement* element);
void saveDistributionVector(TiXmlElement* element, const Distribution<Vector3>& distribution);
