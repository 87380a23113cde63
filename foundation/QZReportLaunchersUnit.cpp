/*
 * Defines the one shared launcher table; each launcher starts empty until installed.
 */
#include "foundation/QZReportLaunchersUnit.h"

QZReportLaunchers reportLaunchers;
