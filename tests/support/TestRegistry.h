#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The program's registry key in the test's registry root.
namespace TestRegistry
{
// Creates the key when missing and stores the value: an integer, or else a text.
void Store(const QString &name, const QVariant &value);
// Takes the write permission of the key's folder and values file away, or gives it back.
void SetReadOnly(bool readOnly);
// The recorded first start, or nothing when the key or the value is missing.
std::optional<int> FirstStart();
}
