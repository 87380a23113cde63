#pragma once

#include <QByteArray>
#include <QString>

// Reads the part of RTF that a licence text uses: groups, paragraphs and line breaks, tabs,
// bold and italic, \'hh (Windows-1252) and \u escapes and a few named quote and dash symbols.
// Destinations such as the font and colour tables, pictures and \* groups are skipped;
// everything else that RTF can say is ignored.
namespace Rtf
{
// The document as HTML for a rich-text view. Throws Exception when the text is not RTF
// or its groups do not balance.
QString ToHtml(const QByteArray &rtf);
}
