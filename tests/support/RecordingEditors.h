#pragma once

#include "catalogue/QZRecordsLinkUnit.h"

#include <QStringList>

// Stands in for the record editors while it lives, recording what they were asked to show:
// "product <id> <mode>", "owner <id> <mode>", "images <id> <mode>", each followed by the name
// shown when one is given, and "print <id> <isMain> <source>".
class RecordingEditors : public QZRecordsLink
{
public:
    RecordingEditors();
    ~RecordingEditors() override;
    RecordingEditors(const RecordingEditors &) = delete;
    RecordingEditors &operator=(const RecordingEditors &) = delete;

    void ShowProductDetails(int productId, int mode, const QString &shownName) override;
    void ShowOwnerDetails(int productId, int mode, const QString &shownName) override;
    void ShowProductImages(int productId, int mode, const QString &shownName) override;
    void PrintProductDetails(int productId, bool isMain, int source) override;

    QStringList calls;

private:
    void Record(const QString &editor, int productId, int mode, const QString &shownName);

    QZRecordsLink *previous;
};
