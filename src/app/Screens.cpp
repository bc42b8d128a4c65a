#include "Screens.h"

#include "AppState.h"
#include "BillCorrectionScreen.h"
#include "BillPrinting.h"
#include "CompanyMasterScreen.h"
#include "DocumentDesigner.h"
#include "LedgraExportScreen.h"
#include "MasterScreens.h"
#include "ReceiptEntryScreen.h"
#include "ReportScreens.h"
#include "ReportWindow.h"
#include "ScreenRegistry.h"
#include "ShellScreens.h"
#include "TallyExportScreen.h"
#include "TransactionEntryScreen.h"
#include "UserMasterScreen.h"

namespace Screens {

void registerAll()
{
    ShellScreens::registerAll();
    ScreenRegistry &registry = ScreenRegistry::instance();
    // Data screens: the user's command rights, then the skin's colours.
    for (const QString &formName : MasterScreens::formNames())
        registry.add(formName, {[formName] { return MasterScreens::create(formName); }, true, true});
    registry.add(QStringLiteral("frmUser"), {[] { return new UserMasterScreen; }, true, true});
    registry.add(QStringLiteral("frmCompany"),
                 {[] { return new CompanyMasterScreen(AppState::instance().DirectoryPath); },
                  true,
                  true});
    registry.add(QStringLiteral("frmTrans"),
                 {[] { return new TransactionEntryScreen(AppState::instance().DataConnection); },
                  true,
                  true});
    registry.add(QStringLiteral("frmBill"),
                 {[] { return new BillCorrectionScreen(AppState::instance().DataConnection); },
                  true,
                  true});
    registry.add(QStringLiteral("frmRcpt1"),
                 {[] { return new ReceiptEntryScreen(AppState::instance().DataConnection); },
                  true,
                  true});
    // The exports have no record commands: colours only.
    registry.add(QStringLiteral("frmExportTally"),
                 {[] { return new TallyExportScreen(AppState::instance().DataConnection); },
                  false,
                  true});
    registry.add(QStringLiteral("frmExportLedgra"),
                 {[] { return new LedgraExportScreen(AppState::instance().DataConnection); },
                  false,
                  true});
    // The report window and the designer keep the engine's own looks.
    registry.add(QStringLiteral("frmPrint"),
                 {[] {
                      auto *window = new ReportWindow;
                      BillPrinting::logPrintsOf(window);
                      return window;
                  },
                  false,
                  false});
    registry.add(QStringLiteral("frmDesg"), {[] { return new DocumentDesigner; }, false, false});
    ReportScreens::registerAll();
}

} // namespace Screens
