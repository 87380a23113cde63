#pragma once

#include "catalogue/QZRecordsLinkUnit.h"

#include <QStringList>

// Stands in for the record editors while it lives, recording what they were asked to show:
// "product <id> <mode>" and "owner <id> <mode>".
class RecordingEditors : public QZRecordsLink
{
public:
    RecordingEditors();
    ~RecordingEditors() override;
    RecordingEditors(const RecordingEditors &) = delete;
    RecordingEditors &operator=(const RecordingEditors &) = delete;

    void ShowProductDetails(int productId, int mode) override;
    void ShowOwnerDetails(int productId, int mode) override;

    QStringList calls;

private:
    QZRecordsLink *previous;
};
