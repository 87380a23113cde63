#include "platform/prompt/Prompt.h"

#include "platform/forms/WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>

namespace Prompt
{
namespace
{
Responder *installed = nullptr;

// The folder each chooser, by its title, was last answered in during this run. Touched on the
// GUI thread only.
QHash<QString, QString> lastFolders;

bool IsChooser(Kind kind)
{
    return kind == Kind::OpenFile || kind == Kind::OpenFiles || kind == Kind::SaveFile || kind == Kind::Folder;
}

// A chooser opens where it was last answered, else in the home folder; a bare file name is
// proposed in that folder. Never in the program's working folder.
void PlaceChooser(Request &request)
{
    if (request.folder.isEmpty())
        request.folder = StartFolder(request.text);
    else if (QFileInfo(request.folder).isRelative())
        request.folder = QDir(StartFolder(request.text)).filePath(request.folder);
}

void RememberFolder(const Request &request, const Reply &reply)
{
    if (reply.paths.isEmpty())
        return;
    const QFileInfo picked(reply.paths.first());
    lastFolders.insert(request.text, request.kind == Kind::Folder ? picked.absoluteFilePath() : picked.absolutePath());
}

// Qt's own file dialog hands back, of the names typed together into its name field, only those
// its filter shows, and drops the others without a word; one such name typed alone is handed
// back. The names it dropped are handed on too, so that the program can tell why it does not
// take them. A dialog of the desktop's own has no such field and is taken as it answers.
QStringList PickedFiles(QWidget *parent, const Request &request)
{
    QFileDialog dialog(parent, request.text, request.folder, request.filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths = dialog.selectedFiles();
    const QLineEdit *field = dialog.findChild<QLineEdit *>("fileNameEdit");
    if (!field)
        return paths;
    const QString text = field->text();
    // Several names stand each between double quotes.
    QStringList typed;
    if (text.contains('"')) {
        const QStringList parts = text.split('"');
        for (int i = 1; i < parts.size(); i += 2)
            typed << parts.at(i);
    } else if (!text.isEmpty()) {
        typed << text;
    }
    for (const QString &name : typed) {
        const QString path = QDir::cleanPath(dialog.directory().absoluteFilePath(name));
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

Reply OnScreen(const Request &request)
{
    QWidget *parent = QApplication::activeWindow();
    Reply reply;
    switch (request.kind) {
    case Kind::Message:
    case Kind::YesNo:
    case Kind::YesNoCancel: {
        const std::unique_ptr<QMessageBox> box = NewBox(request, parent);
        const int pressed = box->exec();
        reply.answer = pressed == QMessageBox::Yes ? Answer::Yes
                     : pressed == QMessageBox::No  ? Answer::No
                     : pressed == QMessageBox::Ok  ? Answer::Ok
                                                   : Answer::Cancel;
        // Escape on a Yes/No box means No, as the close button does.
        if (request.kind == Kind::YesNo && reply.answer == Answer::Cancel)
            reply.answer = Answer::No;
        break;
    }
    case Kind::OpenFile: {
        const QString path = QFileDialog::getOpenFileName(parent, request.text, request.folder, request.filter);
        if (!path.isEmpty())
            reply.paths << path;
        break;
    }
    case Kind::OpenFiles:
        reply.paths = PickedFiles(parent, request);
        break;
    case Kind::SaveFile: {
        // The layer asks before a file is replaced (SaveFile), so that the question is the same
        // with a scripted responder.
        const QString path = QFileDialog::getSaveFileName(parent, request.text, request.folder, request.filter,
                                                          nullptr, QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty())
            reply.paths << path;
        break;
    }
    case Kind::Folder: {
        const QString path = QFileDialog::getExistingDirectory(parent, request.text, request.folder);
        if (!path.isEmpty())
            reply.paths << path;
        break;
    }
    }
    return reply;
}

Reply Ask(Request request)
{
    if (request.caption.isEmpty() && (request.kind == Kind::Message || request.kind == Kind::YesNo
                                      || request.kind == Kind::YesNoCancel))
        request.caption = ApplicationTitle();
    const auto answer = [&request] {
        if (!IsChooser(request.kind))
            return installed ? installed->Respond(request) : OnScreen(request);
        PlaceChooser(request);
        const Reply reply = installed ? installed->Respond(request) : OnScreen(request);
        RememberFolder(request, reply);
        return reply;
    };
    // Widgets live on the GUI thread: a worker's question is asked there, and the worker
    // waits for the answer.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        Reply reply;
        QMetaObject::invokeMethod(application, [&] { reply = answer(); }, Qt::BlockingQueuedConnection);
        return reply;
    }
    return answer();
}

Request Box(Kind kind, const QString &text, const QString &caption, Icon icon)
{
    Request request;
    request.kind = kind;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    return request;
}

Request Chooser(Kind kind, const QString &title, const QString &filter, const QString &folder)
{
    Request request;
    request.kind = kind;
    request.text = title;
    request.filter = filter;
    request.folder = folder;
    return request;
}

QString First(const Reply &reply)
{
    return reply.paths.isEmpty() ? QString() : reply.paths.first();
}
}

std::unique_ptr<QMessageBox> NewBox(const Request &request, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(BoxIcon(request.icon), request.caption, request.text,
                                             QMessageBox::NoButton, parent);
    if (request.kind == Kind::Message) {
        box->setStandardButtons(QMessageBox::Ok);
    } else {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (request.kind == Kind::YesNoCancel)
            buttons |= QMessageBox::Cancel;
        box->setStandardButtons(buttons);
    }
    // The box takes the width of its text; a short text would leave the window system too
    // little room for the title, which it then shortens.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(WindowFit::TitleWidth(*box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void SetResponder(Responder *responder)
{
    installed = responder;
}

QString ApplicationTitle()
{
    return QApplication::applicationDisplayName();
}

void ShowMessage(const QString &text, const QString &caption, Icon icon)
{
    Ask(Box(Kind::Message, text, caption, icon));
}

Answer YesNo(const QString &text, const QString &caption, Icon icon)
{
    return Ask(Box(Kind::YesNo, text, caption, icon)).answer;
}

Answer YesNoCancel(const QString &text, const QString &caption, Icon icon)
{
    return Ask(Box(Kind::YesNoCancel, text, caption, icon)).answer;
}

QString OpenFile(const QString &title, const QString &filter, const QString &folder)
{
    return First(Ask(Chooser(Kind::OpenFile, title, filter, folder)));
}

QStringList OpenFiles(const QString &title, const QString &filter, const QString &folder)
{
    return Ask(Chooser(Kind::OpenFiles, title, filter, folder)).paths;
}

QString SaveFile(const QString &title, const QString &filter, const QString &folder)
{
    QString proposed = folder;
    for (;;) {
        const QString path = First(Ask(Chooser(Kind::SaveFile, title, filter, proposed)));
        if (path.isEmpty() || !QFileInfo::exists(path) || YesNo(ReplaceQuestion(path), title) == Answer::Yes)
            return path;
        // No: back to the chooser, as a file dialog does; the user ends it by cancelling.
        proposed = path;
    }
}

QString ReplaceQuestion(const QString &path)
{
    return QFileInfo(path).fileName() + " already exists.\nDo you want to replace it?";
}

QString StartFolder(const QString &title)
{
    return lastFolders.value(title, QDir::homePath());
}

QString Folder(const QString &title, const QString &folder)
{
    return First(Ask(Chooser(Kind::Folder, title, QString(), folder)));
}
}
