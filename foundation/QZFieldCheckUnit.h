#pragma once

#include <QString>
#include <QVariant>

// A value typed by the user, checked against the column that receives it before anything is
// written. The session's non-strict mode would otherwise store a text outside latin1 as "?",
// cut a text to the column's length and clamp a number to the column's range, without a word.
// The refusal names the field by its caption and says what the column can hold.
namespace QZFieldCheck
{
// The refusal of value for a column of the SQL type given as the schema states it:
// "varchar(64)", "text", "mediumtext", "decimal(32,4)", "int(11)", "int(10) unsigned",
// "tinyint(1)". A text must be latin1 and within the length; a number (an integer value or its
// text as written to the server: "." as the decimal point, an exponent allowed) must lie within
// the range and the scale. Empty when the column holds the value as it is; types without a
// limit here (dates, blobs) hold every value.
QString Refusal(const QString &caption, const QVariant &value, const QString &sqlType);
// The refusal shown; true when there was none.
bool Fits(const QString &caption, const QVariant &value, const QString &sqlType);
// A text that is not stored as typed, only latin1 checked: a text searched for (the rows hold
// latin1 only, so another character could never match) or a password the server hashes. The
// refusal shown; true when there was none.
bool Latin1(const QString &caption, const QString &text);
}
