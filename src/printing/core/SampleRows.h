#pragma once

#include "MemoryRows.h"

#include <memory>

struct ReportLayout;

// Rows made up for the fields a layout reads, so that the designer can show a layout before
// any data exists: numbers where the layout counts or formats them as numbers, dates and times
// where it formats them so, text elsewhere; group fields change every few rows so that group
// headers and footers show.
namespace SampleRows {

std::shared_ptr<MemoryRows> forLayout(const ReportLayout &layout, int rowCount = 6);

} // namespace SampleRows
