/*
 * Reads plain arithmetic text made of numbers, + - * /, parentheses and blanks. Tokens splits it,
 * returning nothing on any other character, and IsExpression checks the token order in one pass
 * with a parenthesis counter. Normalised chains the two and joins the tokens with single spaces.
 * IsNumber checks one signed literal with the same number scanner, and Depth reports the deepest
 * parenthesis nesting by counting characters.
 */
#include "calculator/QZArithmeticUnit.h"

#include <algorithm>

namespace
{
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsGap(QChar c)
{
    // Only these four blanks are skipped; any other whitespace, such as a form feed, makes Tokens
    // fail.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsSymbol(QChar c)
{
    return QStringView(u"+-*/()").contains(c);
}

qsizetype SkipDigits(const QString &text, qsizetype at)
{
    while (at < text.size() && IsDigit(text.at(at)))
        ++at;
    return at;
}

// The end of the number literal that starts at `at`, or `at` when none starts there.
qsizetype NumberEnd(const QString &text, qsizetype at)
{
    const qsizetype whole = SkipDigits(text, at);
    qsizetype end = whole;
    if (end < text.size() && text.at(end) == u'.') {
        const qsizetype fraction = SkipDigits(text, end + 1);
        // A point with no digit on either side is no number: "." gives back at, while ".5" and
        // "5." each end after their second character.
        if (whole == at && fraction == end + 1)
            return at;
        end = fraction;
    }
    if (end == at)
        return at;
    if (end < text.size() && (text.at(end) == u'e' || text.at(end) == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < text.size() && (text.at(exponent) == u'+' || text.at(exponent) == u'-'))
            ++exponent;
        const qsizetype digits = SkipDigits(text, exponent);
        // An exponent is taken only when digits follow it: "1e+3" ends at 4, while "2e" ends after
        // "2", and the lone "e" then makes Tokens fail.
        if (digits > exponent)
            end = digits;
    }
    return end;
}
}

std::optional<QStringList> QZArithmetic::Tokens(const QString &text)
{
    QStringList tokens;
    qsizetype at = 0;
    // "2*(3.5 -1)" gives "2", "*", "(", "3.5", "-", "1", ")"; a sign is always its own token,
    // never part of the number.
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (IsGap(c)) {
            ++at;
        } else if (IsSymbol(c)) {
            tokens.append(c);
            ++at;
        } else {
            const qsizetype end = NumberEnd(text, at);
            // A character that is neither a blank, a symbol nor the start of a number makes the
            // whole text unreadable.
            if (end == at)
                return std::nullopt;
            tokens.append(text.mid(at, end - at));
            at = end;
        }
    }
    return tokens;
}

bool QZArithmetic::IsExpression(const QStringList &tokens)
{
    // The grammar read left to right without recursion, so that no nesting depth can exhaust
    // the stack: an operand is awaited (a number, "(", or a unary sign) or an operator
    // (a binary one, or ")" closing an open parenthesis).
    bool operandAwaited = true;
    qsizetype open = 0;
    for (const QString &token : tokens) {
        // A token's first character tells a number from a symbol; the tokens from Tokens are never
        // empty.
        const bool number = !IsSymbol(token.at(0));
        if (operandAwaited) {
            if (number)
                operandAwaited = false;
            else if (token == u"(")
                ++open;
            else if (token != u"+" && token != u"-")
                return false;
        } else if (token == u")") {
            if (--open < 0)
                return false;
        } else if (number || token == u"(") {
            // A number or "(" right after an operand is refused: "2(3)" fails at the "(".
            return false;
        } else {
            operandAwaited = true;
        }
    }
    // An empty list, or one ending on an operator, still awaits an operand: "-(2)" passes, while
    // "" and "2+" fail.
    return !operandAwaited && open == 0;
}

bool QZArithmetic::IsNumber(const QString &text)
{
    // Only one leading sign is allowed, and a sign alone fails because nothing follows it.
    const qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    return start < text.size() && NumberEnd(text, start) == text.size();
}

int QZArithmetic::Depth(const QString &text)
{
    // Characters are counted without checking balance: "(1+(2))" gives 2, and a ")" before any "("
    // drives open below zero.
    int open = 0;
    int deepest = 0;
    for (const QChar c : text) {
        if (c == u'(')
            deepest = std::max(deepest, ++open);
        else if (c == u')')
            --open;
    }
    return deepest;
}

std::optional<QString> QZArithmetic::Normalised(const QString &text)
{
    const std::optional<QStringList> tokens = Tokens(text);
    if (!tokens || !IsExpression(*tokens))
        return std::nullopt;
    // " 1+ 2" becomes "1 + 2", with every token separated by exactly one space.
    return tokens->join(u' ');
}
