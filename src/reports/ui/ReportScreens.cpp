#include "ReportScreens.h"

#include "AppState.h"
#include "ReportCatalogue.h"
#include "ReportRequestScreen.h"
#include "ScreenRegistry.h"

namespace ReportScreens {

void registerAll()
{
    for (const ReportDefinition &report : ReportCatalogue::all()) {
        const QString formName = report.formName;
        // Report screens have no record commands: the skin's colours only.
        ScreenRegistry::instance()
            .add(formName,
                 {[formName] {
                      return new ReportRequestScreen(*ReportCatalogue::byFormName(formName),
                                                     AppState::instance().DataConnection);
                  },
                  false,
                  true});
    }
}

} // namespace ReportScreens
