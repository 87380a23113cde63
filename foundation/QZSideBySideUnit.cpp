#include "foundation/QZSideBySideUnit.h"

#include "platform/forms/WindowFit.h"

QZSideBySide::QZSideBySide(QWidget *left, int leftLeast, int leftDrawn_, QWidget *right, int rightDrawn_,
                           QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), leftDrawn(leftDrawn_), rightDrawn(rightDrawn_)
{
    left->setMinimumWidth(leftLeast);
    addWidget(left);
    addWidget(right);
    setChildrenCollapsible(false);
    // Once the user has moved the split, the right pane takes what the window gains or loses.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    connect(this, &QSplitter::splitterMoved, this, [this] { movedByUser = true; });
}

void QZSideBySide::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    if (!movedByUser)
        setSizes(WindowFit::Shares({leftDrawn, rightDrawn}, width() - handleWidth()));
}
