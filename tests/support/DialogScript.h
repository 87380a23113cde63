#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Acts on a window each time it is shown, while its modal loop runs: the first action on the
// first showing, the next on the next. A showing with no action left runs the fallback, which
// must take the window away for good (the test then fails on the count of showings). It
// lives on the test's stack, not under the window.
class DialogScript : public QObject
{
public:
    DialogScript(QWidget *window, std::function<void()> fallback);
    // Every window of that object name, for windows that are made anew at each showing.
    DialogScript(const QString &windowName, std::function<void()> fallback);

    void Then(std::function<void()> action);
    int Shows() const { return shows; }
    // The window shown last; null before the first showing and once that window is gone.
    QWidget *Shown() const { return shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<std::function<void()>> actions;
    std::function<void()> fallback;
    QString windowName;     // empty: the window given
    QPointer<QWidget> shown;
    int shows = 0;
};
