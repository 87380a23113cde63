/*
 * Builds the setup tool's progress window and starts the schema build. Once made, the window
 * checks whether another copy of the tool runs. On its first show it reads the server address from
 * Domusterra.config.XML, makes a connection-only builder and tries to connect; a blank address or
 * a failed connection emits ServerHostRequested. A working connection ticks the first box and
 * starts a QZThread whose signals reach the slots here queued, so labels, ticks and the bar change
 * only on the GUI thread. The building flag stays set from the worker's start until it reports its
 * end; meanwhile closing is refused and Finish stays disabled.
 */
#include "schemator/MainUnit.h"

#include "platform/errors/Exception.h"
#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "platform/process/ProcessList.h"
#include "platform/registry/RegistryKey.h"
#include "platform/settings/Settings.h"
#include "platform/xml/ConfigDocument.h"
#include "schemator/QZDomusterraUnit.h"
#include "schemator/QZThreadUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace Schemator
{
namespace
{
const int boxSize = 12;
// The bar's maximum: the connection step here is one of 24 calls to StepProgress that fill it.
const int progressSteps = 24;

// The 12 by 12 box beside each step: grey border, light fill, and a tick once done.
QPixmap BoxPicture(bool ticked)
{
    QPixmap picture(boxSize, boxSize);
    // The fill is painted before the painter opens, so border and tick go on top of it.
    picture.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // With a one-pixel pen a rectangle of size 11 covers pixels 0 to 11, exactly the 12-pixel box.
    painter.drawRect(0, 0, boxSize - 1, boxSize - 1);
    if (ticked) {
        // Only the tick is smoothed; the border stays pixel-sharp.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x00, 0x70, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // From the left middle down to the bottom, then up to the top right, all inside the 12 by
        // 12 box.
        const QPointF tick[] = {{2.5, 6.0}, {5.0, 8.5}, {9.5, 3.0}};
        painter.drawPolyline(tick, 3);
    }
    return picture;
}

// Returns the label so naming fits inside its creation.
QLabel *Named(QLabel *label, const char *name)
{
    label->setObjectName(name);
    return label;
}

QLabel *Box(const char *name)
{
    QLabel *image = Named(new QLabel, name);
    // The fixed size keeps the box from stretching with the row.
    image->setFixedSize(boxSize, boxSize);
    image->setPixmap(BoxPicture(false));
    return image;
}

QHBoxLayout *StepRow(QLabel *image, QLabel *label)
{
    auto *row = new QHBoxLayout;
    row->addWidget(image);
    // Stretch 1 gives the text the rest of the row beside the fixed box.
    row->addWidget(label, 1);
    return row;
}
}

TMainForm::TMainForm(const QStringList &commandLine, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), arguments(commandLine)
{
    setObjectName("MainForm");
    setWindowTitle("Schemator");
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    // Every child takes this 11-pixel Tahoma unless it sets its own font.
    setFont(tahoma);

    auto *client = new QWidget;
    setCentralWidget(client);

    Label1 = Named(new QLabel("Please do not close this program until will finish."), "Label1");
    QFont warning = tahoma;
    warning.setPixelSize(16);
    warning.setBold(true);
    warning.setUnderline(true);
    Label1->setFont(warning);
    Label1->setStyleSheet("color: red");

    Image1 = Box("Image1");
    Label2 = Named(new QLabel("Connecting to the server"), "Label2");
    Image2 = Box("Image2");
    Label3 = Named(new QLabel("Checking database"), "Label3");
    Image3 = Box("Image3");
    Label4 = Named(new QLabel("Selecting database"), "Label4");
    Image4 = Box("Image4");
    Label5 = Named(new QLabel("Action on tables 0/0"), "Label5");

    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName("ProgressBar1");

    // Parented but kept out of the layout and hidden; it only holds the ticked picture that
    // MarkDone and ConnectToServer copy.
    Image5 = Named(new QLabel(client), "Image5");
    Image5->setPixmap(BoxPicture(true));
    Image5->hide();

    BitBtn1 = new QPushButton("Finish");
    BitBtn1->setObjectName("BitBtn1");
    // Until the worker has finished.
    BitBtn1->setEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);

    auto *layout = new QVBoxLayout(client);
    layout->addWidget(Label1);
    layout->addLayout(StepRow(Image1, Label2));
    layout->addLayout(StepRow(Image2, Label3));
    layout->addLayout(StepRow(Image3, Label4));
    layout->addLayout(StepRow(Image4, Label5));
    layout->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    // Fixed at 413 by 167.
    WindowFit::FixSize(*this, {413, 167});
    // Centred on the primary screen; with no screen the window keeps its place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The caller asks AnotherInstanceRuns after construction.
    CheckSingleInstance();
}

TMainForm::~TMainForm() = default;

void TMainForm::CheckSingleInstance()
{
    // Only the file name, not the folder, is compared.
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    try {
        // The running tool counts itself.
        anotherInstance = ProcessList::CountByExecutableName(ownName) > 1;
    } catch (const Exception &) {
        // Without a process list the tool runs.
    }
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Once the window is on the screen, not inside the show itself: the connection attempt
    // blocks and the server-address dialog may open.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &TMainForm::FormShow);
}

