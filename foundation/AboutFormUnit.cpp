#include "foundation/AboutFormUnit.h"

#include "foundation/QZGuard.h"
#include "platform/errors/Exception.h"
#include "platform/launcher/Launcher.h"
#include "platform/prompt/Prompt.h"
#include "platform/rtf/RtfReader.h"
#include "platform/settings/Settings.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TAboutForm *AboutForm = nullptr;

namespace
{
// Used for every caption and heading label: it keeps the label's own font and only sets it bold.
QLabel *BoldLabel(const QString &caption, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A mailbox setting may carry its "mailto:" scheme; the caption shows the bare address.
QString Caption(const QUrl &target)
{
    // A mailto URL's path is everything after the scheme, so the caption drops "mailto:". Any
    // other URL, such as the web site, is shown whole by toString.
    return target.scheme() == "mailto" ? target.path() : target.toString();
}

QByteArray ReadLicence()
{
    // The path is the program folder's setting joined directly to the file name. A missing or
    // unreadable file throws, and that ends FormShow's guarded block before setHtml runs.
    const QString path = Settings::ProgramFolder() + "EULA.rtf";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open file \"" + path + "\". " + file.errorString());
    return file.readAll();
}

// Without a program for the link the user would see nothing happen: he is told where it leads.
QString Unopened(const QUrl &target)
{
    // The address is repeated in the message through Caption, so a mailbox appears without its
    // scheme.
    if (target.scheme() == "mailto")
        return "Unable to open the e-mail program.\nYou can write to the address:\n" + Caption(target);
    return "Unable to open the web site.\nYou can open it in a web browser at:\n" + Caption(target);
}
}

TURLLabel::TURLLabel(const QString &caption, const QUrl &link, QWidget *parent)
    : QLabel(caption, parent), target(link)
{
    // The underline is applied to a copy of the inherited font, so the size and family are kept.
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // This starts the label blue, before any pointer event.
    SetHot(false);
}

void TURLLabel::enterEvent(QEnterEvent *event)
{
    SetHot(true);
    QLabel::enterEvent(event);
}

void TURLLabel::leaveEvent(QEvent *event)
{
    SetHot(false);
    QLabel::leaveEvent(event);
}

void TURLLabel::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted and not passed to the base or the parent, and it only turns the label
    // red.
    SetHot(true);
    event->accept();
}

void TURLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // After a drag the label is red again only if the pointer is still over it.
    SetHot(underMouse());
    event->accept();
    // A release outside the label's rectangle cancels the click, as with a button, and so does any
    // button other than the left one.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Open();
}

void TURLLabel::Open()
{
    QZGuard::RunVoid("TURLLabel::Open", [this] {
        // OpenAddress returning false means no program took the target. In that case the user is
        // shown where the link leads, so they can open it by hand.
        if (!Launcher::Current().OpenAddress(target))
            Prompt::ShowMessage(Unopened(target));
    });
}

void TURLLabel::SetHot(bool hot)
{
    // Only WindowText changes, and that is the role QLabel paints its text with.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hot ? Qt::red : Qt::blue);
    setPalette(colours);
}

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("AboutForm");
    setWindowTitle("About Redezirivu Domusterra");
    resize(415, 256);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setMinimumHeight(75);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(48, 48);
    // The application's window icon, scaled to the fixed 48 by 48 label.
    Image1->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    // The caption is left empty here and filled by FormShow at each showing.
    Label1 = BoldLabel(QString(), "Label1", Panel1);
    Label2 = BoldLabel("Copyright (C) Velmora. All rights reserved.", "Label2", Panel1);
    Label3 = BoldLabel("E-Mail:", "Label3", Panel1);
    const QUrl mailbox1(Settings::AboutMailbox1());
    acURLLabel2 = new TURLLabel(Caption(mailbox1), mailbox1, Panel1);
    acURLLabel2->setObjectName("acURLLabel2");
    Label5 = BoldLabel("OR", "Label5", Panel1);
    const QUrl mailbox2(Settings::AboutMailbox2());
    acURLLabel3 = new TURLLabel(Caption(mailbox2), mailbox2, Panel1);
    acURLLabel3->setObjectName("acURLLabel3");
    Label6 = BoldLabel("Web Site:", "Label6", Panel1);
    const QUrl site(Settings::AboutSite());
    acURLLabel1 = new TURLLabel(Caption(site), site, Panel1);
    acURLLabel1->setObjectName("acURLLabel1");
    // The tooltip shows the full site URL, because the caption may be shortened by the layout.
    acURLLabel1->setToolTip(site.toString());

    auto *links = new QGridLayout;
    links->addWidget(Label1, 0, 0, 1, 5);
    links->addWidget(Label2, 1, 0, 1, 5);
    links->addWidget(Label3, 2, 0);
    links->addWidget(acURLLabel2, 2, 1);
    links->addWidget(Label5, 2, 2);
    links->addWidget(acURLLabel3, 2, 3);
    links->addWidget(Label6, 3, 0);
    links->addWidget(acURLLabel1, 3, 1, 1, 3);
    links->setColumnStretch(4, 1);
    auto *header = new QHBoxLayout(Panel1);
    header->addWidget(Image1, 0, Qt::AlignTop);
    header->addLayout(links, 1);

    Label4 = BoldLabel("License", "Label4", this);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setMinimumHeight(28);
    BitBtn1 = new QPushButton("Ok", Panel2);
    BitBtn1->setObjectName("BitBtn1");
    auto *buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    // With no outer margins the panels reach the window edges, and a spacing of 2 keeps them close
    // together.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Panel1);
    layout->addWidget(Label4);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(Panel2);

    connect(BitBtn1, &QPushButton::clicked, this, &TAboutForm::BitBtn1Click);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from minimised is spontaneous, so it does not read the licence file again.
    if (!event->spontaneous())
        FormShow();
}

void TAboutForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TAboutForm::FormShow()
{
    QZGuard::RunVoid("TAboutForm::FormShow", [this] {
        // The version is set before the licence is read, so it still appears if reading the file
        // fails.
        Label1->setText("Version " + QString("1.0"));
        RichEdit1->setHtml(Rtf::ToHtml(ReadLicence()));
    });
}

void TAboutForm::FormClose()
{
    QZGuard::RunVoid("TAboutForm::FormClose", [this] { RichEdit1->clear(); });
}

void TAboutForm::BitBtn1Click()
{
    // On a dialog, close goes through reject to done, so the Ok button also drops the licence.
    close();
}
