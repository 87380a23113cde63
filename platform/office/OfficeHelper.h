#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>

// The office helper of the program's run (DomusterraOffice.py beside the programs): one process
// that drives a private headless office instance. Requests and answers are JSON lines on its
// stdin and stdout, and every wait is bounded. The helper, and the office with it, ends with
// the program.
class OfficeHelper
{
public:
    ~OfficeHelper();
    OfficeHelper(const OfficeHelper &) = delete;
    OfficeHelper &operator=(const OfficeHelper &) = delete;

    // The office program: the setting when it names one, else the one found on PATH; empty
    // when there is none.
    static QString OfficeProgram();
    // The office program is there and the interpreter of the settings holds its bridge.
    static bool Installed();

    // The one helper of the run.
    static OfficeHelper &Shared();

    // Starts the helper unless it is running, its office profile in a new folder inside
    // profileParent. Raises Exception when it cannot, or when the office does not come up.
    void Start(const QString &profileParent);
    // Sends one request; the answer's fields. Raises Exception with the helper's message when
    // it refuses, and when it does not answer in time (it is then ended).
    QJsonObject Ask(const QJsonObject &request);
    // Asks the helper to end and waits for it; ends it by force when it does not.
    void Stop();

private:
    OfficeHelper();

    QJsonObject ReadAnswer(int milliseconds);

    QProcess process;
};
