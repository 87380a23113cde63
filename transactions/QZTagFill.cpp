/*
 * Replaces tags in a document's bytes. Fill picks an escaping by kind, and FillBytes decodes the
 * bytes and lets FillText swap each tag found for its escaped value in one left-to-right pass. The
 * result is encoded back in the encoding it was decoded from, with CR LF line ends. Mime documents
 * go part by part through MimeText::Transform, each text part filled by the html or the plain rule
 * according to its subtype.
 */
#include "transactions/QZTagFill.h"

#include "platform/text/MimeText.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <functional>

namespace
{
using Escape = std::function<QString(const QString &)>;

// Only A to Z are folded, so matching never depends on locale or non-ASCII case rules; keys and
// text are folded the same way.
QString AsciiLower(QStringView text)
{
    QString lower = text.toString();
    for (QChar &c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return lower;
}

QString RtfEscaped(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\\' || c == u'{' || c == u'}')
            escaped += QString(u'\\') + c;
        else if (c.unicode() < 0x80)
            escaped += c;
        else   // the document's code page; the database's texts are latin1
            escaped += QString("\\'%1").arg(c.unicode() <= 0xFF ? uint(c.unicode()) : uint('?'), 2, 16, QChar(u'0'));
    }
    return escaped;
}

QString HtmlEscaped(const QString &value)
{
    QString escaped;
    // Walking code points rather than UTF-16 units writes a character outside the BMP as one
    // reference, so U+1F600 becomes &#128512; and not two surrogate halves.
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case U'&': escaped += "&amp;"; break;
        case U'<': escaped += "&lt;"; break;
        case U'>': escaped += "&gt;"; break;
        case U'"': escaped += "&quot;"; break;
        default:
            escaped += c < 0x80 ? QString(QChar(char16_t(c))) : QString("&#%1;").arg(quint32(c));
        }
    }
    return escaped;
}

QString PlainValue(const QString &value)
{
    return value;
}

// Every LF, alone or after a CR, as CR LF; a lone CR stays.
template <typename Text>
Text CrLf(Text text)
{
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return text;
}

QString FillText(const QString &text, const QZTagValues &values, const Escape &escape)
{
    QHash<QString, QString> byTag;
    qsizetype longest = 0;
    // Keys are folded to lower case, so of two keys that differ only in case just one value is
    // kept. longest bounds how far past a "<" a tag can reach.
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        byTag.insert(AsciiLower(value.key()), escape(value.value()));
        longest = qMax(longest, value.key().size());
    }
    QString filled;
    filled.reserve(text.size());
    qsizetype done = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', open + 1)) {
        // A tag ends at the first ">" and is no longer than the longest one asked for.
        const QStringView window = QStringView(text).mid(open, longest);
        // With no ">" in the window, indexOf gives -1, length is 0 and this "<" is skipped. For a
        // key "<Name>" (6) and the text "a<NAME>b": open 1, window "<NAME>", length 6, match.
        const qsizetype length = window.indexOf(u'>') + 1;
        if (length == 0)
            continue;
        const auto found = byTag.constFind(AsciiLower(window.left(length)));
        if (found == byTag.cend())
            continue;
        filled += QStringView(text).mid(done, open - done);
        filled += found.value();
        done = open + length;
        // Resumes after the tag's ">": in the example done is 7 and open 6, so the next search
        // starts at 7. Values go only into filled and are never searched.
        open = done - 1;
    }
    // The rest after the last replaced tag, or the whole text when none matched.
    filled += QStringView(text).mid(done);
    return filled;
}

// The text as its bytes hold it, and the way back to bytes.
struct DecodedText
{
    QString text;
    QStringConverter::Encoding encoding;
};

DecodedText Decode(const QByteArray &bytes)
{
    QList<QStringConverter::Encoding> candidates;
    // A UTF-16 byte-order mark makes that encoding the first try. UTF-8 is tried next, and latin1,
    // which decodes any bytes, is the last resort.
    if (bytes.startsWith("\xFF\xFE"))
        candidates << QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        candidates << QStringConverter::Utf16BE;
    candidates << QStringConverter::Utf8;
    for (const QStringConverter::Encoding encoding : std::as_const(candidates)) {
        // The byte-order mark stays a character, so that it is written back.
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(bytes);
        // An invalid sequence, such as a lone 0xE9 byte under UTF-8, sets the error and passes the
        // bytes to the next candidate.
        if (!decoder.hasError())
            return {text, encoding};
    }
    return {QString::fromLatin1(bytes), QStringConverter::Latin1};
}

QByteArray FillBytes(const QByteArray &bytes, const QZTagValues &values, const Escape &escape)
{
    const DecodedText decoded = Decode(bytes);
    QStringEncoder encoder(decoded.encoding);
    // CrLf runs after filling, so line ends inside the values come out as CR LF too.
    return encoder.encode(CrLf(FillText(decoded.text, values, escape)));
}
}

namespace QZTagFill
{
QZTextKind KindOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == "rtf")
        return QZTextKind::Rtf;
    if (extension == "htm" || extension == "html")
        return QZTextKind::Html;
    if (extension == "mht" || extension == "mhtml")
        return QZTextKind::Mime;
    return QZTextKind::Plain;
}

QByteArray Fill(const QByteArray &document, QZTextKind kind, const QZTagValues &values)
{
    switch (kind) {
    case QZTextKind::Rtf:
        return FillBytes(document, values, RtfEscaped);
    case QZTextKind::Html:
        return FillBytes(document, values, HtmlEscaped);
    case QZTextKind::Mime:
        // CrLf over the whole message also turns the line ends of its headers and boundaries into
        // CR LF.
        return CrLf(MimeText::Transform(document, [&](const QByteArray &content, const QByteArray &subtype) {
            return FillBytes(content, values, subtype == "html" ? Escape(HtmlEscaped) : Escape(PlainValue));
        }));
    case QZTextKind::Plain:
        break;
    }
    // Plain, or any value outside the enum, gets the values unescaped.
    return FillBytes(document, values, PlainValue);
}
}
