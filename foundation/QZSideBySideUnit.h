#pragma once

#include <QSplitter>

// Two panes split left and right. Each takes its drawn share of the width, never less than
// drawn, until the user moves the split himself; the left pane never narrower than its least.
class QZSideBySide : public QSplitter
{
    Q_OBJECT

public:
    QZSideBySide(QWidget *left, int leftLeast, int leftDrawn, QWidget *right, int rightDrawn,
                 QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    const int leftDrawn;
    const int rightDrawn;
    bool movedByUser = false;
};
