#pragma once

#include <QString>

#include <optional>

// Judges and computes the agents' equations: numbers, the four operators, parentheses and the
// product-price token. The server does the arithmetic; only a text that passes the local
// checks and the arithmetic grammar reaches it, re-written from its tokens.
// Failures of the checks and of the evaluation raise EEquation (codes 100 to 116).
class QZEquation
{
public:
    // Checks, puts the price in for the token and evaluates. Nothing after any other failure,
    // which is logged.
    std::optional<long double> ComputeEquation(const QString &text, bool cyclic, double price);
    // Raises EEquation with the code of the first check that fails.
    void CheckSyntax(const QString &text, bool cyclic);
    // The value of the expression, computed by the server on db's main query; without a
    // statement sent, 112 when the text is no arithmetic expression and 115 when it is longer
    // or deeper than the local limits. A refused statement raises by the server's error: 111
    // for a value out of range, 115 for an expression that exhausted the server's stack, 116
    // when the server could not be reached, else 112.
    double EvaluateOnServer(const QString &text);

    bool CheckParenthesisNo(const QString &text);
    // False when the first ")" comes before the first "(" or a "(" has no ")" at all.
    bool CheckBegin(const QString &text);
    // False when the last "(" comes after the last ")" or a "(" has no ")" at all.
    bool CheckEnd(const QString &text);
};

extern QZEquation *equation;
