#include "foundation/ServerHostUnit.h"

#include "foundation/LoginUnit.h"
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZMainConfigUnit.h"
#include "foundation/QZMainFormUnit.h"
#include "foundation/QZStartupUnit.h"
#include "foundation/QZStringUnit.h"
#include "platform/prompt/Prompt.h"
#include "platform/xml/ConfigDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TServerHostForm *ServerHostForm = nullptr;

namespace
{
const QString saveScope = "TServerHostForm::SaveConfig";

QLabel *MakeLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel *RedLabel(const QString &text, const QString &name, QWidget *parent)
{
    QLabel *label = MakeLabel(text, name, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

QLabel *Dot(const QString &name, QWidget *parent)
{
    QLabel *label = MakeLabel(".", name, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(12);
    label->setFont(font);
    return label;
}

QLineEdit *PartEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(3);
    return edit;
}

// One part of a dotted IPv4 address: decimal digits only, 0 to 255.
bool IsAddressPart(const QString &part)
{
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    return QZString::IsNumber(part, false) && ok && value <= 255;
}
}

TServerHostForm::TServerHostForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("ServerHostForm");
    setWindowTitle("Server Host Configuration");
    // No system menu and no close box: the ways out are Save, Exit and Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setFixedSize(274, 98);

    Label1 = RedLabel("Your server host is incorrect.", "Label1", this);
    Label2 = RedLabel("Please set the server host.", "Label2", this);
    Label6 = MakeLabel("Server IP", "Label6", this);
    Edit1 = PartEdit("Edit1", this);
    Label3 = Dot("Label3", this);
    Edit2 = PartEdit("Edit2", this);
    Label4 = Dot("Label4", this);
    Edit3 = PartEdit("Edit3", this);
    Label5 = Dot("Label5", this);
    Edit4 = PartEdit("Edit4", this);
    Label7 = MakeLabel("Example: 192.168.234.123 or 127.0.0.1", "Label7", this);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Exit", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save", this);
    BitBtn2->setObjectName("BitBtn2");
    // Enter belongs to the four edits, not to a default button.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *address = new QHBoxLayout;
    address->setSpacing(2);
    address->addWidget(Label6);
    address->addWidget(Edit1);
    address->addWidget(Label3);
    address->addWidget(Edit2);
    address->addWidget(Label4);
    address->addWidget(Edit3);
    address->addWidget(Label5);
    address->addWidget(Edit4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QGridLayout(this);
    layout->setVerticalSpacing(1);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Label2, 1, 0);
    layout->addLayout(address, 2, 0);
    layout->addWidget(Label7, 3, 0);
    layout->addLayout(buttons, 4, 0);

    for (QLineEdit *edit : Edits())
        edit->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TServerHostForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TServerHostForm::BitBtn2Click);
    FormCreate();
}

QList<QLineEdit *> TServerHostForm::Edits() const
{
    return {Edit1, Edit2, Edit3, Edit4};
}

void TServerHostForm::QZShowModal()
{
    QZGuard::RunVoid("TServerHostForm::QZShowModal", [this] {
        startUpMode = false;
        menuMode = true;
        reconnected = false;
        exec();
        // The old identity is not carried over to another database: the user logs in anew.
        if (!reconnected)
            return;
        mainConfig->ClearLoginState();
        mainFormCtl->EmptyForm();
        MainForm->ApplyLoginState();
        LoginForm->QZShowModal();
    });
}

void TServerHostForm::ShowIP()
{
    QZGuard::RunVoid("TServerHostForm::ShowIP", [this] {
        const QString address = mainConfig->GetUserConfigAttr1("ServerHost");
        if (address.isEmpty())
            return;
        // Only four parts are shown; missing ones leave their edit empty.
        const QStringList parts = QZString::ExplodeA(address, ".", false);
        const QList<QLineEdit *> edits = Edits();
        for (qsizetype i = 0; i < edits.size(); ++i)
            edits[i]->setText(i < parts.size() ? parts[i] : QString());
    });
}

void TServerHostForm::SaveConfig()
{
    const QString path = mainConfig->configFilePath;
    if (!QFileInfo::exists(path)) {
        mainConfig->CreateConfigFile();
        QCoreApplication::processEvents();
    }

    QStringList parts;
    const bool present = QZGuard::Run(saveScope, false, [&] {
        for (QLineEdit *edit : Edits()) {
            const QString part = QZString::Trim(edit->text());
            if (part.isEmpty())
                return false;
            parts << part;
        }
        return true;
    }, " :: error 1");
    if (!present) {
        Prompt::ShowMessage("Please insert a valid IP address.");
        return;
    }
    for (const QString &part : std::as_const(parts)) {
        if (!IsAddressPart(part)) {
            Prompt::ShowMessage("Please correct the IP address, only numbers are allowed.");
            return;
        }
    }

    try {
        ConfigDocument document = ConfigDocument::Load(path);
        document.SetElementAttribute("ServerHost", "attr1", parts.join('.'));
        document.Save(path);
    } catch (const EDOMParseError &) {
        // The message says the program ends, so it does.
        Prompt::ShowMessage(QString("Unable to save the configuration file.\n") + "This Application will exit.\n"
                            + "Please restart the application.");
        QZStartup::EndProgram();
        done(Rejected);
        return;
    }

    if (QZGuard::Run(saveScope, true, [this] { return Reconnect(); }, " :: error 2"))
        done(Accepted);
}

bool TServerHostForm::Reconnect()
{
    if (!mainConfig->InitUserConfigArray()) {
        Prompt::ShowMessage("Initialization failed.\nPleas try again.");
        return false;
    }
    if (!db->MySqlConnect(mainConfig->GetUserConfigAttr1("ServerHost"))) {
        Prompt::ShowMessage(QString("Your MySql server might not be started ") + "or your IP address is not valid.\n\n"
                            + "Please try again.");
        mainConfig->connectionFailed = true;
        return false;
    }
    if (!db->SelectDatabase(mainConfig->databaseName)) {
        Prompt::ShowMessage(QZStartup::SelectionFailedMessage(mainConfig->databaseName));
        QZStartup::Terminate();
        return false;
    }
    mainConfig->InitOptions();
    reconnected = true;
    return true;
}

void TServerHostForm::ExitApp()
{
    QZGuard::RunVoid("TServerHostForm::ExitApp", [this] {
        const bool connected = db && db->connection && db->connection->Connected();
        if (startUpMode || (menuMode && !connected))
            QZStartup::EndProgram();
    });
}

void TServerHostForm::FormCreate()
{
    QZGuard::RunVoid("TServerHostForm::FormCreate", [this] {
        for (QLineEdit *edit : Edits())
            edit->clear();
    });
}

void TServerHostForm::FormShow()
{
    QZGuard::RunVoid("TServerHostForm::FormShow", [this] {
        ShowIP();
        Edit1->setFocus();
    });
}

void TServerHostForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TServerHostForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        QZGuard::RunVoid("TServerHostForm::FormKeyDown", [this] {
            ExitApp();
            done(Rejected);
        });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TServerHostForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QZGuard::RunVoid(QString("TServerHostForm::") + watched->objectName() + "KeyDown", [this] { SaveConfig(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TServerHostForm::BitBtn1Click()
{
    QZGuard::RunVoid("TServerHostForm::BitBtn1Click", [this] {
        ExitApp();
        done(Rejected);
    });
}

void TServerHostForm::BitBtn2Click()
{
    QZGuard::RunVoid("TServerHostForm::BitBtn2Click", [this] { SaveConfig(); });
}
