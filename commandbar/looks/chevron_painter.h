// The chevron cell of a tool bar that is too short: its state background (as a button's) and a
// double arrow over a drop-down triangle, pointing along the bar.
#pragma once

#include "commandbar/looks/bar_layout.h"
#include "commandbar/looks/bar_looks_settings.h"

namespace commandbar {

// Paints over whatever lies in the cell, and only there; the caller paints the bar background
// first.
void DrawChevron(const cBarLooksSettings& settings, const cChevronInfo& chevron);

}  // namespace commandbar
