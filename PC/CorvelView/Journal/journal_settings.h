#pragma once
// The journal's page geometry and the placement of the HUD's hint list, as
// "GUI/Journal/journal_settings.xml" gives them (read by TJournalXmlParser).
// Coordinates are pixels of the 1024 x 768 screen.
//
// Main thread only.

#include <cstdint>

#include "math/math_types.h"

struct TJournalSettings {
    // Origins of the left (even) and right (odd) pages: (x, y, 0).  Records
    // are placed at their values truncated to integers.
    Vector3 leftPageTopLeft{0.0f, 0.0f, 0.0f};
    Vector3 rightPageTopLeft{0.0f, 0.0f, 0.0f};
    // A record page is full when its running offset reaches this height.
    int32_t pageHeight = 0;
    // Gap after each journal record (and before each but a page's first).
    int32_t stepBetweenRecords = 0;
    // Gap between a label and the element after it inside a record.
    int32_t stepBetweenRecordElements = 0;
    // The same two for tutorial pages.
    int32_t tutorialStepBetweenRecords = 0;
    int32_t tutorialPageHeight = 0;
    // The HUD's hint list: its left and bottom edges and the step between
    // its entries.
    int32_t hintListLeftBottomX = 0;
    int32_t hintListLeftBottomY = 0;
    int32_t hintListStep = 0;
};
