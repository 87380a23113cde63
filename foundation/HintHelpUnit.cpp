/*
 * Builds the non-modal help window, which shows plain text in tooltip colours. ShowHelpText
 * replaces the text and brings the window forward, tying it to the caller's window when one is
 * given. Creation and every close clear the text.
 */
#include "foundation/HintHelpUnit.h"

#include "foundation/QZGuard.h"

#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

THintHelpForm *HintHelpForm = nullptr;

THintHelpForm::THintHelpForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("HintHelpForm");
    setWindowTitle("Help");
    setModal(false);
    resize(316, 267);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = RichEdit1->palette();
    // The text area takes the palette's tooltip background and text colours, so the help reads as
    // a large tooltip.
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    RichEdit1->setPalette(colours);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);

    FormCreate();
}

void THintHelpForm::ShowHelpText(const QString &text, QWidget *caller)
{
    // The text area is cleared before the new text is set, so no earlier text or formatting stays
    // behind.
    RichEdit1->clear();
    RichEdit1->setPlainText(text);
    // The window is shown first because its native window handle may only exist after show; the
    // transient parent below needs that handle.
    show();
    // A window shown while a modal one runs takes no input unless it belongs to that one.
    if (caller && caller->window()->windowHandle())
        windowHandle()->setTransientParent(caller->window()->windowHandle());
    // Raise and activate bring an already-open help window to the front when it is reused.
    raise();
    activateWindow();
}

void THintHelpForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void THintHelpForm::FormCreate()
{
    // The window starts empty, even before its first ShowHelpText.
    QZGuard::RunVoid("THintHelpForm::FormCreate", [this] { RichEdit1->clear(); });
}

void THintHelpForm::FormClose()
{
    QZGuard::RunVoid("THintHelpForm::FormClose", [this] { RichEdit1->clear(); });
}

