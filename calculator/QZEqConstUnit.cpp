/*
 * Builds one equation-constant object when the program loads and fills the product-price token and
 * the seventeen error messages, one for each code from 100 to 116. QZEquation's Raise calls Text
 * with a code to write its error text.
 */
#include "calculator/QZEqConstUnit.h"

#include "foundation/QZGuard.h"

QZEqConst *eqConst = new QZEqConst;

QZEqConst::QZEqConst()
{
    Init();
}

void QZEqConst::Init()
{
    // QZGuard runs the fill, so a throw inside it is caught and logged instead of escaping the
    // constructor.
    QZGuard::RunVoid("QZEqConst::Init", [this] {
        productPrice = "${PRODUCT_PRICE}";
        // The token is wrapped in double quotes so that messages 107, 108 and 113 show it quoted.
        const QString token = "\"" + productPrice + "\"";
        // The order of this list is the code order, since Text reads entry code - firstCode: code
        // 114 gives index 14, the division-by-zero text.
        messages = {
            "The equation is empty.",
            "There are 2 or more DOTS one after each other.",
            "There are 2 or more PLUS signs one after each other.",
            "There are 2 or more MINUS signs one after each other.",
            "There are 2 or more MULTIPLY signs one after each other.",
            "There are 2 or more DIVIDE signs one after each other.",
            "The number of opened PARENTHESES is different than the number of closed PARENTHESES.",
            "You do not have variable " + token + " in your cyclic equation.",
            "Only one variable " + token + " is allowed for cyclic equations.",
            "The equation it starts with a closed parenthesis \")\" that has not been opened before.",
            "The equation it ends with an opened parenthesis \"(\" that has not been closed.",
            "The numbers you are using are too long.\nPlease use numbers smaller than 15 digits.",
            "You have an error in your equation syntax.",
            "There are 2 or more " + token
                + " variables one after each other with no mathematical relation between them.",
            "The result cannot be computed (division by zero).",
            "The equation is too long or too deeply nested.\nPlease split it into shorter equations.",
            "The database could not be reached, so the equation was not computed.\nPlease try again.",
        };
    });
}

QString QZEqConst::Text(int code) const
{
    // Any code below 100 or above 116 gives an empty text. Raise would then build just "ERROR 99:
    // ".
    if (code < firstCode || code > lastCode)
        return QString();
    return messages[code - firstCode];
}
