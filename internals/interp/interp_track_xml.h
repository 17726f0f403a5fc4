#pragma once
// The XML form of a track: an optional child "looped" with the integer
// attributes "left" and "right", then one child "key" per key with "type",
// "corner", "broken", "time", "in", "out", "intanx", "intany", "outtanx",
// "outtany".  Reading sorts the keys by time; missing or malformed
// attributes throw the TiXmlExt exceptions.
//
// Main thread only.

#include <tinyxml.h>

#include <memory>

#include "interp/interp_track.h"

namespace Interp {

std::unique_ptr<Track> readTrack(const TiXmlElement* element);
void writeTrack(TiXmlElement* element, const Track& track);

}  // namespace Interp
