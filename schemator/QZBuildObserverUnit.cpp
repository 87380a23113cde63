/*
 * Accepts each report and does nothing with it.
 */
#include "schemator/QZBuildObserverUnit.h"

namespace Schemator
{
void QZBuildObserver::ShowStatus(QZBuildLine, const QString &) {}

void QZBuildObserver::MarkDone(QZBuildLine) {}

void QZBuildObserver::StepProgress() {}
}
