#include "schemator/ServerHostUnit.h"

#include "foundation/EQZStringUnit.h"
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"
#include "platform/xml/ConfigDocument.h"
#include "schemator/MainUnit.h"
#include "schemator/QZStringUnit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Schemator
{
namespace
{
QLabel *Named(QLabel *label, const char *name)
{
    label->setObjectName(name);
    return label;
}

QLabel *Dot(const char *name)
{
    QLabel *dot = Named(new QLabel("."), name);
    QFont bold = dot->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    dot->setFont(bold);
    return dot;
}

QLineEdit *Part(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(3);
    edit->setFrame(false);
    edit->setFixedWidth(28);
    return edit;
}

QPushButton *Button(const char *text, const char *name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Enter belongs to the edits, which save; no button takes it as the dialog's default.
    button->setAutoDefault(false);
    return button;
}

// One part of the address: decimal digits with a value from 0 to 255, or -1.
int AddressPart(const QString &text)
{
    if (text.size() > 3)
        return -1;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return -1;
    const int value = text.toInt();
    return value <= 255 ? value : -1;
}
}

TServerHostForm::TServerHostForm(TMainForm &form)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      configFile(Settings::ProgramFolder() + "Domusterra.config.XML"), mainForm(form)
{
    setObjectName("ServerHostForm");
    setWindowTitle("Server Host Configuration");
    setModal(true);
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    setFont(tahoma);

    Label1 = Named(new QLabel("Your server host is incorrect."), "Label1");
    Label2 = Named(new QLabel("Please set the server host."), "Label2");
    Label1->setStyleSheet("color: red");
    Label2->setStyleSheet("color: red");
    Label6 = Named(new QLabel("Server IP"), "Label6");
    Edit1 = Part("Edit1");
    Label3 = Dot("Label3");
    Edit2 = Part("Edit2");
    Label4 = Dot("Label4");
    Edit3 = Part("Edit3");
    Label5 = Dot("Label5");
    Edit4 = Part("Edit4");
    Label7 = Named(new QLabel("Example: 192.168.234.123 or 127.0.0.1"), "Label7");
    BitBtn2 = Button("Save", "BitBtn2");
    BitBtn1 = Button("Exit", "BitBtn1");

    auto *address = new QHBoxLayout;
    address->addWidget(Label6);
    for (QWidget *widget : std::initializer_list<QWidget *>{Edit1, Label3, Edit2, Label4, Edit3, Label5, Edit4})
        address->addWidget(widget);
    address->addStretch();
    address->addWidget(BitBtn2);
    auto *example = new QHBoxLayout;
    example->addWidget(Label7, 1);
    example->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(address);
    layout->addLayout(example);
    setTabOrder(Edit4, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);

    setFixedSize(274, 97);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(BitBtn2, &QPushButton::clicked, this, &TServerHostForm::SaveConfig);
    connect(BitBtn1, &QPushButton::clicked, this, &TServerHostForm::EndApplication);
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4})
        connect(edit, &QLineEdit::returnPressed, this, &TServerHostForm::SaveConfig);
    connect(&mainForm, &TMainForm::ServerHostRequested, this, &TServerHostForm::show);
}

void TServerHostForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowIP();
    Edit1->setFocus();
}

void TServerHostForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        EndApplication();
    else
        QDialog::keyPressEvent(event);
}

void TServerHostForm::EndApplication()
{
    QCoreApplication::quit();
    close();
}

QString TServerHostForm::GetConfigValue(const QString &name)
{
    CreateDefaultConfigFile();
    try {
        return ConfigDocument::Load(configFile).LastChildFirstAttribute(name);
    } catch (const Exception &) {
        return QString();
    }
}

void TServerHostForm::ShowIP()
{
    const QString value = GetConfigValue("ServerHost");
    if (value.isEmpty())
        return;
    QStringList parts;
    try {
        parts = QZString::ExplodeA(value, ".", false);
    } catch (const EQZString &) {
        // Nothing but dots: the edits keep their texts.
        return;
    }
    // Parts after the fourth are left out; missing ones stay empty.
    QLineEdit *const edits[] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(parts.value(i));
}

void TServerHostForm::CreateDefaultConfigFile()
{
    try {
        ConfigDocument::WriteTemplate(configFile);
    } catch (const Exception &) {
        // The load that follows fails and is reported as such.
    }
}

QString TServerHostForm::CheckedAddress()
{
    QStringList parts;
    for (const QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4}) {
        parts << edit->text().trimmed();
        if (parts.last().isEmpty()) {
            Prompt::ShowMessage("Please insert a valid IP address.");
            return QString();
        }
    }
    for (QString &part : parts) {
        const int value = AddressPart(part);
        if (value < 0) {
            Prompt::ShowMessage("Please correct the IP address, only numbers are allowed.");
            return QString();
        }
        // Written plain: the system's resolver reads a leading zero as octal ("010" is 8).
        part = QString::number(value);
    }
    return parts.join('.');
}

bool TServerHostForm::SaveAddress(const QString &address)
{
    CreateDefaultConfigFile();
    try {
        ConfigDocument document = ConfigDocument::Load(configFile);
        document.SetLastChildAttribute("ServerHost", "attr1", address);
        document.Save(configFile);
        return true;
    } catch (const Exception &error) {
        Prompt::ShowMessage(error.Message + "\n\nUnable to save the information.\nPlease try again.");
        return false;
    }
}

void TServerHostForm::SaveConfig()
{
    const QString address = CheckedAddress();
    if (address.isEmpty() || !SaveAddress(address))
        return;
    mainForm.serverHost = address;
    if (mainForm.ConnectToServer(address))
        close();
}
}
