/*
 * Forwards each word-processor call to the shared office helper as one JSON request, so Connect
 * must have started the helper before documents are opened. A document holds only the helper's
 * integer handle, its absolute path and the application's Visible flag as it was at opening.
 */
#include "platform/office/WordServer.h"

#include "platform/errors/Exception.h"
#include "platform/launcher/Launcher.h"
#include "platform/office/OfficeHelper.h"

#include <QFileInfo>

void TWordApplication::Connect(const QString &profileParent)
{
    OfficeHelper::Shared().Start(profileParent);
}

std::unique_ptr<TWordDocument> TWordApplication::OpenOld(const QString &path)
{
    // The path is made absolute so that the same path serves both the helper's request and the
    // later launch in PrintPreview.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QJsonObject answer = OfficeHelper::Shared().Ask({{"do", "open"}, {"path", absolute}});
    return std::make_unique<TWordDocument>(answer.value("document").toInt(), absolute, Visible);
}

TWordDocument::TWordDocument(int handle_, const QString &path_, bool visible_)
    : handle(handle_), path(path_), visible(visible_)
{
}

int TWordDocument::Replace(const QString &from, const QString &to, bool all)
{
    return OfficeHelper::Shared()
        .Ask({{"do", "replace"}, {"document", handle}, {"from", from}, {"to", to}, {"all", all}})
        .value("count")
        .toInt();
}

void TWordDocument::PrintPreview()
{
    // The document is stored before the office program is launched, so the user sees the filled-in
    // file.
    OfficeHelper::Shared().Ask({{"do", "store"}, {"document", handle}});
    // The user's own office program and profile, the file's absolute path as its one argument.
    if (visible && !Launcher::Current().StartProgram(OfficeHelper::OfficeProgram(), {path}))
        throw Exception("Unable to open \"" + path + "\".");
}
