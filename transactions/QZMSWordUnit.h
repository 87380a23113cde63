#pragma once

#include "platform/office/WordServer.h"

#include <QString>

#include <memory>

// Fills and shows word-processor documents (doc, dot) through the office helper. The class
// operations raise their argument errors (EQZException); everything else is logged and
// answered by null or false. The members catch and log whatever reaches them.
class QZMSWord
{
public:
    // The office program is there and its bridge can be loaded.
    static bool IsMSOfficeInstalled();
    static std::unique_ptr<TWordApplication> ConnectMSWordApplication(bool visible);
    static std::unique_ptr<TWordDocument> OpenMSWordDocument(TWordApplication *_wApp, const QString &path);
    // True also when from does not occur; matched in any letter case, anywhere in the text.
    static bool ReplaceString(TWordDocument *doc, const QString &from, const QString &to, bool replaceAll);
    static bool PrintPreviewDocument(TWordDocument *doc);

    bool _ConnectMSWordApplication(bool visible);
    bool _OpenMSWordDocument(const QString &path);
    bool _ReplaceString(const QString &from, const QString &to, bool replaceAll);
    bool _PrintPreviewDocument();

    std::unique_ptr<TWordApplication> application;
    std::unique_ptr<TWordDocument> document;
};
