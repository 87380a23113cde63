/*
 * Rewrites text parts in place by walking a MIME entity. Entity splits the headers from the body
 * at the first empty line, and Read takes the content type, boundary and transfer encoding from
 * the headers. Multipart bodies go to Multipart, which calls Entity again for each part. Text or
 * untyped bodies go to Content, which decodes, calls the filter and encodes again. Bytes outside a
 * rewritten body are copied as they stand, and an entity without an empty line, or of any other
 * type, is returned unchanged.
 */
#include "platform/text/MimeText.h"

#include <QList>

namespace
{
struct Headers
{
    QByteArray type;       // "text/html", lower case; empty when not given
    QByteArray boundary;   // of a multipart
    QByteArray encoding;   // the transfer encoding, lower case
};

// The value of a header field of the block, its folded lines joined; empty when absent.
QByteArray Field(const QByteArray &block, const QByteArray &name)
{
    QByteArray unfolded = block;
    // CR LF becomes LF first, so folded lines are found whichever line break the document uses.
    unfolded.replace("\r\n", "\n");
    const QList<QByteArray> lines = unfolded.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // name must be lower case: the field name is trimmed and lowered before the compare, and
        // the first matching field wins.
        if (colon <= 0 || lines[i].left(colon).trimmed().toLower() != name)
            continue;
        QByteArray value = lines[i].mid(colon + 1);
        while (i + 1 < lines.size() && (lines[i + 1].startsWith(' ') || lines[i + 1].startsWith('\t')))
            value += ' ' + lines[++i].trimmed();
        return value.trimmed();
    }
    return QByteArray();
}

QByteArray Parameter(const QByteArray &value, const QByteArray &name)
{
    for (const QByteArray &piece : value.split(';')) {
        const qsizetype equals = piece.indexOf('=');
        if (equals > 0 && piece.left(equals).trimmed().toLower() == name) {
            QByteArray parameter = piece.mid(equals + 1).trimmed();
            // Only a value quoted at both ends loses its quotes: boundary="abc" gives abc.
            if (parameter.size() >= 2 && parameter.startsWith('"') && parameter.endsWith('"'))
                parameter = parameter.mid(1, parameter.size() - 2);
            return parameter;
        }
    }
    return QByteArray();
}

Headers Read(const QByteArray &block)
{
    const QByteArray contentType = Field(block, "content-type");
    // The type is the text before the first ';', so "Text/HTML; charset=utf-8" yields "text/html".
    return {contentType.split(';').first().trimmed().toLower(), Parameter(contentType, "boundary"),
            Field(block, "content-transfer-encoding").toLower()};
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray DecodeQuotedPrintable(const QByteArray &encoded)
{
    QByteArray decoded;
    decoded.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            decoded += encoded[i];
        } else if (encoded.mid(i + 1, 2) == "\r\n") {
            i += 2;   // a soft line break
        } else if (encoded.mid(i + 1, 1) == "\n") {
            i += 1;
        } else if (i + 2 < encoded.size() && HexDigit(encoded[i + 1]) >= 0 && HexDigit(encoded[i + 2]) >= 0) {
            decoded += char(HexDigit(encoded[i + 1]) * 16 + HexDigit(encoded[i + 2]));
            i += 2;
        } else {
            decoded += '=';
        }
    }
    return decoded;
}

// Lines of at most 76 characters; the content's CR LF pairs stay hard line breaks.
QByteArray EncodeQuotedPrintable(const QByteArray &content)
{
    QByteArray encoded;
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        // Only a CR right before an LF marks a hard break; the last line never gets one, since
        // split leaves no LF after it.
        const bool hardBreak = n + 1 < lines.size() && line.endsWith('\r');
        if (hardBreak)
            line.chop(1);
        qsizetype width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line[i]);
            const bool lastOfLine = i + 1 == line.size();
            // Blanks are literal except at a line's end, so a trailing space becomes "=20"; '='
            // and every byte outside 33..126 are hex-encoded, e.g. byte 10 as "=0A".
            const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lastOfLine);
            const QByteArray token = literal ? QByteArray(1, char(c)) : "=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // The limit of 75 leaves room for the '=' of a soft break, so no encoded line exceeds
            // 76 characters.
            if (width + token.size() > 75) {
                encoded += "=\r\n";
                width = 0;
            }
            encoded += token;
            width += token.size();
        }
        if (n + 1 < lines.size())
            encoded += hardBreak ? "\r\n" : "=0A=\r\n";
    }
    return encoded;
}

QByteArray EncodeBase64(const QByteArray &content, bool endsWithBreak)
{
    const QByteArray encoded = content.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + (i + 76 < encoded.size() || endsWithBreak ? "\r\n" : "");
    return lines;
}

