#include "schemator/QZBuildObserverUnit.h"

void QZBuildObserver::ShowStatus(QZBuildLine, const QString &) {}

void QZBuildObserver::MarkDone(QZBuildLine) {}

void QZBuildObserver::StepProgress() {}