// The window has no close box, but the window manager may still send a close. While the
// worker runs it is refused: the worker may be waiting for the categories answer, which only
// this thread's event loop can give, and ending the tool would wait for the worker for ever.
void TMainForm::closeEvent(QCloseEvent *event)
{
    if (building)
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void TMainForm::FormShow()
{
    // The bar restarts at 0 of 24 on each call.
    ProgressBar1->setRange(0, progressSteps);
    ProgressBar1->setValue(0);
    ReadServerHost();
    // A new builder replaces any earlier one; its observer does nothing, so the connection test
    // shows no progress.
    schemaBuilder = std::make_unique<QZDomusterra>(connectionOnly, arguments);
    // An address of only spaces counts as none.
    if (serverHost.trimmed().isEmpty()) {
        Label2->setText("No HOST available.");
        Q_EMIT ServerHostRequested();
        return;
    }
    if (!ConnectToServer(serverHost))
        Q_EMIT ServerHostRequested();
}

void TMainForm::ReadServerHost()
{
    try {
        // The last ServerHost child of the root, its first attribute whatever its name.
        serverHost = ConfigDocument::Load(Settings::ProgramFolder() + "Domusterra.config.XML")
                         .LastChildFirstAttribute("ServerHost");
    } catch (const Exception &) {
        // A missing or unreadable file leaves the address as it was: the dialog asks.
    }
}

bool TMainForm::ConnectToServer(const QString &host)
{
    // Trimmed only for the labels; Init gets the address as given.
    const QString shownHost = host.trimmed();
    Label2->setText("Connecting to HOST \"" + shownHost + "\"");
    schemaBuilder->Init(host);
    if (!schemaBuilder->Database()->connection->Connected()) {
        Label2->setText("Connection failed for HOST \"" + shownHost + "\"");
        Prompt::ShowMessage("Unable to connect to database.\n\nPlease set the server HOST.");
        return false;
    }
    StepProgress();
    Label2->setText("Connection successful (HOST: " + shownHost + ")");
    // The first box takes the copy of the hidden ticked picture.
    Image1->setPixmap(Image5->pixmap());
    StartWorker(host);
    return true;
}

void TMainForm::StartWorker(const QString &host)
{
    // Parented to the window, so it is deleted with it.
    auto *worker = new QZThread(this, host, arguments);
    // Queued, so each slot runs later on this thread's event loop, whatever thread emits.
    connect(worker, &QZThread::StatusShown, this, &TMainForm::ShowStatus, Qt::QueuedConnection);
    connect(worker, &QZThread::LineDone, this, &TMainForm::MarkDone, Qt::QueuedConnection);
    connect(worker, &QZThread::ProgressStepped, this, &TMainForm::StepProgress, Qt::QueuedConnection);
    connect(worker, &QZThread::WorkDone, this, &TMainForm::EnableFinish, Qt::QueuedConnection);
    connect(worker, &QZThread::WorkFailed, this, &TMainForm::ShowBuildFailure, Qt::QueuedConnection);
    // Set before start, so a close that arrives at once is already refused.
    building = true;
    worker->start();
}

bool TMainForm::SetFirstStartFlag()
{
    RegistryKey key;
    try {
        // The true creates the key when it is missing; failing to open returns false.
        if (!key.Open(ProgramKey::Path, RegistryKey::Access::ReadWrite, true))
            return false;
        key.WriteInteger(ProgramKey::FirstStart, 1);
    } catch (const ERegistryException &) {
        return false;
    }
    return true;
}

void TMainForm::BitBtn1Click()
{
    // The connection is closed before the event loop quits.
    schemaBuilder->Database()->MySqlCloseConnection();
    QCoreApplication::quit();
}

QLabel *TMainForm::LabelOf(QZBuildLine line) const
{
    switch (line) {
    case QZBuildLine::Database: return Label3;
    case QZBuildLine::Selection: return Label4;
    // Tables, and any other value, fall through to the last line.
    case QZBuildLine::Tables: break;
    }
    return Label5;
}

QLabel *TMainForm::ImageOf(QZBuildLine line) const
{
    switch (line) {
    case QZBuildLine::Database: return Image2;
    case QZBuildLine::Selection: return Image3;
    // Falls through to the last box, as in LabelOf.
    case QZBuildLine::Tables: break;
    }
    return Image4;
}

void TMainForm::ShowStatus(QZBuildLine line, const QString &text)
{
    LabelOf(line)->setText(text);
}

void TMainForm::MarkDone(QZBuildLine line)
{
    ImageOf(line)->setPixmap(Image5->pixmap());
}

void TMainForm::StepProgress()
{
    // QProgressBar ignores a value past 24, so extra steps change nothing.
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void TMainForm::EnableFinish()
{
    // Cleared here, so the window may be closed again.
    building = false;
    BitBtn1->setEnabled(true);
}

void TMainForm::ShowBuildFailure(const QString &message)
{
    // The end is recorded before the message, so closing and Finish work once it is dismissed.
    EnableFinish();
    Prompt::ShowMessage(message);
}
}
