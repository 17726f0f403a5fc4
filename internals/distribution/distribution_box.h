#pragma once
// A random point in the box between two opposite corners, one draw per
// component: z first, then y, then x.
//
// Main thread only.

#include "distribution/distribution.h"

class DistributionBox : public Distribution<Vector3> {
public:
    DistributionBox(const Vector3& from, const Vector3& to) : from_(from), to_(to) {}
    Vector3 getValue() const override;
    const Vector3& getFrom() const { return from_; }
    const Vector3& getTo() const { return to_; }

private:
    Vector3 from_;
    Vector3 to_;
};
