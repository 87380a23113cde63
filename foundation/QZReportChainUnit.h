#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

// The statement of a report's data and the values of its named parameters.
struct QZReportStatement
{
    QString sql;
    QList<QPair<QString, QVariant>> values;
};

// Runs a named report of a project file in the program folder on the main window's report
// chain: the statement is built, the report connection opened on the system's database at
// db's host, the query opened, the report rendered and handed to the engine. Query and
// connection are closed afterwards, whatever happened. A cancelled output is no failure.
namespace QZReportChain
{
// A failure is logged under scope and shown as "The report "<title>" could not be printed."
// with its reason, the title the report prints under; "The report could not be printed." when
// the project file cannot give it.
void Print(const QString &scope, const QString &projectFile, const QString &reportName,
           const std::function<QZReportStatement()> &statement);
// A failure raises. opened, when given, learns the number of rows once the query is open.
void Run(const QString &projectFile, const QString &reportName, const std::function<QZReportStatement()> &statement,
         const std::function<void(int rows)> &opened = {});
}
