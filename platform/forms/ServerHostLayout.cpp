/*
 * Builds the controls of the server-address dialog from small helpers, and each widget is given
 * the object name of its field. The layout is two red message lines, then a row with a caption,
 * four three-character edits split by bold dots and the Save button pushed right, then the example
 * line with Exit at its end. AddressEdits returns the four edits in order. It gives nullptr
 * entries until BuildServerHostControls has run.
 */
#include "platform/forms/ServerHostLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
QLabel *Label(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The red comes from the label's own palette, so it does not depend on the style sheet.
QLabel *RedLabel(const QString &text, const char *name, QWidget *parent)
{
    QLabel *label = Label(text, name, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

// The dots take their own larger bold font so that they stand out between the narrow edits.
QLabel *Dot(const char *name, QWidget *parent)
{
    QLabel *dot = Label(".", name, parent);
    QFont font = dot->font();
    font.setPixelSize(16);
    font.setBold(true);
    dot->setFont(font);
    return dot;
}

// Each edit holds one part of an address, at most three characters, at a fixed width of 28 pixels
// without a frame.
QLineEdit *PartEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(3);
    edit->setFrame(false);
    edit->setFixedWidth(28);
    return edit;
}

QPushButton *Button(QStyle::StandardPixmap glyph, const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent->style()->standardIcon(glyph), text, parent);
    button->setObjectName(name);
    // Enter belongs to the four edits, which save; no button takes it as the dialog's default.
    button->setAutoDefault(false);
    return button;
}
}

void ServerHostControls::BuildServerHostControls(QDialog &dialog)
{
    dialog.setObjectName("ServerHostForm");
    dialog.setWindowTitle("Server Host Configuration");
    // The dialog's font is set before the children are created, so the labels and edits inherit
    // it.
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(11);
    dialog.setFont(tahoma);

    Label1 = RedLabel("Your server host is incorrect.", "Label1", &dialog);
    Label2 = RedLabel("Please set the server host.", "Label2", &dialog);
    Label6 = Label("Server IP", "Label6", &dialog);
    Edit1 = PartEdit("Edit1", &dialog);
    Label3 = Dot("Label3", &dialog);
    Edit2 = PartEdit("Edit2", &dialog);
    Label4 = Dot("Label4", &dialog);
    Edit3 = PartEdit("Edit3", &dialog);
    Label5 = Dot("Label5", &dialog);
    Edit4 = PartEdit("Edit4", &dialog);
    Label7 = Label("Example: 192.168.234.123 or 127.0.0.1", "Label7", &dialog);
    BitBtn1 = Button(QStyle::SP_DialogCloseButton, "Exit", "BitBtn1", &dialog);
    BitBtn2 = Button(QStyle::SP_DialogSaveButton, "Save", "BitBtn2", &dialog);

    auto *address = new QHBoxLayout;
    address->setSpacing(2);
    for (QWidget *widget : std::initializer_list<QWidget *>{Label6, Edit1, Label3, Edit2, Label4, Edit3, Label5, Edit4})
        address->addWidget(widget);
    // The stretch holds the address parts together on the left and puts Save at the right end of
    // the row.
    address->addStretch();
    address->addWidget(BitBtn2);
    auto *example = new QHBoxLayout;
    // With stretch factor 1 the example text takes the spare width, which keeps Exit at the right
    // end.
    example->addWidget(Label7, 1);
    example->addWidget(BitBtn1);
    // Passing the dialog installs this as its layout; the row layouts added below become its
    // children.
    auto *layout = new QVBoxLayout(&dialog);
    layout->setSpacing(1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(address);
    layout->addLayout(example);
}

QList<QLineEdit *> ServerHostControls::AddressEdits() const
{
    return {Edit1, Edit2, Edit3, Edit4};
}

