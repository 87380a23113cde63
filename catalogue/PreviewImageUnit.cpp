/*
 * Shows, on a white background that fills the window, the picture that MainForm->Image1 holds when
 * the dialog is shown. showEvent and keyPressEvent pass to FormShow and FormKeyDown, and each of
 * these runs inside QZGuard::RunVoid under its own name. ShowNew makes a free-standing window that
 * deletes itself when closed.
 */
#include "catalogue/PreviewImageUnit.h"

#include "foundation/MainUnit.h"
#include "foundation/QZGuard.h"
#include "foundation/QZImageUnit.h"
#include "platform/forms/WindowFit.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TPreviewImageForm *PreviewImageForm = nullptr;

TPreviewImageForm::TPreviewImageForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("PreviewImageForm");
    setWindowTitle("Preview Image");
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    Image1 = new QZImage("Image1", this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    resize(536, 368);
    WindowFit::Centre(*this);
}

TPreviewImageForm *TPreviewImageForm::ShowNew()
{
    auto *form = new TPreviewImageForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

void TPreviewImageForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPreviewImageForm::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
}

void TPreviewImageForm::FormShow()
{
    // Read at each show, not in the constructor, so the window takes the picture as it stands when
    // it appears.
    QZGuard::RunVoid("TPreviewImageForm::FormShow", [this] { Image1->SetPicture(MainForm->Image1->Picture()); });
}

void TPreviewImageForm::FormKeyDown(QKeyEvent *event)
{
    QZGuard::RunVoid("TPreviewImageForm::FormKeyDown", [this, event] {
        // Escape goes to close(); every other key gets QDialog's own handling.
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QDialog::keyPressEvent(event);
    });
}
