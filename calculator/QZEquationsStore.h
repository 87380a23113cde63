#pragma once

#include <QList>
#include <QString>

#include <optional>

// One equation as the list shows it.
struct QZEquationEntry
{
    int id = 0;
    QString name;
};

// An equation as the editor loads it; NULL texts read as empty.
struct QZEquationTexts
{
    QString name;
    QString equation;
};

// The statements of table equations. Names are compared as the table's collation does
// (letter case and trailing blanks do not count). Failures raise.
class QZEquationsStore
{
public:
    // Every equation, by name.
    static QList<QZEquationEntry> List();
    static std::optional<QString> Equation(int id);
    static std::optional<QZEquationTexts> Texts(int id);
    // The equations named name, the one of exceptId left out.
    static int CountNamed(const QString &name, int exceptId = 0);
    static void Insert(bool cyclic, const QString &name, const QString &equation);
    // The equation named name takes the new text and flag; its id stays.
    static void ReplaceNamed(bool cyclic, const QString &name, const QString &equation);
    static void Update(int id, bool cyclic, const QString &name, const QString &equation);
    static void Delete(int id);
};
