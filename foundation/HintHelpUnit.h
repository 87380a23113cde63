#pragma once

#include <QDialog>

class QTextEdit;

// The shared help window: a read-only text beside the window that asked for it, emptied
// whenever it closes.
class THintHelpForm : public QDialog
{
    Q_OBJECT

public:
    explicit THintHelpForm(QWidget *parent = nullptr);

    // Replaces the text and shows the window without blocking, brought forward. A modal
    // caller passes itself, so that the window stays usable while the caller runs.
    void ShowHelpText(const QString &text, QWidget *caller = nullptr);

    // Every way of closing (its button, Escape, the close box) ends here: the text is dropped.
    void done(int result) override;

    QTextEdit *RichEdit1;

private:
    void FormCreate();
    void FormClose();
};

extern THintHelpForm *HintHelpForm;
