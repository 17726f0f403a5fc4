/*
 * Fills a TBarkingDogLayout from the puzzle's XML file and judges whether its matrix can be
 * played. Read hands the file to XmlFileReader, whose callback runs readDocument over the parsed
 * tree; the small helpers above it turn one element or attribute each into a value. IsPlayable is
 * a separate pass over the filled layout and reads no file, so it is meaningful only after Read
 * has returned true. Nothing is kept here between calls: the caller owns the layout, and both
 * functions work on it directly.
 */
#include "CorvelView/Minigames/barking_dog_xml_parser.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TBarkingDogXmlParser";

std::string text(const TiXmlElement* element, const char* name)
{
    return TiXmlExt::readAttrChecked<std::string>(element, name);
}

int32_t number(const TiXmlElement* element, const char* name)
{
    return TiXmlExt::readAttrChecked<int32_t>(element, name);
}

// "path", "x", "y", "z" of the element.
void readPicture(const TiXmlElement* element, TSceneSprite& sprite)
{
    // The strings made by text() live until the end of this statement, so the c_str() pointer is
    // good for the length of the Set call.
    sprite.Set(text(element, "path").c_str(), number(element, "x"), number(element, "y"), number(element, "z"));
}

void readPicture(const TiXmlNode* parent, const char* name, TSceneSprite& sprite)
{
    readPicture(TiXmlExt::getFirstChildChecked(parent, name), sprite);
}

// "image" and "pivot" of the element.
void readPivoted(const TiXmlNode* parent, const char* name, TBarkingDogPivotedSprite& picture)
{
    const TiXmlElement* element = TiXmlExt::getFirstChildChecked(parent, name);
    readPicture(element, "image", picture.sprite);
    const TiXmlElement* pivot = TiXmlExt::getFirstChildChecked(element, "pivot");
    picture.pivotX = TiXmlExt::readAttrChecked<float>(pivot, "x");
    picture.pivotY = TiXmlExt::readAttrChecked<float>(pivot, "y");
}

// Each duration is an element of its own with a "sec" attribute, so the parent passed in is the
// element around it, not the duration's element.
double seconds(const TiXmlNode* parent, const char* name)
{
    return TiXmlExt::readAttrChecked<double>(TiXmlExt::getFirstChildChecked(parent, name), "sec");
}

void readDocument(const TiXmlDocument& document, TBarkingDogLayout& layout)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "barking_dog_puzzle");
    // Position and depth are fixed here (0, 0, depth 3); the file gives just the path.
    layout.background.Set(text(TiXmlExt::getFirstChildChecked(root, "background"), "path").c_str(), 0, 0, 3);
    const TiXmlElement* exit = TiXmlExt::getFirstChildChecked(root, "exit_mask");
    layout.exitMask.Set(text(exit, "path").c_str(), number(exit, "x"), number(exit, "y"), 0);
    const TiXmlElement* clouds = TiXmlExt::getFirstChildChecked(root, "clouds_overlay");
    layout.clouds.Set(text(clouds, "path").c_str(), 0, 0, number(clouds, "z"));
    readPicture(root, "blood_bank_overlay", layout.bloodBank);
    readPicture(root, "dog_found", layout.dogFound);
    layout.rows = number(TiXmlExt::getFirstChildChecked(root, "matrix_rows"), "value");
    layout.cols = number(TiXmlExt::getFirstChildChecked(root, "matrix_cols"), "value");

    const TiXmlElement* barks = TiXmlExt::getFirstChildChecked(root, "barks");
    const TiXmlElement* sounds = TiXmlExt::getFirstChildChecked(root, "bark_sounds");
    for (int32_t i = 0; i < TBarkingDogLayout::kBarks; ++i) {
        char name[16];
        // Names in the file count from 1 while the arrays count from 0: i = 0 reads "bark_01" and
        // "bark_sfx_01" into slot 0. The buffer is reused for the second name, so the picture has
        // to be read before it is overwritten.
        std::snprintf(name, sizeof name, "bark_%02d", i + 1);
        readPicture(barks, name, layout.barks[i]);
        std::snprintf(name, sizeof name, "bark_sfx_%02d", i + 1);
        layout.barkSounds[i] = text(TiXmlExt::getFirstChildChecked(sounds, name), "path");
    }

    const TiXmlElement* dog = TiXmlExt::getFirstChildChecked(root, "dog");
    readPicture(dog, "dog_idle", layout.dogIdle);
    readPicture(dog, "dog_bark", layout.dogBark);
    readPicture(dog, "dog_run", layout.dogRun);
    layout.barkTime = seconds(dog, "dog_bark_time");
    layout.runTime = seconds(dog, "dog_run_time");

    readPivoted(root, "light", layout.light);
    readPivoted(root, "corvel_figure", layout.figure);
    readPivoted(root, "corvel_talk", layout.talk);
    layout.talkTime = seconds(TiXmlExt::getFirstChildChecked(root, "corvel_talk"), "talk_time");
    layout.moveTime = static_cast<float>(seconds(root, "move_time"));
    layout.wrongTurns = number(TiXmlExt::getFirstChildChecked(root, "wrong_turns"), "value");

    // Cells are appended below, so a layout that was filled before would otherwise keep its old
    // ones.
    layout.cells.clear();
    const TiXmlElement* cells = TiXmlExt::getFirstChildChecked(root, "cells");
    // Every child element counts as a cell, whatever its tag.
    for (const TiXmlElement* element = cells->FirstChildElement(); element; element = element->NextSiblingElement()) {
        TBarkingDogCell cell;
        cell.row = number(element, "row");
        cell.col = number(element, "col");
        cell.fake = number(element, "fake");
        // A fake cell needs no "mask" or "mask_pivot" in the file; its picture and pivot keep
        // their defaults.
        if (cell.fake == 0) {
            readPicture(element, "mask", cell.mask);
            const TiXmlElement* pivot = TiXmlExt::getFirstChildChecked(element, "mask_pivot");
            cell.pivotX = TiXmlExt::readAttrChecked<float>(pivot, "x");
            cell.pivotY = TiXmlExt::readAttrChecked<float>(pivot, "y");
        }
        layout.cells.push_back(cell);
    }
    // Counts from the file are taken apart from each other: their product may
    // not fit 32 bits.
    const int64_t expected = int64_t(layout.rows) * int64_t(layout.cols);
    // A mismatch is logged and the read goes on; IsPlayable does not compare the count either.
    if (static_cast<int64_t>(layout.cells.size()) != expected)
        LOG_MESSAGE(3, "TBarkingDogXmlParser: cells quantity [%d] doesn't match matrix size [%lld]",
                    static_cast<int>(layout.cells.size()), static_cast<long long>(expected));
}

}  // namespace

