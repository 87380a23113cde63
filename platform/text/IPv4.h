#pragma once

#include <QString>

// One part of a dotted IPv4 address: its value when it is one to three decimal digits from 0
// to 255, else -1. The connection's host check and both address dialogs hold to this rule.
int IPv4Part(const QString &part);
