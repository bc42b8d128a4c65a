#include "Band.h"

#include "CellBand.h"
#include "HtmlBand.h"
#include "ReportLayout.h"

std::unique_ptr<Band> Band::read(const ReportBand &band,
                                 const BandSetting &setting,
                                 const TableContext &context)
{
    if (band.isEmpty())
        return nullptr;
    if (band.isCells())
        return std::make_unique<CellBand>(band, setting);
    return std::make_unique<HtmlBand>(band, setting, context);
}
