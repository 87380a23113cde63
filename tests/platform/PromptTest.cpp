#include "platform/forms/WindowFit.h"
#include "platform/prompt/Prompt.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The prompt layer's file and folder choosers: where they open, and the question before a
// file is replaced; its message boxes as the screen shows them.
class PromptTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosersOpenAtHomeThenWhereLastAnswered();
    void aGivenFolderOrFileNameIsKept();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void aBoxLeavesRoomForItsTitle_data();
    void aBoxLeavesRoomForItsTitle();
    void everyNameTypedIsHandedOn_data();
    void everyNameTypedIsHandedOn();
};

void PromptTest::choosersOpenAtHomeThenWhereLastAnswered()
{
    QTemporaryDir home;
    const ScopedEnv homeVariable("HOME", home.path().toLocal8Bit());
    QVERIFY(QDir(home.path()).mkpath("pictures/new"));
    ScriptedPrompt prompt;
    prompt.Pick({home.filePath("pictures/a.jpg"), home.filePath("pictures/b.jpg")});
    prompt.Pick({});
    prompt.Pick({home.filePath("pictures/new")});
    Prompt::OpenFiles("Choose Images", "Pictures (*.jpg)");
    Prompt::OpenFiles("Choose Images", "Pictures (*.jpg)");   // cancelled: the folder stays
    Prompt::Folder("Export to");
    Prompt::Folder("Export to");
    Prompt::OpenFile("Choose a Contract", "Documents (*.doc)");
    const QStringList folders{home.path(), home.filePath("pictures"), home.path(), home.filePath("pictures/new"),
                              home.path()};
    QCOMPARE(prompt.requests.size(), folders.size());
    for (int i = 0; i < folders.size(); ++i)
        QCOMPARE(QDir::cleanPath(prompt.requests[i].folder), folders[i]);
    QCOMPARE(Prompt::StartFolder("Choose Images"), home.filePath("pictures"));
}

void PromptTest::aGivenFolderOrFileNameIsKept()
{
    QTemporaryDir home;
    const ScopedEnv homeVariable("HOME", home.path().toLocal8Bit());
    ScriptedPrompt prompt;
    Prompt::SaveFile("Save Report", "PDF File (*.pdf)", "/srv/reports/a.pdf");
    Prompt::SaveFile("Save Report", "PDF File (*.pdf)", "Agents.pdf");
    QCOMPARE(prompt.requests[0].folder, QString("/srv/reports/a.pdf"));
    QCOMPARE(prompt.requests[1].folder, home.filePath("Agents.pdf"));
}

void PromptTest::saveAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");        // the answer to the question
    QTest::addColumn<bool>("picksAnother");   // after a No: another file in the chooser
    QTest::addColumn<QString>("saved");       // "old", "other" or empty
    QTest::newRow("yes replaces") << true << false << "old";
    QTest::newRow("no goes back to the chooser, cancelled") << false << false << QString();
    QTest::newRow("no, then another file") << false << true << "other";
}

void PromptTest::saveAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    QFETCH(bool, picksAnother);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    const QString old = dir.filePath("old.pdf");
    QFile file(old);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedPrompt prompt;
    prompt.Pick({old});
    prompt.Answer(replace ? Prompt::Answer::Yes : Prompt::Answer::No);
    prompt.Pick(picksAnother ? QStringList{dir.filePath("other.pdf")} : QStringList());

    const QString path = Prompt::SaveFile("Save Report", "PDF File (*.pdf)");
    QCOMPARE(path, saved.isEmpty() ? QString() : dir.filePath(saved + ".pdf"));
    QCOMPARE(prompt.requests[1].kind, Prompt::Kind::YesNo);
    QCOMPARE(prompt.requests[1].text, QString("old.pdf already exists.\nDo you want to replace it?"));
    // After a No, back in the chooser at the declined file.
    QCOMPARE(prompt.requests.size(), replace ? 2 : 3);
    if (!replace)
        QCOMPARE(prompt.requests[2].folder, old);
}

void PromptTest::aBoxLeavesRoomForItsTitle_data()
{
    QTest::addColumn<Prompt::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("short message") << Prompt::Kind::Message << "Please select a product." << QString();
    QTest::newRow("question") << Prompt::Kind::YesNoCancel << "Do you want to replaced it?" << "Confirmation!";
    QTest::newRow("one word") << Prompt::Kind::Message << "Done." << "Redezirivu Domusterra Setup Information";
}

// However short its text, the box is as wide as the window system needs to show the title whole.
void PromptTest::aBoxLeavesRoomForItsTitle()
{
    QFETCH(Prompt::Kind, kind);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QApplication::setApplicationDisplayName("Redezirivu Domusterra");
    Prompt::Request request;
    request.kind = kind;
    request.text = text;
    request.caption = caption.isEmpty() ? Prompt::ApplicationTitle() : caption;
    const std::unique_ptr<QMessageBox> box = Prompt::NewBox(request);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), request.caption);
    QCOMPARE(box->text(), text);
    QFont bold = box->font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(request.caption);
    QVERIFY(WindowFit::TitleWidth(*box) > title);
    QVERIFY2(box->width() >= WindowFit::TitleWidth(*box),
             qPrintable(QString("%1 < %2").arg(box->width()).arg(WindowFit::TitleWidth(*box))));
    box->close();
}


void PromptTest::everyNameTypedIsHandedOn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("picked");
    QTest::newRow("five, three of them not shown by the filter")
        << R"("a.gif" "b.png" "c.png" "d.jpg" "e.png")" << QStringList{"a.gif", "d.jpg", "b.png", "c.png", "e.png"};
    QTest::newRow("one not shown, alone") << "b.png" << QStringList{"b.png"};
    QTest::newRow("a shown one and a missing one") << R"("a.gif" "none.gif")" << QStringList{"a.gif", "none.gif"};
    QTest::newRow("shown ones only") << R"("d.jpg" "a.gif")" << QStringList{"d.jpg", "a.gif"};
}

// Qt's own open dialog, as the screen shows it, with names typed into its name field: every
// name typed comes back, also those that its filter does not show, so that the program can say
// why it does not take them.
void PromptTest::everyNameTypedIsHandedOn()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, picked);
    QTemporaryDir folder;
    for (const char *name : {"a.gif", "b.png", "c.png", "d.jpg", "e.png"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Prompt::SetResponder(nullptr);
    // Typed once the dialog has read the folder (it shows the two files its filter lets
    // through); the dialog is closed within 10 s, whatever happens.
    int ticks = 0;
    bool typedIn = false;
    QTimer typist;
    typist.setInterval(10);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (++ticks > 1000) {
            dialog->reject();
            return;
        }
        const auto *model = dialog->findChild<QFileSystemModel *>();
        auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
        if (!model || !field || model->rowCount(model->index(folder.path())) < 2)
            return;
        if (!typedIn) {
            // Typed as a person types, into the field that has the focus: the dialog rewrites a
            // field without it to name the files selected in its view.
            dialog->activateWindow();
            field->setFocus();
            if (!field->hasFocus())
                return;
            field->setText(typed);
            typedIn = true;
            return;
        }
        QMetaObject::invokeMethod(dialog, "accept");
    });
    typist.start();
    const QStringList paths =
        Prompt::OpenFiles("Add Product Images", "All (*.gif *.jpg *.bmp);;GIF Image (*.gif)", folder.path());
    typist.stop();
    QVERIFY(typedIn);
    QStringList expected;
    for (const QString &name : picked)
        expected << folder.filePath(name);
    QCOMPARE(paths, expected);
}

QTEST_MAIN(PromptTest)
#include "PromptTest.moc"
