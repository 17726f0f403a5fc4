#pragma once
// A uniformly random direction (two draws) times a draw of the length
// distribution; a negative length points the other way.
//
// Main thread only.

#include "distribution/distribution.h"

class DistributionRandomVector3 : public Distribution<Vector3> {
public:
    explicit DistributionRandomVector3(const IntrusivePtr<Distribution<float>>& length) : length_(length) {}
    Vector3 getValue() const override;
    const IntrusivePtr<Distribution<float>>& getLength() const { return length_; }

private:
    IntrusivePtr<Distribution<float>> length_;
};
