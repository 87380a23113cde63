#pragma once

#include "platform/report/ReportProjectFile.h"

#include <QString>

#include <optional>

class ReportDataView;
struct ReportRows;
class ReportEngine;

// Runs named reports of one project file from one data view through one engine. The file is
// read when a report of it is first run; naming another file closes the loaded one.
class ReportProject
{
public:
    ReportEngine *Engine = nullptr;
    ReportDataView *DataView = nullptr;
    QString ProjectFile;

    // Renders the report from the data view's records and hands it to the engine. False when
    // the output was cancelled. Throws Exception (missing file, unknown report, field, output).
    bool ExecuteReport(const QString &name);
    // The same from rows handed over in memory; the data view is not read.
    bool ExecuteReport(const QString &name, const ReportRows &rows);
    // Whether the project file holds a report of that name. Throws as ExecuteReport when the
    // file cannot be read.
    bool Holds(const QString &name);

private:
    const ReportProjectFile &File();

    std::optional<ReportProjectFile> loaded;
};
