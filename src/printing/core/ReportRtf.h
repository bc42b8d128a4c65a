#pragma once

#include "ReportPages.h"

class QIODevice;

// A report as rich text: the bands of its body one after the other, its page header and footer
// as the document's own, filled with the whole report's values and with the page number and
// count as fields.
namespace ReportRtf {

void write(QIODevice &out, const ReportPages::Source &source, const QPageLayout &page);

} // namespace ReportRtf
