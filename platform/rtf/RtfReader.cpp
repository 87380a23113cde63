#include "platform/rtf/RtfReader.h"

#include "platform/errors/Exception.h"

#include <QList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace
{
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80..0x9F come from the table; every other byte maps to the code point of the same value.
QChar FromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(cp1252High[byte - 0x80]);
    return QChar(byte);
}

// Groups whose content is never shown, even without the \* marker.
const char *const skippedDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
    "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable",
    "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
    "fldinst"};

struct Symbol
{
    const char *word;
    char16_t character;
};

// Named control words that stand for one character; a word found neither here nor in ControlWord
// adds nothing.
const Symbol symbols[] = {
    {"tab", u'\t'},           {"line", 0x2028},         {"emdash", 0x2014},       {"endash", 0x2013},
    {"bullet", 0x2022},       {"lquote", 0x2018},       {"rquote", 0x2019},       {"ldblquote", 0x201C},
    {"rdblquote", 0x201D},
};

bool IsSkippedDestination(const QByteArray &word)
{
    for (const char *name : skippedDestinations)
        if (word == name)
            return true;
    return false;
}

// Saved when a group opens and restored when it closes; subgroups inherit skip, so a skipped
// destination hides everything nested in it.
struct GroupState
{
    bool bold = false;
    bool italic = false;
    bool skip = false;
    int unicodeSkip = 1;  // \ucN: fallback characters that follow each \u
};

class Parser
{
public:
    Parser(const QByteArray &rtf, QTextDocument &document) : in(rtf), cursor(&document) {}

    void Run()
    {
        // Blanks may come before the required {\rtf header; any other start is rejected.
        while (pos < in.size() && IsBlank(in[pos]))
            ++pos;
        if (!in.mid(pos).startsWith("{\\rtf"))
            throw Exception("The text is not an RTF document.");
        while (pos < in.size()) {
            const char c = in[pos++];
            if (c == '{') {
                OpenGroup();
            } else if (c == '}') {
                CloseGroup();
                // The loop stops as soon as the outermost group closes, so bytes after it are
                // ignored and CloseGroup never pops an empty stack.
                if (stack.isEmpty())
                    break;
            } else if (c == '\\') {
                Control();
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                firstInGroup = false;
                if (!ConsumeFallback())
                    Text(FromCp1252(static_cast<unsigned char>(c)));
            }
        }
        if (!stack.isEmpty())
            throw Exception("The RTF document ends inside a group.");
        Flush();
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void OpenGroup()
    {
        // Text written so far takes the enclosing group's format before the new group can change
        // it; a fallback count never crosses a brace.
        Flush();
        stack << state;
        firstInGroup = true;
        pendingFallback = 0;
    }

    void CloseGroup()
    {
        Flush();
        state = stack.takeLast();
        firstInGroup = false;
        pendingFallback = 0;
    }

    void Control()
    {
        if (pos >= in.size())
            throw Exception("The RTF document ends inside a control word.");
        // Only the first control inside a group can mark the group as a destination (\* or a
        // listed word); any control clears the flag for the rest of the group.
        const bool first = firstInGroup;
        firstInGroup = false;
        if (!IsLetter(in[pos])) {
            ControlSymbol(in[pos++], first);
            return;
        }
        const int start = pos;
        while (pos < in.size() && IsLetter(in[pos]))
            ++pos;
        const QByteArray word = in.mid(start, pos - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus counts only when a digit follows it, so \b- reads as \b followed by the text
        // "-".
        if (pos < in.size() && in[pos] == '-' && pos + 1 < in.size() && IsDigit(in[pos + 1])) {
            negative = true;
            ++pos;
        }
        while (pos < in.size() && IsDigit(in[pos])) {
            hasParam = true;
            // Once the value reaches a billion, further digits are still consumed but no longer
            // added.
            if (param < 1000000000)
                param = param * 10 + (in[pos] - '0');
            ++pos;
        }
        // One space after a control word is its delimiter, not text.
        if (pos < in.size() && in[pos] == ' ')
            ++pos;
        ControlWord(word, hasParam, static_cast<int>(negative ? -param : param), first);
    }

    void ControlSymbol(char c, bool first)
    {
        if (c == '*' && first) {
            state.skip = true;
            return;
        }
        if (c == '\'') {
            bool ok = false;
            // \'hh takes the next two bytes as hex; when they are not hex nothing is added, but
            // both bytes are still consumed.
            const int byte = in.mid(pos, 2).toInt(&ok, 16);
            pos += 2;
            if (!ok || ConsumeFallback())
                return;
            Text(FromCp1252(static_cast<unsigned char>(byte)));
            return;
        }
        if (ConsumeFallback())
            return;
        switch (c) {
        case '\\': case '{': case '}': Text(QChar(c)); break;
        case '~': Text(QChar(0x00A0)); break;
        case '_': Text(QChar(0x2011)); break;
        case '\r': case '\n': Paragraph(); break;
        default: break;  // \- optional hyphen, \| and the rest show nothing
        }
    }

    void ControlWord(const QByteArray &word, bool hasParam, int param, bool first)
    {
        if (first && IsSkippedDestination(word)) {
            state.skip = true;
            return;
        }
        if (word == "u") {
            Text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            pendingFallback = state.unicodeSkip;
            return;
        }
        if (ConsumeFallback())
            return;
        if (word == "uc") {
            state.unicodeSkip = qMax(0, param);
        } else if (word == "par") {
            Paragraph();
        } else if (word == "b" || word == "i" || word == "plain") {
            Flush();
            // \b and \b1 turn bold on and \b0 turns it off; \plain clears both bold and italic.
            const bool on = !hasParam || param != 0;
            if (word == "b")
                state.bold = on;
            else if (word == "i")
                state.italic = on;
            else
                state.bold = state.italic = false;
        } else {
            for (const Symbol &symbol : symbols)
                if (word == symbol.word)
                    Text(QChar(symbol.character));
        }
    }

    // The characters that stand in for a \u character in readers without Unicode are dropped.
    bool ConsumeFallback()
    {
        if (pendingFallback <= 0)
            return false;
        --pendingFallback;
        return true;
    }

    void Text(QChar c)
    {
        if (state.skip)
            return;
        pending += c;
    }

    void Paragraph()
    {
        if (state.skip)
            return;
        Flush();
        // Each \par starts a new block at the cursor; the document already holds one block, so
        // text without \par is one paragraph.
        cursor.insertBlock();
    }

    void Flush()
    {
        if (pending.isEmpty())
            return;
        QTextCharFormat format;
        format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(state.italic);
        cursor.insertText(pending, format);
        pending.clear();
    }

    const QByteArray &in;
    int pos = 0;
    QTextCursor cursor;
    QList<GroupState> stack;
    GroupState state;
    QString pending;
    int pendingFallback = 0;
    // True only from a { until the next control or printable character.
    bool firstInGroup = false;
};
}

namespace Rtf
{
QString ToHtml(const QByteArray &rtf)
{
    QTextDocument document;
    // The cursor starts at the document's beginning and moves along as text is inserted.
    Parser(rtf, document).Run();
    return document.toHtml();
}
}
