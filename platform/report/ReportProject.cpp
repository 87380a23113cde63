#include "platform/report/ReportProject.h"

#include "platform/report/ReportDataView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportRenderer.h"

#include <QTextDocument>

bool ReportProject::ExecuteReport(const QString &name)
{
    if (!loaded || loaded->Path() != ProjectFile) {
        loaded.reset();
        loaded = ReportProjectFile::Load(ProjectFile);
    }
    const ReportLayout &layout = loaded->Layout(name);
    const std::unique_ptr<QTextDocument> document = ReportRenderer::Render(layout, DataView->Rows(layout.Fields()));
    return Engine->Execute(*document, layout.title);
}
