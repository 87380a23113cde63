#include "tests/support/LargeScreen.h"

#include <QFile>

// Writes a one-screen configuration into the temporary folder and points the offscreen platform at
// it; this must run before the application is made.
LargeScreen::LargeScreen()
{
    const QString config = folder.filePath("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1600, "height": 1000,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        qFatal("Unable to write the screen configuration %s", qPrintable(config));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}
