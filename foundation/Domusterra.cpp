#include "foundation/QZStartupUnit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    return QZStartup::Main();
}
