#include "calculator/QZEquationUnit.h"

#include "calculator/QZArithmeticUnit.h"
#include "calculator/QZEqConstUnit.h"
#include "foundation/EQZEquationUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZStringUnit.h"

#include <cmath>

QZEquation *equation = new QZEquation;

namespace
{
[[noreturn]] void Raise(int code)
{
    EEquation error;
    error.code = code;
    error.message = "ERROR " + QString::number(code) + ": " + eqConst->Text(code);
    throw error;
}

// 1-based, 0 when missing, as the parenthesis checks compare them.
qsizetype FirstPosition(const QString &text, QChar c)
{
    return text.indexOf(c) + 1;
}

qsizetype LastPosition(const QString &text, QChar c)
{
    return text.lastIndexOf(c) + 1;
}

// Far below what exhausts the server's stack (some hundreds of operators in a row), and far
// above any equation of a price.
constexpr qsizetype maxLength = 1000;
constexpr int maxDepth = 50;

// The equation error of a statement the server refused, by its error number.
int CodeOf(const EOleException &error)
{
    switch (error.NativeError) {
    case 1690:   // a DOUBLE or DECIMAL value out of range
    case 1367:   // a number literal past the range of a double
        return 111;
    case 1436:   // thread stack overrun
        return 115;
    default:
        // The client library's own errors: no server, or the connection went.
        return error.NativeError >= 2000 && error.NativeError < 3000 ? 116 : 112;
    }
}

TADOQuery *MainQuery()
{
    if (!db || !db->query)
        throw Exception("No database connection.");
    return db->query;
}
}

std::optional<long double> QZEquation::ComputeEquation(const QString &text, bool cyclic, double price)
{
    return QZGuard::Run("QZEquation::ComputeEquation", std::optional<long double>(), [&] {
        QString working = QZString::Trim(text);
        CheckSyntax(working, cyclic);
        working.replace(eqConst->productPrice, QZString::FloatToLiteral(price));
        return std::optional<long double>(EvaluateOnServer(working));
    });
}

void QZEquation::CheckSyntax(const QString &text, bool cyclic)
{
    const QString working = QString(text).remove(u' ');
    if (QZString::Trim(working).isEmpty())
        Raise(100);
    // Codes 101 to 105 in this order.
    const QLatin1String doubled[] = {QLatin1String(".."), QLatin1String("++"), QLatin1String("--"),
                                     QLatin1String("**"), QLatin1String("//")};
    int code = 101;
    for (const QLatin1String pair : doubled) {
        if (working.contains(pair))
            Raise(code);
        ++code;
    }
    if (!CheckParenthesisNo(working))
        Raise(106);
    if (cyclic) {
        const int tokens = QZString::StrCount(working, eqConst->productPrice);
        if (tokens == 0)
            Raise(107);
        if (tokens > 1)
            Raise(108);
    }
    if (!CheckBegin(working))
        Raise(109);
    if (!CheckEnd(working))
        Raise(110);
    if (working.contains(eqConst->productPrice + eqConst->productPrice))
        Raise(113);
}

double QZEquation::EvaluateOnServer(const QString &text)
{
    const std::optional<QString> expression = QZArithmetic::Normalised(text);
    if (!expression)
        Raise(112);
    if (expression->size() > maxLength || QZArithmetic::Depth(*expression) > maxDepth)
        Raise(115);
    TADOQuery *query = MainQuery();
    query->SQL->Clear();
    query->SQL->Add("SELECT (" + *expression + ") AS result");
    try {
        query->Open();
    } catch (const EOleException &error) {
        query->Close();
        Raise(CodeOf(error));
    }
    const QVariant value = db->DSGetField("result")->Value();
    // The server gives NULL for a division by zero.
    if (value.isNull()) {
        query->Close();
        Raise(114);
    }
    const double result = db->DSGetDouble("result");
    query->Close();
    if (!std::isfinite(result))
        Raise(111);
    return result;
}

bool QZEquation::CheckParenthesisNo(const QString &text)
{
    return QZGuard::Run("QZEquation::CheckParenthesisNo", false,
                        [&] { return QZString::StrCount(text, "(") == QZString::StrCount(text, ")"); });
}

bool QZEquation::CheckBegin(const QString &text)
{
    return QZGuard::Run("QZEquation::CheckBegin", false,
                        [&] { return FirstPosition(text, u')') >= FirstPosition(text, u'('); });
}

bool QZEquation::CheckEnd(const QString &text)
{
    return QZGuard::Run("QZEquation::CheckEnd", false,
                        [&] { return LastPosition(text, u')') >= LastPosition(text, u'('); });
}
