#pragma once

#include <QString>

class EEquation;

// How the equation list and the equation dialogs compute a text and show the outcome.
namespace QZEquationRun
{
// The error's message in the "ERROR" box; logLine, when given, goes to the log before it.
void ShowError(const EEquation &error, const QString &logLine = QString());
// Computes text and shows shown + " = " + the value; an equation error goes to ShowError with
// logLine. Any other failure has been logged by the engine and shows nothing.
void ComputeAndShow(const QString &shown, const QString &text, const QString &logLine = QString());
// A text holding the product-price token asks for the price first; any other is computed at
// once and shown as it stands.
void Compute(const QString &text);
}
