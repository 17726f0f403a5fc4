/*
 * Converts a track to and from child elements of an XML element supplied by the caller. Reading
 * takes the loop flags, then passes each finished key through Track::addKey, so element order
 * matters only among keys of equal time. Writing walks the keys by index under the same names,
 * with flags as 0 or 1, so its output can be read back.
 */
#include "interp/interp_track_xml.h"

#include "tinyxml_ext/tinyxml_ext.h"

namespace Interp {

std::unique_ptr<Track> readTrack(const TiXmlElement* element)
{
    // Held by the smart pointer from the start, so a throwing attribute read frees the partly
    // built track.
    auto track = std::make_unique<Track>();
    // Without this child both loop flags stay false; when it is present, both attributes are
    // required.
    if (const TiXmlElement* looped = element->FirstChildElement("looped")) {
        track->setLoopedLeft(TiXmlExt::readAttrChecked<int>(looped, "left") != 0);
        track->setLoopedRight(TiXmlExt::readAttrChecked<int>(looped, "right") != 0);
    }
    for (const TiXmlElement* k = element->FirstChildElement("key"); k; k = TiXmlExt::nextSameSibling(k)) {
        Key key;
        key.setType(TiXmlExt::readAttrChecked<int>(k, "type"));
        key.setTime(TiXmlExt::readAttrChecked<float>(k, "time"));
        key.setIn(TiXmlExt::readAttrChecked<float>(k, "in"));
        key.setCorner(TiXmlExt::readAttrChecked<int>(k, "corner") != 0);
        key.setBroken(TiXmlExt::readAttrChecked<int>(k, "broken") != 0);
        key.setOut(TiXmlExt::readAttrChecked<float>(k, "out"));
        Vector2 in, out;
        in.x = TiXmlExt::readAttrChecked<float>(k, "intanx");
        in.y = TiXmlExt::readAttrChecked<float>(k, "intany");
        out.x = TiXmlExt::readAttrChecked<float>(k, "outtanx");
        out.y = TiXmlExt::readAttrChecked<float>(k, "outtany");
        key.setInTangent(in);
        key.setOutTangent(out);
        // Added only once its time is set, because addKey chooses the position from the time at
        // this moment: times 2, 0, 1 end up as 0, 1, 2.
        track->addKey(key);
    }
    return track;
}

void writeTrack(TiXmlElement* element, const Track& track)
{
    TiXmlElement* looped = TiXmlExt::addElement(element, "looped");
    TiXmlExt::writeAttr(looped, "left", track.isLoopedLeft() ? 1 : 0);
    TiXmlExt::writeAttr(looped, "right", track.isLoopedRight() ? 1 : 0);
    for (uint32_t i = 0; i < track.getNumKeys(); ++i) {
        const Key& key = track.getKey(i);
        TiXmlElement* k = TiXmlExt::addElement(element, "key");
        TiXmlExt::writeAttr(k, "type", int(key.getType()));
        TiXmlExt::writeAttr(k, "corner", key.isCorner() ? 1 : 0);
        TiXmlExt::writeAttr(k, "broken", key.isBroken() ? 1 : 0);
        TiXmlExt::writeAttr(k, "time", key.getTime());
        TiXmlExt::writeAttr(k, "in", key.getIn());
        TiXmlExt::writeAttr(k, "out", key.getOut());
        TiXmlExt::writeAttr(k, "intanx", key.getInTangent().x);
        TiXmlExt::writeAttr(k, "intany", key.getInTangent().y);
        TiXmlExt::writeAttr(k, "outtanx", key.getOutTangent().x);
        TiXmlExt::writeAttr(k, "outtany", key.getOutTangent().y);
    }
}

}  // namespace Interp
