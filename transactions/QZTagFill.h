#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Values of contract tags: the tag, in any letter case, to the value that replaces it.
using QZTagValues = QHash<QString, QString>;

// How values are written into a text document of each kind.
enum class QZTextKind
{
    Plain,   // txt: the value as it is
    Rtf,     // "\", "{" and "}" escaped, other than ASCII as \'hh
    Html,    // htm, html: "&", "<", ">" and '"' as entities, other than ASCII as numeric references
    Mime     // mht, mhtml: each text part by the html or the plain rule, in its transfer encoding
};

// Fills the tags of a text document's bytes in one pass: a value put in is never searched
// again. Tags match without regard to ASCII case. The text keeps its encoding (UTF-16 with a
// byte-order mark, else UTF-8 when valid, else latin1) and its zero bytes; its line ends come
// out as CR LF.
namespace QZTagFill
{
// By the file name's extension, in any case; a name that none of them ends in is plain text.
QZTextKind KindOf(const QString &path);
QByteArray Fill(const QByteArray &document, QZTextKind kind, const QZTagValues &values);
}
