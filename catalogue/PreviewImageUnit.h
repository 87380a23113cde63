#pragma once

#include <QDialog>

class QZImage;

// A window of its own with a copy of the picture that the Products page shows when it opens;
// later changes of that picture do not reach it. Escape closes it.
class TPreviewImageForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPreviewImageForm(QWidget *parent = nullptr);

    // A new window beside the main window, released when it is closed.
    static TPreviewImageForm *ShowNew();

    QZImage *Image1;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void FormKeyDown(QKeyEvent *event);
};

// Made at start-up; nothing shows it.
extern TPreviewImageForm *PreviewImageForm;
