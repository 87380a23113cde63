#pragma once

#include <QLoggingCategory>

// The programs' debug log: the logging category "domusterra.debug", off unless enabled
// (QT_LOGGING_RULES="domusterra.debug.debug=true"). The layers write to it as the programs do.
Q_DECLARE_LOGGING_CATEGORY(lcDomusterra)
