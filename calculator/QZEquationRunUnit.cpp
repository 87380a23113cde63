/*
 * Runs an equation the user chose. Compute trims the text and either sends a text holding the
 * price token to the price dialog or evaluates it at once. ComputeAndShow shows the value, or
 * passes an equation error to ShowError for the "ERROR" box.
 */
#include "calculator/QZEquationRunUnit.h"

#include "calculator/EqRequestVariableValUnit.h"
#include "calculator/QZEqConstUnit.h"
#include "calculator/QZEquationUnit.h"
#include "foundation/EQZEquationUnit.h"
#include "foundation/QZDebugUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/errors/Exception.h"
#include "platform/prompt/Prompt.h"

namespace QZEquationRun
{
void ShowError(const EEquation &error, const QString &logLine)
{
    // The log gets the line only when one is given and the debug object exists; the message
    // follows it.
    if (!logLine.isEmpty() && dbg)
        dbg->DbgOut(logLine + error.message);
    Prompt::ShowMessage(error.message, "ERROR", Prompt::Icon::Error);
}

void ComputeAndShow(const QString &shown, const QString &text, const QString &logLine)
{
    try {
        // An empty optional means the engine failed for another reason and already logged it, so
        // nothing is shown.
        if (const std::optional<long double> value = equation->ComputeEquation(text, false, 0))
            Prompt::ShowMessage(shown + " = " + QZString::GeneralText(*value));
    } catch (const EEquation &error) {
        ShowError(error, logLine);
    }
}

void Compute(const QString &text)
{
    const QString trimmed = QZString::Trim(text);
    if (trimmed.contains(eqConst->productPrice)) {
        if (!EqRequestVariableValForm)
            throw Exception("The price dialog does not exist.");
        EqRequestVariableValForm->QZShowModalForCompute(trimmed);
    } else {
        // The untrimmed text is shown left of " = ", and the trimmed one is computed.
        ComputeAndShow(text, trimmed);
    }
}
}
