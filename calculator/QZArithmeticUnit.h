#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The only texts the equation engine lets reach the server: arithmetic over number literals.
// Tokens are numbers (digits[.digits], .digits or digits., each with an optional exponent
// e[+-]digits in either case), the four operators and parentheses, with blanks, tabs and line
// breaks between them. The grammar is binary + - * /, unary + and -, and parentheses.
class QZArithmetic
{
public:
    // The tokens of the text, or nothing when it holds any other character.
    static std::optional<QStringList> Tokens(const QString &text);
    // True when the tokens form one arithmetic expression.
    static bool IsExpression(const QStringList &tokens);
    // The text's tokens joined by one blank, or nothing when the text is no expression.
    static std::optional<QString> Normalised(const QString &text);
    // One number literal with an optional sign before it: a value, not an expression.
    static bool IsNumber(const QString &text);
    // The deepest nesting of parentheses in the text.
    static int Depth(const QString &text);
};
