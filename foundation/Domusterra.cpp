#include "foundation/QZStartupUnit.h"
#include "records/QZReportsDomusterraUnit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Subsystems that foundation does not link install what the main window reaches of them.
    QZReportsDomusterra::Register();
    return QZStartup::Main();
}
