/*
 * Defines the debug category; QtInfoMsg leaves its debug messages off by default.
 */
#include "platform/log/DebugLog.h"

Q_LOGGING_CATEGORY(lcDomusterra, "domusterra.debug", QtInfoMsg)
