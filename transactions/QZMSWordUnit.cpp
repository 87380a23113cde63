/*
 * Wraps the office helper's word-processor bridge. The static functions check their arguments and
 * throw a coded EQZException, while the actual bridge calls run inside QZGuard::Run with null or
 * false as the fallback result. The members keep one application and one document and call the
 * static functions in the order connect, open, replace, preview. Each member is guarded as well,
 * so argument errors thrown by the static functions also end there as false.
 */
#include "transactions/QZMSWordUnit.h"

#include "foundation/EQZExceptionUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/office/OfficeHelper.h"

bool QZMSWord::IsMSOfficeInstalled()
{
    // Any failure of the helper falls back to false, i.e. not installed.
    return QZGuard::Run("QZMSWord::IsMSOfficeInstalled", false, [] { return OfficeHelper::Installed(); });
}

std::unique_ptr<TWordApplication> QZMSWord::ConnectMSWordApplication(bool visible)
{
    // Thrown outside the guard, so it reaches the caller with code 1.
    if (!IsMSOfficeInstalled())
        ThrowCoded<EQZException>(1, "\"LibreOffice Writer\" is not installed on this machine.");
    return QZGuard::Run("QZMSWord::ConnectMSWordApplication", std::unique_ptr<TWordApplication>(), [visible] {
        auto application = std::make_unique<TWordApplication>();
        application->Connect(mainConfig->GetTempFolder());
        application->Visible = visible;
        return application;
    });
}

std::unique_ptr<TWordDocument> QZMSWord::OpenMSWordDocument(TWordApplication *_wApp, const QString &path)
{
    if (!_wApp)
        ThrowCoded<EQZException>(1, "Invalid parameter \"TWordApplication *_wApp\".");
    // A path of only whitespace counts as empty, code 2.
    if (QZString::Trim(path).isEmpty())
        ThrowCoded<EQZException>(2, "Invalid parameter \"const AnsiString path\", empty string.");
    return QZGuard::Run("QZMSWord::OpenMSWordDocument", std::unique_ptr<TWordDocument>(),
                        [&] { return _wApp->OpenOld(path); });
}

bool QZMSWord::ReplaceString(TWordDocument *doc, const QString &from, const QString &to, bool replaceAll)
{
    if (!doc)
        ThrowCoded<EQZException>(1, "Invalid parameter \"TWordApplication *doc\".");
    // The text "0" is refused just as an empty one is.
    if (from == "0" || from.isEmpty())
        ThrowCoded<EQZException>(2, "Invalid parameter \"const AnsiString from\".");
    return QZGuard::Run("QZMSWord::ReplaceString", false, [&] {
        doc->Replace(from, to, replaceAll);
        return true;
    });
}

bool QZMSWord::PrintPreviewDocument(TWordDocument *doc)
{
    return QZGuard::Run("QZMSWord::PrintPreviewDocument", false, [doc] {
        // Inside the guard, so a null document ends as false, whereas ReplaceString throws for
        // one.
        if (!doc)
            throw Exception("No document.");
        doc->PrintPreview();
        return true;
    });
}

bool QZMSWord::_ConnectMSWordApplication(bool visible)
{
    return QZGuard::Run("QZMSWord::_ConnectMSWordApplication", false, [&] {
        // The not-installed exception from ConnectMSWordApplication is caught here and gives
        // false.
        application = ConnectMSWordApplication(visible);
        return application != nullptr;
    });
}

bool QZMSWord::_OpenMSWordDocument(const QString &path)
{
    return QZGuard::Run("QZMSWord::_OpenMSWordDocument", false, [&] {
        // With no application, OpenMSWordDocument throws code 1; the assignment then never happens
        // and document keeps its previous value.
        document = OpenMSWordDocument(application.get(), path);
        return document != nullptr;
    });
}

bool QZMSWord::_ReplaceString(const QString &from, const QString &to, bool replaceAll)
{
    return QZGuard::Run("QZMSWord::_ReplaceString", false,
                        [&] { return ReplaceString(document.get(), from, to, replaceAll); });
}

bool QZMSWord::_PrintPreviewDocument()
{
    return QZGuard::Run("QZMSWord::_PrintPreviewDocument", false, [this] { return PrintPreviewDocument(document.get()); });
}
