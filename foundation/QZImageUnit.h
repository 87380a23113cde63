#pragma once

#include <QLabel>
#include <QPixmap>

// A picture centred in its area and shrunk to fit it, keeping its proportions; the full
// picture is kept for whoever copies it.
class QZImage : public QLabel
{
    Q_OBJECT

public:
    explicit QZImage(const QString &name, QWidget *parent = nullptr);

    QPixmap Picture() const;
    void SetPicture(const QPixmap &picture);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Fit();

    QPixmap picture;
};
