#pragma once

#include "schemator/QZBuildObserverUnit.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Schemator
{
class QZDomusterra;

// The setup tool's one window: it connects to the server and shows the build's progress,
// which a worker thread runs.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // arguments: the command line, handed to the build.
    explicit TMainForm(const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Another copy of the tool was running when this one was made: this one ends at once.
    bool AnotherInstanceRuns() const { return anotherInstance; }

    void FormShow();
    void ReadServerHost();
    // Connects the schema builder to host; when that works, the first step is done and the
    // worker starts the build. Otherwise the user is told.
    bool ConnectToServer(const QString &host);
    // Records the finished setup for the main program, creating the key when it is missing;
    // false when the key could not be opened, created or written.
    static bool SetFirstStartFlag();
    void BitBtn1Click();

    QZDomusterra *SchemaBuilder() const { return schemaBuilder.get(); }
    // The worker has been started and has not yet reported its end.
    bool Building() const { return building; }

    // The server address of the configuration file, or the one the user saved.
    QString serverHost;

    QLabel *Label1;
    QLabel *Image1;
    QLabel *Label2;
    QLabel *Image2;
    QLabel *Label3;
    QLabel *Image3;
    QLabel *Label4;
    QLabel *Image4;
    QLabel *Label5;
    QProgressBar *ProgressBar1;
    // Hidden: the done mark that a finished step's picture takes.
    QLabel *Image5;
    QPushButton *BitBtn1;

Q_SIGNALS:
    // No address, or no connection to it: the server-address dialog asks.
    void ServerHostRequested();

public Q_SLOTS:
    void ShowStatus(QZBuildLine line, const QString &text);
    void MarkDone(QZBuildLine line);
    void StepProgress();
    void EnableFinish();
    void ShowBuildFailure(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CheckSingleInstance();
    void StartWorker(const QString &host);
    QLabel *LabelOf(QZBuildLine line) const;
    QLabel *ImageOf(QZBuildLine line) const;

    QStringList arguments;
    bool anotherInstance = false;
    bool building = false;
    // The builder here only tests the connection; the worker builds on a connection of its own.
    QZBuildObserver connectionOnly;
    std::unique_ptr<QZDomusterra> schemaBuilder;
};
}
