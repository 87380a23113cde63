/*
 * Renders a named layout of the project file, which is read again whenever ProjectFile changes,
 * and hands the document to the engine, whose answer is returned.
 */
#include "platform/report/ReportProject.h"

#include "platform/report/ReportDataView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportRenderer.h"

#include <QTextDocument>

const ReportProjectFile &ReportProject::File()
{
    if (!loaded || loaded->Path() != ProjectFile) {
        // Reset first: a load that throws leaves nothing loaded, so the next call reads the file
        // again.
        loaded.reset();
        loaded = ReportProjectFile::Load(ProjectFile);
    }
    return *loaded;
}

bool ReportProject::Holds(const QString &name)
{
    return File().Holds(name);
}

bool ReportProject::ExecuteReport(const QString &name)
{
    return ExecuteReport(name, DataView->Rows(File().Layout(name).Fields()));
}

bool ReportProject::ExecuteReport(const QString &name, const ReportRows &rows)
{
    const ReportLayout &layout = File().Layout(name);
    const std::unique_ptr<QTextDocument> document = ReportRenderer::Render(layout, rows);
    return Engine->Execute(*document, layout.title, layout.orientation);
}
