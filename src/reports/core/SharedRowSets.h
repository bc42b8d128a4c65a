#pragma once

#include "PreviewRules.h"

#include <memory>

class ReportRowSet;

// The process-wide row sets: ReportRecordset holds the rows of the last detail report built,
// SummaryRecordset those of the last summary or chart. Every build replaces its set; the rows a
// preview shows stay with the preview.
namespace SharedRowSets {

std::shared_ptr<ReportRowSet> &ReportRecordset();
std::shared_ptr<ReportRowSet> &SummaryRecordset();
std::shared_ptr<ReportRowSet> &of(RowSetKind kind);

// Both sets dropped, as when the program leaves a company.
void close();

} // namespace SharedRowSets
