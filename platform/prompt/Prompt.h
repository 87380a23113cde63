#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;
class QWidget;

// Every message box and every file or folder chooser of both programs goes through here,
// so that a test can answer them and read what was asked.
namespace Prompt
{
enum class Kind { Message, YesNo, YesNoCancel, OpenFile, OpenFiles, SaveFile, Folder };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Yes, No, Cancel };

struct Request
{
    Kind kind = Kind::Message;
    QString caption;
    QString text;      // the message, or the chooser's title
    QString filter;    // file choosers: "Pictures (*.jpg *.gif)"
    QString folder;    // file and folder choosers: where to start
    Icon icon = Icon::None;
};

struct Reply
{
    Answer answer = Answer::Ok;
    QStringList paths;  // choosers: what was picked; empty when cancelled
};

// Answers the requests instead of the screen (tests install one).
class Responder
{
public:
    virtual ~Responder() = default;
    virtual Reply Respond(const Request &request) = 0;
};

// The box the screen shows for a message or question, with its buttons; not yet shown.
std::unique_ptr<QMessageBox> NewBox(const Request &request, QWidget *parent = nullptr);

// Installs a responder (nullptr restores the dialogs on screen).
void SetResponder(Responder *responder);

// The caption used when none is given: the application's title.
QString ApplicationTitle();

void ShowMessage(const QString &text, const QString &caption = QString(), Icon icon = Icon::None);
Answer YesNo(const QString &text, const QString &caption = QString(), Icon icon = Icon::Question);
Answer YesNoCancel(const QString &text, const QString &caption = QString(), Icon icon = Icon::Question);

// Choosers return the picked path(s), or an empty text / list when the user cancels. Each
// opens in the given folder, else where the chooser of that title was last answered during
// this run, else in the home folder; a bare file name is proposed in that folder. SaveFile asks
// before an existing file is replaced; No goes back to the chooser.
QString OpenFile(const QString &title, const QString &filter, const QString &folder = QString());
QStringList OpenFiles(const QString &title, const QString &filter, const QString &folder = QString());
QString SaveFile(const QString &title, const QString &filter, const QString &folder = QString());
QString Folder(const QString &title, const QString &folder = QString());

// Where a chooser of that title opens when given no folder.
QString StartFolder(const QString &title);
// "<file name> already exists.\nDo you want to replace it?"
QString ReplaceQuestion(const QString &path);
}
