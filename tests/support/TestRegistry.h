#pragma once

#include <QString>
#include <QVariant>

// The program's registry key in the test's registry root.
namespace TestRegistry
{
// Creates the key when missing and stores the value: an integer, or else a text.
void Store(const QString &name, const QVariant &value);
// Takes the write permission of the key's folder and values file away, or gives it back.
void SetReadOnly(bool readOnly);
}
