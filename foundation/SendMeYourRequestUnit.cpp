/*
 * A dialog in which the user writes a message that is sent over SMTP to the mailbox named in the
 * settings. Send runs CheckForm, which picks a sender from From or Reply To and refuses line
 * breaks in header fields and an empty subject or body. Deliver then builds a MailMessage and
 * hands it to an SmtpRelay set up from the settings. A successful send closes the window; an SMTP,
 * socket or standard failure is logged and told. Each show the program makes and each close go
 * through InitForm, so the fields start empty each time.
 */
#include "foundation/SendMeYourRequestUnit.h"

#include "foundation/QZGuard.h"
#include "foundation/QZStringUnit.h"
#include "platform/mail/MailErrors.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpRelay.h"
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TSendMeYourRequestForm *SendMeYourRequestForm = nullptr;

namespace
{
// One log scope shared by the three catch branches of SendMail.
const char *const sendScope = "TSendMeYourRequestForm::SendMail";

bool HasLineBreak(const QString &text)
{
    // Either character alone can end a header line, so both are looked for.
    return text.contains('\n') || text.contains('\r');
}

QLabel *Caption(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit *Field(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The Reply To text read as a list of addresses, separated by commas or semicolons.
QStringList AddressList(const QString &text)
{
    static const QRegularExpression separators("[,;]");
    QStringList addresses;
    for (const QString &entry : text.split(separators)) {
        const QString address = QZString::Trim(entry);
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}
}

TSendMeYourRequestForm::TSendMeYourRequestForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("SendMeYourRequestForm");
    setWindowTitle("Send Me Your Request");
    resize(492, 316);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setMinimumHeight(86);
    // The mailbox is read once, when the window is built.
    Label1 = Caption("To: " + Settings::MailMailbox(), "Label1", Panel1);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = Caption("From:", "Label2", Panel1);
    Edit1 = Field("Edit1", Panel1);
    Label3 = Caption("Replay To:", "Label3", Panel1);
    Edit2 = Field("Edit2", Panel1);
    Label4 = Caption("Subject:", "Label4", Panel1);
    Edit3 = Field("Edit3", Panel1);
    auto *fields = new QFormLayout(Panel1);
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->addRow(Label1);
    fields->addRow(Label2, Edit1);
    fields->addRow(Label3, Edit2);
    fields->addRow(Label4, Edit3);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setMinimumHeight(28);
    BitBtn1 = new QPushButton("Close", Panel2);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("Send", Panel2);
    BitBtn2->setObjectName("BitBtn2");
    // Enter in a field must neither send nor close.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel2);

    connect(BitBtn1, &QPushButton::clicked, this, &TSendMeYourRequestForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSendMeYourRequestForm::BitBtn2Click);
}

void TSendMeYourRequestForm::InitForm()
{
    QZGuard::RunVoid("TSendMeYourRequestForm::InitForm", [this] {
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
        Memo1->clear();
    });
}

QString TSendMeYourRequestForm::CheckedSender() const
{
    const QString from = QZString::Trim(Edit1->text());
    if (!from.isEmpty() && QZString::IsValidEMailAddress(from))
        return from;
    const QString replyTo = QZString::Trim(Edit2->text());
    if (!replyTo.isEmpty() && QZString::IsValidEMailAddress(replyTo))
        return replyTo;
    return QString();
}

bool TSendMeYourRequestForm::CheckForm()
{
    return QZGuard::Run("TSendMeYourRequestForm::CheckForm", false, [this] {
        // A line break would let a field add mail headers of its own.
        if (CheckedSender().isEmpty() || HasLineBreak(QZString::Trim(Edit1->text()))
            || HasLineBreak(QZString::Trim(Edit2->text()))) {
            Prompt::ShowMessage("Please insert a valid e-mail address in field \"From:\" or \"Replay To:\".");
            return false;
        }
        const QString subject = QZString::Trim(Edit3->text());
        if (subject.isEmpty() || HasLineBreak(subject)) {
            Prompt::ShowMessage("Please insert a valid subject.");
            return false;
        }
        // A body of blanks only counts as empty.
        if (QZString::Trim(Memo1->toPlainText()).isEmpty()) {
            Prompt::ShowMessage("Please insert a valid message.");
            return false;
        }
        return true;
    });
}

void TSendMeYourRequestForm::SendMail()
{
    if (!CheckForm())
        return;
    // Only a successful send closes the window; on failure the text stays for another try.
    try {
        Deliver(CheckedSender());
        // close ends in done, which empties the fields.
        close();
        return;
    } catch (const ESmtpReplyError &error) {
        QZGuard::Log(sendScope, error, " :: EIdSMTPReplyError");
    } catch (const ESocketError &error) {
        QZGuard::Log(sendScope, error, " :: EIdSocketError");
    } catch (const std::exception &error) {
        QZGuard::Log(sendScope, error, " :: Exception");
    }
    Prompt::ShowMessage("Unable to send e-mail.");
}

void TSendMeYourRequestForm::Deliver(const QString &sender)
{
    MailMessage message;
    message.recipient = Settings::MailMailbox();
    message.sender = sender;
    // Reply To goes out as a list, while CheckedSender tested the whole field as one address.
    message.replyTo = AddressList(QZString::Trim(Edit2->text()));
    message.subject = QZString::Trim(Edit3->text());
    message.body = QZString::Trim(Memo1->toPlainText());
    message.mailAgent = "Velmora Redezirivu Domusterra Mail Agent";

    SmtpRelay relay;
    relay.nameServer = Settings::MailDomain();
    relay.host = Settings::SmtpHost();
    relay.hostPort = Settings::SmtpPort();
    relay.client.heloName = Settings::MailHelo();
    // readTimeout is read at each send, so a change takes effect on the next one.
    relay.client.timeoutSeconds = readTimeout;
    relay.Send(message);
}

void TSendMeYourRequestForm::done(int result)
{
    // The fields are emptied before QDialog::done hides the window and ends exec.
    FormClose();
    QDialog::done(result);
}

void TSendMeYourRequestForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system (a window restored, say), so the text typed
    // so far is kept then.
    if (!event->spontaneous())
        FormShow();
}

void TSendMeYourRequestForm::FormShow()
{
    InitForm();
}

void TSendMeYourRequestForm::FormClose()
{
    InitForm();
}

void TSendMeYourRequestForm::BitBtn1Click()
{
    close();
}

void TSendMeYourRequestForm::BitBtn2Click()
{
    SendMail();
}
