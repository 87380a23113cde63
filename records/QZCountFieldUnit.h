#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The arrows beside a count edit. A click moves the number by one within the range, starting
// from the number the edit shows when it lies in the range, else from the last position; the
// new position is announced by Changing, and the edit shows it. What is typed is never bounded.
class QZUpDown : public QWidget
{
    Q_OBJECT

public:
    QZUpDown(const QString &name, QLineEdit *buddy, int minimum, int maximum, QWidget *parent = nullptr);

    int Minimum() const { return minimum; }
    int Maximum() const { return maximum; }
    int Position() const { return position; }
    // Within the range: a value outside it gives the nearer end.
    void SetPosition(int value);
    // What a click on an arrow does: +1 up, -1 down.
    void Step(int delta);

    QToolButton *Up;
    QToolButton *Down;

Q_SIGNALS:
    void Changing(int position);

private:
    QLineEdit *buddy;
    int minimum;
    int maximum;
    int position = 0;
};

// The rules of one count edit and its up-down: a key press lets through only digits and
// Backspace (so no sign, point, blank or clipboard shortcut is typed); a text that is not a
// number (digits, one leading sign, one point) goes back to the last text the edit accepted, also
// when it was pasted; an arrow writes its new position into the edit.
class QZCountField : public QObject
{
    Q_OBJECT

public:
    // scope: the trace prefix of the form ("TProductDetailsForm::").
    QZCountField(QLineEdit *edit, QZUpDown *upDown, const QString &scope);

    // "0" shown and accepted, the up-down at 0.
    void Reset();
    // The up-down takes the number the edit shows, after a load.
    void Loaded();
    QString LastAccepted() const { return lastAccepted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Changed();

    QLineEdit *edit;
    QZUpDown *upDown;
    QString scope;
    QString lastAccepted = "0";
};
