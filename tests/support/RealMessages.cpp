#include "tests/support/RealMessages.h"

#include "platform/prompt/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace
{
// Takes over once the limit is passed: every further message is only counted.
class Counting : public Prompt::Responder
{
public:
    explicit Counting(QStringList &recorded) : texts(recorded) {}

    Prompt::Reply Respond(const Prompt::Request &request) override
    {
        texts << request.text;
        return {};
    }

private:
    QStringList &texts;
};
}

QStringList RealMessages(const std::function<void()> &action, int limit, bool yesToQuestions)
{
    QStringList texts;
    Counting counting(texts);
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&, yesToQuestions] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        if (texts.size() >= limit)
            Prompt::SetResponder(&counting);
        QWidget *below = box->parentWidget();
        box->done(yesToQuestions && box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
        // As the window system does, the window below the box becomes active again and its
        // focus widget gets the focus back.
        if (below)
            below->window()->activateWindow();
    });
    closer.start();
    action();
    // What the last box's closing sets off arrives through the event loop.
    QTest::qWait(300);
    closer.stop();
    Prompt::SetResponder(nullptr);
    return texts;
}
