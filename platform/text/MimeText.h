#pragma once

#include <QByteArray>

#include <functional>

// The text parts of a MIME document (a web archive, mht), rewritten in place.
namespace MimeText
{
// Gets a text part's content decoded from its transfer encoding and the part's subtype in
// lower case ("html", "plain"); answers the new content.
using PartFilter = std::function<QByteArray(const QByteArray &content, const QByteArray &subtype)>;

// Hands every text part, also inside nested multiparts, to filter and encodes its answer back
// the way the part was encoded (7bit, 8bit, binary, quoted-printable, base64). Headers,
// boundaries and the other parts stay byte for byte.
QByteArray Transform(const QByteArray &document, const PartFilter &filter);
}