QByteArray Entity(const QByteArray &entity, const MimeText::PartFilter &filter);

// Where a line "--" + boundary begins at or after from; -1 when none does.
qsizetype NextDelimiter(const QByteArray &body, const QByteArray &delimiter, qsizetype from)
{
    for (qsizetype at = body.indexOf(delimiter, from); at >= 0; at = body.indexOf(delimiter, at + 1)) {
        // A boundary counts only at the start of a line and only before '-', CR, LF, a blank, a
        // tab or the end, so "--abc" is not found inside "--abcd".
        const bool lineStart = at == 0 || body[at - 1] == '\n';
        const qsizetype after = at + delimiter.size();
        const bool lineEnd = after == body.size() || QByteArray("-\r\n \t").contains(body[after]);
        if (lineStart && lineEnd)
            return at;
    }
    return -1;
}

QByteArray Multipart(const QByteArray &body, const QByteArray &boundary, const MimeText::PartFilter &filter)
{
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = NextDelimiter(body, delimiter, 0);
    if (at < 0)
        return body;
    QByteArray result = body.left(at);   // the preamble
    while (at >= 0) {
        const qsizetype lineEnd = body.indexOf('\n', at);
        const qsizetype partStart = lineEnd < 0 ? body.size() : lineEnd + 1;
        result += body.mid(at, partStart - at);
        // Two dashes after the boundary close the multipart; everything after that line is the
        // epilogue and is copied unchanged.
        if (body.mid(at + delimiter.size(), 2) == "--") {
            result += body.mid(partStart);   // the epilogue
            break;
        }
        const qsizetype next = NextDelimiter(body, delimiter, partStart);
        // Without a closing delimiter, the last part runs to the body's end and the loop ends with
        // next at -1.
        QByteArray part = body.mid(partStart, (next < 0 ? body.size() : next) - partStart);
        // The line break before the next delimiter belongs to that delimiter.
        const qsizetype tail = part.endsWith("\r\n") ? 2 : part.endsWith('\n') ? 1 : 0;
        // The break is cut off before filtering and put back after it, so the next delimiter line
        // stays intact.
        result += Entity(part.chopped(tail), filter) + part.right(tail);
        at = next;
    }
    return result;
}

QByteArray Content(const QByteArray &content, const Headers &headers, const MimeText::PartFilter &filter)
{
    // mid(5) drops "text/"; an entity without a type is taken as plain.
    const QByteArray subtype = headers.type.isEmpty() ? QByteArray("plain") : headers.type.mid(5);
    if (headers.encoding == "base64")
        return EncodeBase64(filter(QByteArray::fromBase64(content), subtype), content.endsWith('\n'));
    if (headers.encoding == "quoted-printable")
        return EncodeQuotedPrintable(filter(DecodeQuotedPrintable(content), subtype));
    // 7bit, 8bit, binary and an absent encoding hand the body over raw.
    return filter(content, subtype);
}

QByteArray Entity(const QByteArray &entity, const MimeText::PartFilter &filter)
{
    // The header block ends at the first empty line, which may be the very first line.
    const QByteArray lines = "\n" + entity;
    const qsizetype crlf = lines.indexOf("\n\r\n");
    const qsizetype lf = lines.indexOf("\n\n");
    // Whichever empty line comes first decides, so mixed line breaks still find the earliest one.
    const bool byCrlf = crlf >= 0 && (lf < 0 || crlf < lf);
    const qsizetype blank = byCrlf ? crlf : lf;
    // An entity without an empty line has no body to rewrite and is copied unchanged.
    if (blank < 0)
        return entity;
    // lines is entity shifted by one character. For "A: b\n\nX", "\n\n" is found at 5, so the
    // headers are entity.left(4), "A: b", and the body starts at 6, "X"; a leading empty line
    // gives split 0 and no headers.
    const qsizetype split = qMax<qsizetype>(blank - 1, 0);
    const qsizetype bodyStart = blank + (byCrlf ? 2 : 1);
    const Headers headers = Read(entity.left(split));
    const QByteArray body = entity.mid(bodyStart);
    if (headers.type.startsWith("multipart/") && !headers.boundary.isEmpty())
        return entity.left(bodyStart) + Multipart(body, headers.boundary, filter);
    if (headers.type.isEmpty() || headers.type.startsWith("text/"))
        return entity.left(bodyStart) + Content(body, headers, filter);
    return entity;
}
}

namespace MimeText
{
QByteArray Transform(const QByteArray &document, const PartFilter &filter)
{
    return Entity(document, filter);
}
}