namespace TBarkingDogXmlParser {

// Returns true only for Result::Read. The layout is written in place as elements are met, so its
// contents count only after true.
bool Read(TBarkingDogLayout& layout, const char* fileName)
{
    return XmlFileReader::read(XML_FILE_READER_CALLER, kReader, fileName,
                               [&layout](const TiXmlDocument& document) { readDocument(document, layout); }) ==
           XmlFileReader::Result::Read;
}

// Stops at the first broken rule, logs it and returns false. The order matters: the size is
// checked before it sizes the table, and each cell's range before it becomes an index.
bool IsPlayable(const TBarkingDogLayout& layout)
{
    // The upper limit keeps the table below to at most 64 * 64 = 4096 entries and bounds the
    // pairwise loop further down.
    if (layout.rows <= 0 || layout.cols <= 0 || layout.rows > 64 || layout.cols > 64) {
        LOG_MESSAGE(3, "TBarkingDogXmlParser: matrix size %d x %d is not playable", layout.rows, layout.cols);
        return false;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; isfinite then refuses infinity.
    if (!(layout.moveTime > 0.0f) || !std::isfinite(layout.moveTime)) {
        LOG_MESSAGE(3, "TBarkingDogXmlParser: move time %g is not a positive number of seconds",
                    static_cast<double>(layout.moveTime));
        return false;
    }
    bool anyPlayable = false;
    std::vector<bool> listed(size_t(layout.rows) * size_t(layout.cols), false);
    for (const TBarkingDogCell& cell : layout.cells) {
        if (cell.row < 0 || cell.row >= layout.rows || cell.col < 0 || cell.col >= layout.cols) {
            LOG_MESSAGE(3, "TBarkingDogXmlParser: cell [%d, %d] lies outside the %d x %d matrix", cell.row, cell.col,
                        layout.rows, layout.cols);
            return false;
        }
        // Row by row index: with 3 columns, cell [1, 2] gets 1 * 3 + 2 = 5.
        const size_t place = size_t(cell.row) * size_t(layout.cols) + size_t(cell.col);
        if (listed[place]) {
            LOG_MESSAGE(3, "TBarkingDogXmlParser: cell [%d, %d] is listed twice", cell.row, cell.col);
            return false;
        }
        listed[place] = true;
        anyPlayable = anyPlayable || cell.fake == 0;
    }
    // Also catches an empty cell list. Without this the pairwise loop would find nothing to object
    // to and the matrix would pass.
    if (!anyPlayable) {
        LOG_MESSAGE(3, "TBarkingDogXmlParser: no playable cell");
        return false;
    }
    // Compares each playable cell with all playable cells, itself included at distance 0. No pair
    // may be further apart than there are barks, and each cell needs a partner at least 3 away, so
    // a lone playable cell fails.
    for (const TBarkingDogCell& a : layout.cells) {
        if (a.fake != 0)
            continue;
        bool dogPlace = false;
        for (const TBarkingDogCell& b : layout.cells) {
            if (b.fake != 0)
                continue;
            // Manhattan distance: [0, 0] and [2, 1] are 2 + 1 = 3 apart, just enough to count as a
            // dog's place. Fake cells lying between do not lengthen it.
            const int32_t distance = std::abs(a.row - b.row) + std::abs(a.col - b.col);
            if (distance > TBarkingDogLayout::kBarks) {
                LOG_MESSAGE(3, "TBarkingDogXmlParser: cells [%d, %d] and [%d, %d] are %d apart, more than %d",
                            a.row, a.col, b.row, b.col, distance, TBarkingDogLayout::kBarks);
                return false;
            }
            dogPlace = dogPlace || distance >= 3;
        }
        if (!dogPlace) {
            LOG_MESSAGE(3, "TBarkingDogXmlParser: no cell 3 or more away from cell [%d, %d]", a.row, a.col);
            return false;
        }
    }
    return true;
}

}  // namespace TBarkingDogXmlParser
