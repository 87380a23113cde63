#pragma once

#include "platform/ado/AdoConnection.h"
#include "platform/prompt/Prompt.h"

#include <QString>
#include <QThread>

// The worker of one contract document in its temporary file: hands the file to the launcher to
// be edited or printed and, while it is edited, stores every newer version of the file into the
// row it came from, on a connection of its own per save. It never touches a widget: its
// messages and questions are shown by the GUI thread. Stopped (requestInterruption), it stores
// a change not yet seen and ends.
class QZThreadContracts : public QThread
{
    Q_OBJECT

public:
    // Takes what it needs of db's connection; made on the GUI thread.
    QZThreadContracts();

    bool isOpened = false;
    int slotIndex = -1;
    int contractId = 0;
    QString verb = "edit";
    QString tableName = "contracts";
    QString contractName;
    QString fileName;
    QString folder;
    QString fileExtension;
    // A transaction's copy keeps its transaction when its row has to be added again.
    int transactionId = 0;
    // Whose rights a save into the templates needs.
    int userId = 0;
    // The file's last-write times in UTC, milliseconds since the epoch: as last read, as last stored.
    qint64 currentWriteTime = 0;
    qint64 savedWriteTime = 0;

protected:
    void run() override;

private:
    void OpenContractFile();
    // Both times from the file; false (after the warning) when it is gone.
    bool InitDates();
    bool SetNewModifyDate();
    // Stores a newer version; a failed save is tried again at the next poll and shown once.
    void Poll();
    bool SaveContract();

    QString Path() const;
    void LoseFile();
    // Shown by the GUI thread, in the order asked.
    void Tell(const QString &text, const QString &caption, Prompt::Icon icon) const;
    // Answered on the GUI thread; Cancel when the worker is stopped meanwhile.
    Prompt::Answer Ask(const QString &text, const QString &caption, Prompt::Icon icon) const;

    // Never opened: the pattern of the connections opened per save.
    TADOConnection origin;
    // Set by the worker itself when there is nothing more to watch.
    bool ended = false;
    bool failureShown = false;
};
