/*
 * Shows a picture centred in a label, shrunk smoothly with its proportions kept when the label is
 * smaller. The unscaled copy is kept for Picture, and SetPicture and each resize refit it.
 */
#include "foundation/QZImageUnit.h"

QZImage::QZImage(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    // The layout decides the size, never the picture.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(1, 1);
}

QPixmap QZImage::Picture() const
{
    return picture;
}

void QZImage::SetPicture(const QPixmap &picture_)
{
    picture = picture_;
    Fit();
}

void QZImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    Fit();
}

void QZImage::Fit()
{
    if (picture.isNull()) {
        clear();
        return;
    }
    // A picture that fits is shown at its own size and never enlarged; a 400x100 picture in a
    // 200x200 label becomes 200x50.
    const bool fits = picture.width() <= width() && picture.height() <= height();
    setPixmap(fits ? picture : picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
