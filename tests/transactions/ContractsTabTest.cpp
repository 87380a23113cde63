/*
 * Drives the Contracts tab of the main form end to end against a real database. Each test seeds
 * template rows, clicks the tab's buttons or menu actions, and then checks the list, the stored
 * rows and the files written. A scripted prompt answers the dialogs: tests queue picks and answers
 * before a click, and afterwards read back the texts and kinds of the requests that were shown.
 * Before each test, init empties the contracts table, makes a fresh temporary folder and prompt,
 * and logs in as user 1; cleanup drops the prompt and clears the login. Rows seeded after the
 * login appear only after the refresh action or a new login.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "platform/ado/Ado.h"
#include "tests/support/ListReading.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Seed.h"
#include "tests/transactions/TransactionsScene.h"
#include "transactions/QZMainFormContractsUnit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// The refusal text expected for anyone without add or delete rights.
// onlyActiveAdministratorsAddAndDelete expects it four times.
const QString rightsMessage = "You do not have the right to delete or add new \"Contracts\".\n\n"
                              "Your rank is \"User\".\n"
                              "Only users with rank \"Administrator\" have the right to delete or add new \"Contracts\".";
// The confirmation text expected before the selected templates are deleted, copied word for word
// as the application shows it.
const QString deleteQuestion = "You choose to delete one o more contracts.\nDeleted data cannot be recovered.\n\n"
                               "Do you want to continue?";
// The largest file size accepted when adding. A file of exactly this many bytes is stored, while
// one byte more is refused with the "3072" KiloBytes message (3072 × 1024 = 3145728).
// savingWritesTheBytes also stores a template of this size.
constexpr int limit = 3145728;

QStringList Rows()
{
    // The tests expect each row as "number|name", such as "1|annex.txt".
    return ListReading::Rows(MainForm->ListView8);
}

void SelectRows(const QStringList &names)
{
    // Clearing first keeps a selection from an earlier step out of the result. Then each top-level
    // row whose name, in column 1, is in names is selected. Unknown names select nothing.
    MainForm->ListView8->clearSelection();
    for (int index = 0; index < MainForm->ListView8->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = MainForm->ListView8->topLevelItem(index);
        if (names.contains(row->text(1)))
            row->setSelected(true);
    }
}

QByteArray Bytes(int size, char fill)
{
    return QByteArray(size, fill);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened. A file that was never written
    // therefore compares equal to QByteArray(), as in the cancel row of
    // anExistingFileIsReplacedOnlyAfterAYes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString OverwriteQuestion(const QString &target)
{
    // Builds the expected overwrite question around the full path of the existing file.
    return "This file \"" + target + "\" already exists.\nDo you want to replaced it?\n\n"
           + "Click \"Yes\" to replace it.\nClick \"No\" to not replace it.\n"
           + "Click \"Cancel\" to stop the saving action.";
}
}

// The Contracts tab: templates added from files, saved into folders and deleted, on the real
// server; the fixture's own connection plays a second client.
class ContractsTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWorld> world;
    // init rebuilds scene, prompt and folder before each test. world is made once in initTestCase
    // and kept for the whole test case.
    std::unique_ptr<TransactionsScene> scene;
    // Tests queue picks and answers on it before a click, and then read back the requests it
    // received.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Fresh for each test. It holds "files" for adding and "saved" as the save target.
    std::unique_ptr<QTemporaryDir> folder;

    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }

    int Template(const QString &name, const QByteArray &content) const
    {
        // Returns the new row's id, which the login test and existenceTests compare against.
        return Seed(world->database).Contract(name, content);
    }

    // The stored templates as "name=size" by name.
    QString Stored() const
    {
        // GROUP_CONCAT over an empty table yields NULL, which reads as an empty string, so
        // "nothing stored" compares equal to QString(). Otherwise the result looks like "a.txt=5
        // b.txt=3". LENGTH counts the bytes of each stored blob.
        return Scalar("SELECT GROUP_CONCAT(CONCAT(name, '=', LENGTH(contract)) ORDER BY name SEPARATOR ' ') "
                      "FROM contracts")
            .toString();
    }

    QByteArray StoredBytes(const QString &name) const
    {
        return Scalar("SELECT contract FROM contracts WHERE name='" + name + "'").toByteArray();
    }

    // A file of the temporary folder (below sub, when given) with that content.
    QString File(const QString &name, const QByteArray &content, const QString &sub = "files") const
    {
        // mkpath creates sub only when needed, so several files can share it. A failed or short
        // write stops the run through qFatal, so no test compares against a partial file.
        QDir(folder->path()).mkpath(sub);
        const QString path = folder->filePath(sub + "/" + name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QString Target() const
    {
        // Calling mkpath on an existing folder changes nothing, so each call returns the same
        // folder path.
        QDir(folder->path()).mkpath("saved");
        return folder->filePath("saved");
    }

private Q_SLOTS:
    void initTestCase() { world = std::make_unique<ProgramWorld>(); }

    void init()
    {
        scene = std::make_unique<TransactionsScene>(*world);
        // Emptying the table before the login below makes the list loaded at login start empty.
        // Tests that seed rows afterwards must refresh or log in again.
        Exec("DELETE FROM contracts");
        // A new temporary folder for each test, so files from an earlier row cannot raise
        // overwrite questions.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        prompt = std::make_unique<ScriptedPrompt>();
        // The seeded Administrator.
        world->LogInAs(1);
    }

    void cleanup()
    {
        // init makes a new prompt, so answers left queued by one test do not reach the next.
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase() { world.reset(); }

    void theLoginListsTheTemplatesByNameNumberedFromOne()
    {
        QCOMPARE(Rows(), QStringList());
        Template("sale.rtf", "s");
        const int lease = Template("Lease.doc", "l");
        Template("annex.txt", "a");
        // Logging in again reloads the list. The order annex, Lease, sale shows that names sort
        // without regard to case: a plain byte order would put "Lease.doc" first, since 'L' comes
        // before 'a'.
        world->LogInAs(1);
        QCOMPARE(Rows(), (QStringList{"1|annex.txt", "2|Lease.doc", "3|sale.rtf"}));
        // Row 1 is Lease.doc. Its item info must carry the id that Seed returned and the table
        // name.
        const QZItemInfo info = QZListView::Info(MainForm->ListView8->topLevelItem(1));
        QCOMPARE(info.valid, 1);
        QCOMPARE(info.id, lease);
        QCOMPARE(info.tableName, QString("contracts"));
        // "Refresh" numbers afresh.
        Exec("DELETE FROM contracts WHERE name='annex.txt'");
        MainForm->PMLV8Refresh->trigger();
        QCOMPARE(Rows(), (QStringList{"1|Lease.doc", "2|sale.rtf"}));
    }

    void onlyActiveAdministratorsAddAndDelete_data()
    {
        // In the demoted and deactivated rows the Administrator logs in first and the users row
        // changes only afterwards. The rights check must therefore read the current rank and
        // active flag, not those at login.
        QTest::addColumn<QString>("who");
        QTest::newRow("user") << "user";
        QTest::newRow("administrator demoted after his login") << "demoted";
        QTest::newRow("administrator deactivated after his login") << "deactivated";
    }

    void onlyActiveAdministratorsAddAndDelete()
    {
        QFETCH(QString, who);
        Template("lease.doc", "lease bytes");
        if (who == "user") {
            world->LogInAs(scene->ana);
        } else {
            world->LogInAs(1);
            // Changes user 1 through the fixture's connection, after the login.
            Exec(who == "demoted" ? "UPDATE users SET `rank`=1 WHERE id=1" : "UPDATE users SET active=0 WHERE id=1");
        }
        const QString file = File("new.doc", "new");
        // Tries both the button and the menu action. invokeMethod calls the slot by name: click
        // for the button, trigger for the action. A file is queued before each attempt, so a shown
        // chooser would have something to add.
        for (QObject *add : std::initializer_list<QObject *>{MainForm->BitBtn39, MainForm->PMLV8AddContract}) {
            prompt->Pick({file});
            QMetaObject::invokeMethod(add, add == MainForm->BitBtn39 ? "click" : "trigger");
        }
        SelectRows({"lease.doc"});
        MainForm->BitBtn37->click();
        MainForm->PMLV8DeleteContract->trigger();
        // Four texts, all of them the refusal: two adds and two deletes. No chooser text appears,
        // so the rights check runs before the file chooser, and the delete is refused before its
        // confirmation.
        QCOMPARE(prompt->Texts(), QStringList(4, rightsMessage));
        // "lease bytes" is 11 bytes, and new.doc was never stored.
        QCOMPARE(Stored(), QString("lease.doc=11"));
        // Saving is for everybody.
        prompt.reset();
        // A fresh prompt, so that Texts and requests hold only the save dialog.
        prompt = std::make_unique<ScriptedPrompt>();
        prompt->Pick({Target()});
        MainForm->BitBtn38->click();
        QCOMPARE(prompt->requests.size(), 1);
        QCOMPARE(prompt->requests.first().kind, Prompt::Kind::Folder);
        QCOMPARE(prompt->requests.first().text, QString("Select folder"));
        // The same refused user can still save.
        QCOMPARE(FileBytes(Target() + "/lease.doc"), QByteArray("lease bytes"));
    }

    void theFileChooser()
    {
        // Nothing is queued, so the chooser returns no file.
        MainForm->BitBtn39->click();
        QCOMPARE(prompt->requests.size(), 1);
        const Prompt::Request request = prompt->requests.first();
        QCOMPARE(request.kind, Prompt::Kind::OpenFiles);
        QCOMPARE(request.text, QString("Add New Contracts"));
        // Qt separates file-dialog filters with ";;". The first entry gathers all twelve offered
        // extensions, and each later entry offers one kind.
        QCOMPARE(request.filter.split(";;"),
                 (QStringList{"All Documents (*.docx *.docm *.doc *.dotx *.dotm *.dot *.mht *.mhtml *.html *.htm "
                              "*.rtf *.txt)",
                              "Word Document (*.docx)", "Work Macro-Enabled Document (*.docm)",
                              "Word 97-2003 Document (*.doc)", "Word Template (*.dotx)",
                              "Work Macro-Enabled Template (*.dotm)", "Word 97-2003 Template (*.dot)",
                              "Single File Web Page (*.mht *.mhtml)", "Web Page (*.html *.htm)",
                              "Rich Text Format (*.rtf)", "Plain Text (*.txt)"}));
        // Cancelled: nothing stored.
        QCOMPARE(Stored(), QString());
    }

    void filesAreCheckedBeforeTheyAreStored_data()
    {
        QTest::addColumn<int>("size");   // -1: no such file
        QTest::addColumn<QString>("message");
        // An empty message means the file is stored and no text follows the chooser.
        QTest::newRow("the limit") << limit << "";
        QTest::newRow("one byte over") << limit + 1
                                       << "The file \"deed.doc\" is bigger than \"3072\" KiloBytes.\n\n"
                                          "Please choose a file smaller than \"3072\" KiloBytes.";
        QTest::newRow("empty") << 0
                               << "The file \"deed.doc\" is empty \"0\" Bytes.\n\n"
                                  "Please choose a file bigger than \"0\" Bytes.";
        QTest::newRow("missing") << -1 << "File \"%1\" do not exists.";
    }

    void filesAreCheckedBeforeTheyAreStored()
    {
        QFETCH(int, size);
        QFETCH(QString, message);
        // qMax clamps the missing row's -1 to 0, so Bytes gets a valid size. That row only builds
        // the path and writes no file.
        const QByteArray content = Bytes(qMax(size, 0), 'x');
        const QString path = size < 0 ? folder->filePath("deed.doc") : File("deed.doc", content);
        prompt->Pick({path});
        MainForm->BitBtn39->click();
        // mid(1) skips the chooser request, leaving only the refusal, if there is one.
        QCOMPARE(prompt->Texts().mid(1), message.isEmpty() ? QStringList() : QStringList{message.replace("%1", path)});
        if (message.isEmpty()) {
            QCOMPARE(StoredBytes("deed.doc"), content);
            QCOMPARE(Rows(), QStringList{"1|deed.doc"});
        } else {
            QCOMPARE(Stored(), QString());
        }
    }

    // A file of a kind the open dialog does not offer (typed by name, or picked under "All
    // Files" of another chooser) is refused with its kind; the rest of the batch goes on.
    void otherKindsAreNotStored()
    {
        const QString entry = File("launcher.desktop", "[Desktop Entry]\nExec=touch /tmp/x\n");
        // Four files in one pick: two of offered kinds and two of other kinds. "run" has no
        // extension, which the message calls "none". "b.RTF" is accepted, so extension matching
        // ignores case.
        prompt->Pick({File("a.txt", "a"), entry, File("run", "#!/bin/sh\n"), File("b.RTF", "b")});
        MainForm->BitBtn39->click();
        const QString kinds = "Please use a document of one of these kinds: docx, docm, doc, dotx, dotm, dot, mht, "
                              "mhtml, html, htm, rtf, txt.";
        QCOMPARE(prompt->Texts().mid(1),
                 (QStringList{"Documents of kind \"desktop\" are not stored, opened or printed as contracts.\n\n" + kinds,
                              "Documents of kind \"none\" are not stored, opened or printed as contracts.\n\n" + kinds}));
        // Only the two documents are stored, one byte each.
        QCOMPARE(Stored(), QString("a.txt=1 b.RTF=1"));
    }

    void aStoredNameIsReplacedOnlyAfterAYes_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("second");
        // Cancel stops the batch at b.txt: a.txt, which comes before it, stays stored, and c.txt
        // is never reached. No skips b.txt and goes on to c.txt. Yes replaces the 3 bytes of "old"
        // with the 9 bytes of "new bytes".
        QTest::newRow("cancel") << Prompt::Answer::Cancel << "a.txt=5 b.txt=3" << QByteArray("old");
        QTest::newRow("no") << Prompt::Answer::No << "a.txt=5 b.txt=3 c.txt=7" << QByteArray("old");
        QTest::newRow("yes") << Prompt::Answer::Yes << "a.txt=5 b.txt=9 c.txt=7" << QByteArray("new bytes");
    }

    void aStoredNameIsReplacedOnlyAfterAYes()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QString, stored);
        QFETCH(QByteArray, second);
        Template("b.txt", "old");
        prompt->Pick({File("a.txt", "a one"), File("b.txt", "new bytes"), File("c.txt", "c bytes")});
        // The question is asked only for b.txt, since a.txt and c.txt are new names.
        prompt->Answer(answer);
        MainForm->BitBtn39->click();
        QCOMPARE(prompt->Texts().mid(1),
                 QStringList{"Contract \"b.txt\" already exists in database.\nDo you want to replaced it?"});
        // Request 0 is the file chooser and request 1 is the question.
        QCOMPARE(prompt->requests.at(1).kind, Prompt::Kind::YesNoCancel);
        QCOMPARE(prompt->requests.at(1).caption, QString("Confirmation!"));
        QCOMPARE(Stored(), stored);
        QCOMPARE(StoredBytes("b.txt"), second);
        QStringList rows;
        // Builds the expected list from stored, numbered from 1 in name order. For example,
        // "a.txt=5 b.txt=3" gives "1|a.txt" and "2|b.txt".
        for (const QString &entry : stored.split(' '))
            rows << QString::number(rows.size() + 1) + "|" + entry.section('=', 0, 0);
        QCOMPARE(Rows(), rows);
    }

    void aYesForATemplateGoneMeanwhileStoresIt()
    {
        // The second client deletes the row while the question is shown.
        Template("gone.txt", "old");
        // Runs a hook when the yes/no/cancel question is asked and before the scripted reply is
        // handed back. The row therefore vanishes between the question and its answer.
        class DeletingPrompt : public ScriptedPrompt
        {
        public:
            std::function<void()> onQuestion;
            Prompt::Reply Respond(const Prompt::Request &request) override
            {
                if (request.kind == Prompt::Kind::YesNoCancel)
                    onQuestion();
                return ScriptedPrompt::Respond(request);
            }
        };
        prompt.reset();
        auto deleting = std::make_unique<DeletingPrompt>();
        // The delete goes through the fixture's connection.
        deleting->onQuestion = [this] { Exec("DELETE FROM contracts"); };
        deleting->Pick({File("gone.txt", "fresh")});
        deleting->Answer(Prompt::Answer::Yes);
        MainForm->BitBtn39->click();
        // Yes must still store the file, even though the row it was to replace is gone.
        QCOMPARE(StoredBytes("gone.txt"), QByteArray("fresh"));
        QCOMPARE(Rows(), QStringList{"1|gone.txt"});
    }

    void savingWritesTheBytes()
    {
        // Each byte value from 0 to 255 appears once, and zeros pad the content to exactly limit
        // bytes. The save must therefore keep NUL and high bytes and handle the largest accepted
        // size.
        QByteArray binary;
        for (int value = 0; value < 256; ++value)
            binary.append(char(value));
        Template("deed.doc", binary + Bytes(limit - 256, '\0'));
        Template("note.txt", "note");
        Template("other.txt", "not selected");
        // These rows were seeded after the login, so the list needs a refresh to show them.
        MainForm->PMLV8Refresh->trigger();
        SelectRows({"deed.doc", "note.txt"});
        prompt->Pick({Target()});
        MainForm->PMLV8SaveContract->trigger();
        // Only the folder chooser is asked: the fresh target holds no files, so no overwrite
        // question comes up.
        QCOMPARE(prompt->Texts(), QStringList{"Select folder"});
        QCOMPARE(FileBytes(Target() + "/deed.doc"), binary + Bytes(limit - 256, '\0'));
        QCOMPARE(FileBytes(Target() + "/note.txt"), QByteArray("note"));
        // other.txt was not selected and is not written.
        QCOMPARE(QDir(Target()).entryList(QDir::Files), (QStringList{"deed.doc", "note.txt"}));
    }

    void anExistingFileIsReplacedOnlyAfterAYes_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        // Yes replaces a.txt. No keeps "a old" and still writes b.txt. Cancel keeps a.txt and
        // stops before b.txt, whose missing file reads as an empty array.
        QTest::newRow("yes") << Prompt::Answer::Yes << QByteArray("a new") << QByteArray("b new");
        QTest::newRow("no") << Prompt::Answer::No << QByteArray("a old") << QByteArray("b new");
        QTest::newRow("cancel") << Prompt::Answer::Cancel << QByteArray("a old") << QByteArray();
    }

    void anExistingFileIsReplacedOnlyAfterAYes()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        Template("a.txt", "a new");
        Template("b.txt", "b new");
        MainForm->PMLV8Refresh->trigger();
        // A file that already exists in "saved", the folder the save is pointed at.
        const QString target = File("a.txt", "a old", "saved");
        SelectRows({"a.txt", "b.txt"});
        prompt->Pick({Target()});
        prompt->Answer(answer);
        MainForm->BitBtn38->click();
        // Only a.txt raises a question, since b.txt is new to the folder.
        QCOMPARE(prompt->Texts(), (QStringList{"Select folder", OverwriteQuestion(target)}));
        QCOMPARE(prompt->requests.at(1).caption, QString("Confirmation!"));
        QCOMPARE(FileBytes(target), first);
        QCOMPARE(FileBytes(Target() + "/b.txt"), second);
    }

    void savingRefuses_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("message");
        // The selection is checked before the folder. A folder of blanks only counts as no folder,
        // and a folder that does not exist is named in the message.
        QTest::newRow("nothing selected") << false << "" << "Please select the contracts from list.";
        QTest::newRow("blank folder") << true << "  " << "Please choose a valid directory.";
        QTest::newRow("missing folder") << true << "missing"
                                        << "Directory \"%1\" do not exists.\nPlease try again.";
    }

    void savingRefuses()
    {
        QFETCH(bool, selected);
        QFETCH(QString, picked);
        QFETCH(QString, message);
        Template("a.txt", "a");
        MainForm->PMLV8Refresh->trigger();
        if (selected)
            SelectRows({"a.txt"});
        // "missing" becomes a path inside the temporary folder that does not exist. The other rows
        // use picked as it is.
        const QString path = picked == "missing" ? folder->filePath("missing") : picked;
        prompt->Pick({path});
        MainForm->BitBtn38->click();
        // The refusal is the last text; any earlier text comes from the folder chooser.
        QCOMPARE(prompt->Texts().last(), message.replace("%1", path));
        // Refusing must not create the missing folder.
        QVERIFY(!QFileInfo::exists(folder->filePath("missing")));
    }

    // A stored name that is no file name is told and skipped; the others are written.
    void aNameThatIsNoFileNameIsSkipped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("..") << "..";
        // Once the blank after its last slash is trimmed away, "sub/ " has no name part left.
        QTest::newRow("reduced to nothing") << "sub/ ";
    }

    void aNameThatIsNoFileNameIsSkipped()
    {
        QFETCH(QString, name);
        const QStringList others{"a.txt", "b.txt", "d.txt", "e.txt"};
        for (const QString &other : others)
            Template(other, other.toLatin1());
        Template(name, "bad");
        MainForm->PMLV8Refresh->trigger();
        // Selects the bad name along with the four good ones.
        MainForm->ListView8->selectAll();
        prompt->Pick({Target()});
        MainForm->BitBtn38->click();
        // The message quotes the trimmed name, for example "sub/" for "sub/ ".
        QCOMPARE(prompt->Texts(), (QStringList{"Select folder", "The contract name \"" + name.trimmed()
                                                                    + "\" cannot be used as a file name."}));
        for (const QString &other : others)
            QCOMPARE(FileBytes(Target() + "/" + other), other.toLatin1());
        // entryList sorts by name, so this equality also shows that the bad name wrote no file.
        QCOMPARE(QDir(Target()).entryList(QDir::Files), others);
    }

    void storedNamesStayInsideTheFolder()
    {
        // Names with folder parts. The checks below expect only the last part to be used, written
        // directly inside the target.
        Template("../outside.doc", "outside");
        Template("sub/name.doc", "inside");
        MainForm->PMLV8Refresh->trigger();
        MainForm->ListView8->selectAll();
        prompt->Pick({Target()});
        MainForm->BitBtn38->click();
        QCOMPARE(prompt->Texts(), QStringList{"Select folder"});
        QCOMPARE(FileBytes(Target() + "/outside.doc"), QByteArray("outside"));
        QCOMPARE(FileBytes(Target() + "/name.doc"), QByteArray("inside"));
        // Nothing is written to the parent of "saved", and no "sub" folder is made.
        QVERIFY(!QFileInfo::exists(folder->filePath("outside.doc")));
        QVERIFY(!QFileInfo::exists(Target() + "/sub"));
    }

    void deletingAsksAndKeepsTheTransactionsCopies_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QString>("stored");
        // Yes removes a.txt and c.txt, leaving "b.txt=1". No keeps all three.
        QTest::newRow("yes") << Prompt::Answer::Yes << "b.txt=1";
        QTest::newRow("no") << Prompt::Answer::No << "a.txt=1 b.txt=1 c.txt=1";
    }

    void deletingAsksAndKeepsTheTransactionsCopies()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QString, stored);
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            Template(name, "x");
        // A transaction copy also named a.txt, for the scene's pair, read back below from
        // trans_contracts.
        Seed(world->database).Contract("a.txt", "copy", scene->pairId);
        MainForm->PMLV8Refresh->trigger();
        SelectRows({"a.txt", "c.txt"});
        prompt->Answer(answer);
        MainForm->PMLV8DeleteContract->trigger();
        QCOMPARE(prompt->Texts(), QStringList{deleteQuestion});
        QCOMPARE(prompt->requests.first().kind, Prompt::Kind::YesNo);
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        QCOMPARE(Stored(), stored);
        // The list shows one row per stored template.
        QCOMPARE(Rows().size(), stored.split(' ').size());
        // The transaction copy survives either answer.
        QCOMPARE(Scalar("SELECT contract FROM trans_contracts WHERE name='a.txt'").toByteArray(), QByteArray("copy"));
        // Nothing selected.
        MainForm->ListView8->clearSelection();
        MainForm->BitBtn37->click();
        // With nothing selected, delete shows this message and asks no question.
        QCOMPARE(prompt->Texts().last(), QString("Please select a contract from list."));
    }

    void existenceTests_data()
    {
        QTest::addColumn<bool>("templates");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        // "LEASE.doc" finds "lease.doc", so the name lookup ignores case. copy.doc exists only
        // among transaction copies and lease.doc only among templates, so each table is searched
        // on its own.
        QTest::newRow("template") << true << "LEASE.doc" << true;
        QTest::newRow("no template") << true << "copy.doc" << false;
        QTest::newRow("copy") << false << "copy.doc" << true;
        QTest::newRow("no copy") << false << "lease.doc" << false;
    }

    void existenceTests()
    {
        QFETCH(bool, templates);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        const int lease = Template("lease.doc", "x");
        const int copy = Seed(world->database).Contract("copy.doc", "x", scene->pairId);
        const QZContractTable table = templates ? QZContractTable::Templates : QZContractTable::Transactions;
        QCOMPARE(mainFormContracts->ContractExistsInDB(name, table), exists);
        // The id overload must give the same answer, looked up through the application's
        // connection.
        const int id = exists ? (templates ? lease : copy) : 999999;
        QCOMPARE(mainFormContracts->ContractExistsInDB(id, table, db->connection), exists);
        // A failed test answers true.
        TADOConnection closed;
        QVERIFY(mainFormContracts->ContractExistsInDB(id + 1000, table, &closed));
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, with init and cleanup
// around each one. The moc include supplies the meta-object for the Q_OBJECT class defined in this
// file.
QTEST_MAIN(ContractsTabTest)
#include "ContractsTabTest.moc"
