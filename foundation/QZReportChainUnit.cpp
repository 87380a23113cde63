/*
 * Fills and prints a report through the main window's query, connection and report project. Run
 * builds the statement, opens the report connection and the query with the statement's named
 * parameters, and passes on the row count. It then executes the named report, while a local guard
 * closes query and connection on every way out. Print wraps Run, logging a failure and telling it
 * under the title that Named reads from the project file.
 */
#include "foundation/QZReportChainUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDirectoryUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/prompt/Prompt.h"
#include "platform/report/ReportProject.h"
#include "platform/report/ReportProjectFile.h"

namespace
{
// The report as the user knows it, by the title it prints under. A project file that cannot
// name it leaves it untitled: the reason then tells what is wrong with the file.
QString Named(const QString &projectFile, const QString &reportName)
{
    try {
        const QString title =
            ReportProjectFile::Load(QZDirectory::GetAppPath() + projectFile).Layout(reportName).title;
        if (!title.isEmpty())
            return "The report \"" + title + "\"";
    } catch (const std::exception &) {
    }
    return "The report";
}
}

void QZReportChain::Run(const QString &projectFile, const QString &reportName,
                        const std::function<QZReportStatement()> &statement, const std::function<void(int rows)> &opened)
{
    // This check comes first, because every later step works on the main window's members.
    if (!MainForm)
        throw Exception("The main window does not exist.");
    TMainForm &form = *MainForm;
    // The guard is declared before any step that can throw. Its destructor closes query and
    // connection on return and on an exception from the statement, the open or the report alike.
    const struct Closing {
        TMainForm &form;
        ~Closing()
        {
            form.ADOQuery1->Close();
            form.ADOConnection1->Close();
        }
    } closing{form};

    const QZReportStatement built = statement();
    OpenReportConnection(*form.ADOConnection1, mainConfig->databaseName);
    form.ADOQuery1->SQL->Clear();
    form.ADOQuery1->SQL->Add(built.sql);
    for (const auto &[name, value] : built.values)
        form.ADOQuery1->Parameters->ParamByName(name)->Value = value;
    form.ADOQuery1->Open();
    if (opened)
        opened(form.ADOQuery1->RecordCount());

    form.RvProjectDomusterra->ProjectFile = QZDirectory::GetAppPath() + projectFile;
    form.RvProjectDomusterra->ExecuteReport(reportName);
}

void QZReportChain::Print(const QString &scope, const QString &projectFile, const QString &reportName,
                          const std::function<QZReportStatement()> &statement)
{
    try {
        Run(projectFile, reportName, statement);
    } catch (const std::exception &error) {
        QZGuard::Log(scope, error);
        Prompt::ShowMessage(Named(projectFile, reportName) + " could not be printed.\n\n" + QZGuard::MessageOf(error));
    }
}
