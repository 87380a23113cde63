#include "calculator/QZCalculatorUnit.h"
#include "catalogue/QZCatalogueUnit.h"
#include "foundation/QZStartupUnit.h"
#include "records/QZRecordsUnit.h"
#include "transactions/QZTransactionsUnit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Each subsystem's place in the program, before the start-up creates the windows.
    RegisterCatalogue();
    RegisterRecords();
    RegisterTransactions();
    RegisterCalculator();
    return QZStartup::Main();
}
