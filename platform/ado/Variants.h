#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Casts of a field value with the old toolkit's rules: a NULL value cannot be cast and raises
// EVariantTypeCastError, as does a text that is no number or a number out of range.
// Numbers in texts are read with "." as the decimal point, whatever the user's locale.
short VarToShort(const QVariant &value);
int VarToInt(const QVariant &value);
double VarToDouble(const QVariant &value);
QString VarToStr(const QVariant &value);
QDateTime VarToDateTime(const QVariant &value);

// True for a value held as a number (not as a text, a date or bytes), NULL or not.
bool IsNumber(const QVariant &value);
