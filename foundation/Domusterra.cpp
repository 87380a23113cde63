#include "catalogue/QZCatalogueUnit.h"
#include "foundation/QZStartupUnit.h"
#include "records/QZReportsDomusterraUnit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Each subsystem's place in the program, before the start-up creates the windows.
    RegisterCatalogue();
    QZReportsDomusterra::Register();
    return QZStartup::Main();
}
