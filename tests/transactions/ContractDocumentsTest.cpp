/*
 * Drives contract documents through ExOpOnContract, the Contracts and Transaction list entries,
 * and QZThreadContracts workers started directly. Each edit or print writes a private temporary
 * document into the program's temporary folder, takes a worker slot and sends an open or print
 * request to the recording launcher. The test then rewrites that file through Change. It checks,
 * through its own connection, that each newer version lands in contracts or trans_contracts, that
 * rows changed by a second client are skipped or refused, and that the user is told once by the
 * scripted prompt. init empties both contract tables, recreates transactions 71 and 72, and logs
 * in user 1 as an active administrator. cleanup ends every worker and frees the slots.
 */
#include "foundation/MainUnit.h"
#include "foundation/QZListViewUnit.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTrigger.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/ContractScene.h"
#include "transactions/QZContractsStore.h"
#include "transactions/QZMainFormContractsUnit.h"
#include "transactions/QZMainFormTransactionsUnit.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// Both transactions are recreated by init; Copy files a copy under ownTransaction unless told
// otherwise.
constexpr int ownTransaction = 71;
constexpr int otherTransaction = 72;
const QString slotMessage = "You cannot open more than \"1000\" contracts per program instance.";
// Compared character for character with the prompt's text, so its line breaks and spacing must
// stay exactly as the program writes them.
const QString chooseProgram = "Please choose how to open the file.\n\n"
                              "Click \"Yes\" to open with \"Text Editor\".\n"
                              "Click \"No\"  to open with \"Word Processor\"\n."
                              "Click \"Cancel\" to abort the action.";
const QString officeQuestion = "You do not have \"LibreOffice Writer\" installed on your computer.\n\n"
                               "Do you want to continue printing without replacing the contract fields?";
const QString rightsMessage = "You do not have the right to delete or add new \"Contracts\".\n\n"
                              "Your rank is \"User\".\n"
                              "Only users with rank \"Administrator\" have the right to delete or add new \"Contracts\".";

// An unreadable or missing file reads as an empty array, so a comparison fails instead of the test
// stopping.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The thread held at that index of the program's contract slots, for checking whether a worker has
// finished and whether its slot is kept.
QThread *Slot(int index)
{
    return mainConfig->contractThreads.at(index);
}

// Both messages embed the document's full path, as LastDocument returns it.
QString LostMessage(const QString &path)
{
    return "Access denied for file \"" + path + "\"\n\nUnable to save possible modifications.";
}

QString SaveFailure(const QString &path)
{
    return "Unable to save file \"" + path + "\".";
}
}

// Contract documents opened, saved back and printed through their temporary files and workers,
// on the real server; the fixture's own connection plays a second client, a recording launcher
// the desktop, and the test the user who edits the file.
class ContractDocumentsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;
    // Holds TEMP pointed at the test's own temporary directory until cleanupTestCase resets it
    // after the world.
    std::unique_ptr<ScopedEnv> tempVariable;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ContractScene> scene;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<RecordingLauncher> launcher;
    // Each change the test makes to a document is dated later than the one before.
    qint64 changes = 0;

    void Exec(const QString &sql) const { world->database.Exec(sql); }
    QVariant Scalar(const QString &sql) const { return world->database.Scalar(sql); }

    // A template has no transaction; Copy stores the same kind of row under a transaction, so it
    // lands in trans_contracts.
    int Template(const QString &name, const QByteArray &content) const
    {
        return Seed(world->database).Contract(name, content);
    }

    int Copy(const QString &name, const QByteArray &content, int transactionId = ownTransaction) const
    {
        return Seed(world->database).Contract(name, content, transactionId);
    }

    // The stored contract column of row id in the given table; an empty array when the row is
    // gone.
    QByteArray Stored(const QString &table, int id) const
    {
        return Scalar(QString("SELECT contract FROM %1 WHERE id=%2").arg(table).arg(id)).toByteArray();
    }

    static QString Folder() { return mainConfig->GetTempFolder(); }

    // The temporary documents, the oldest first: by the day and time in their names.
    static QStringList Documents()
    {
        // System and hidden entries are listed too, so every "~tmp~" file the program wrote in the
        // folder is counted whatever its attributes.
        QStringList documents = QDir(Folder()).entryList({"~tmp~*"}, QDir::Files | QDir::System | QDir::Hidden);
        const auto moment = [](const QString &name) {
            // Names split on '~' as empty, "tmp", day, fraction, name. For example,
            // "~tmp~100~0.25~a.txt" gives 100.25 and sorts before "~tmp~100~0.5~b.txt" at 100.5.
            // The fraction is read in the current locale.
            return name.section('~', 2, 2).toDouble() + QLocale().toDouble(name.section('~', 3, 3));
        };
        std::sort(documents.begin(), documents.end(),
                  [&](const QString &a, const QString &b) { return moment(a) < moment(b); });
        return documents;
    }

    // The temporary document that the last operation wrote.
    static QString LastDocument()
    {
        const QStringList documents = Documents();
        // Empty when no document exists, so callers comparing against it fail on their own check.
        return documents.isEmpty() ? QString() : Folder() + documents.last();
    }

    // What the user saves in his program: the content, dated later than any change before.
    void Change(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        // Truncating first makes an empty content leave an empty file, which
        // editedVersionsAreStored relies on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
        file.close();
        // The file is reopened to set its time: each call adds ten more seconds to the current
        // time, so two changes within one second still differ in date.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(++changes * 10),
                                 QFileDevice::FileModificationTime));
    }

    // The value the scene's product holds in that details column.
    QString Value(char role, const QString &column) const
    {
        // Tag positions are counted from one, so the first pdTags entry is index 1 for the scene's
        // Value lookup.
        for (qsizetype i = 0; i < scene->tags.pdTags.size(); ++i)
            if (scene->tags.pdTags[i].column == column)
                return scene->Value(role, 'p', int(i + 1), column);
        return QString();
    }

    // A print of a transaction's copy passes the scene's main and second product ids, which the
    // fill reads. An edit passes zeros, since nothing is filled.
    void Print(int id, const QString &table = "trans_contracts") const
    {
        mainFormContracts->ExOpOnContract(id, "print", table, false, scene->mainId, scene->secondId);
    }

    void Edit(int id, const QString &table = "contracts") const
    {
        mainFormContracts->ExOpOnContract(id, "edit", table, false, 0, 0);
    }

    int Count(const QString &text) const { return int(prompt->Texts().count(text)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(temp.isValid());
        // Set before the world is created, and released only after the world in cleanupTestCase.
        tempVariable = std::make_unique<ScopedEnv>("TEMP", temp.path().toLocal8Bit());
        world = std::make_unique<ProgramWorld>();
        // The program a worker starts when the user answers Yes in withoutAProgramTheUserChooses.
        world->environment.SetSetting("office/text_editor", "/opt/editor/edit");
        // No office program: the word-processor documents are not filled.
        world->environment.SetSetting("office/soffice", temp.filePath("none"));
    }

    void init()
    {
        scene = std::make_unique<ContractScene>(world->database);
        Exec("DELETE FROM contracts");
        Exec("DELETE FROM trans_contracts");
        // The transactions that the copies belong to.
        Exec("DELETE FROM transactions");
        // The copies Copy creates need an existing transaction; both rows belong to user 1.
        for (const int id : {ownTransaction, otherTransaction})
            Exec(QString("INSERT INTO transactions (id, main_id, main_cat_id, second_id, second_cat_id, agent_id, "
                         "main_prod_name, second_prod_name, agent_username, transaction_type) VALUES (%1, 0, 0, 0, 0, "
                         "1, 'm', 's', 'Administrator', 0)")
                     .arg(id));
        // Rank 0 is the one the rank tests restore for saving templates; it is reset here because
        // those tests set rank 1 midway.
        Exec("UPDATE users SET `rank`=0, active=1 WHERE id=1");
        // Removing the folder leaves Documents listing only this test's files, the oldest first.
        QDir(Folder()).removeRecursively();
        prompt = std::make_unique<ScriptedPrompt>();
        launcher = std::make_unique<RecordingLauncher>();
        world->LogInAs(1);
    }

    void cleanup()
    {
        // Workers are ended before the slots are reset, so each test starts with GetContractIndex
        // at 0, as several tests assert.
        mainFormContracts->EndWorkers();
        mainConfig->InitContractThreads();
        launcher.reset();
        prompt.reset();
        mainConfig->ClearLoginState();
    }

    void cleanupTestCase()
    {
        scene.reset();
        world.reset();
        tempVariable.reset();
    }

    void twoOpensGiveTwoPrivateFiles()
    {
        const int id = Template("lease.txt", "terms");
        Edit(id);
        Edit(id);
        const QStringList documents = Documents();
        QCOMPARE(documents.size(), 2);
        // A name is "~tmp~", a day count, a fraction of a day that is 0 or starts with "0.", then
        // the stored name.
        const QRegularExpression name("^~tmp~(\\d+)~(0\\.\\d+|0)~lease\\.txt$");
        const QRegularExpressionMatch first = name.match(documents.at(0));
        const QRegularExpressionMatch second = name.match(documents.at(1));
        QVERIFY2(first.hasMatch() && second.hasMatch(), qPrintable(documents.join(" ")));
        // The day count is the number of days from the date in the comparison to today.
        QCOMPARE(first.captured(1).toLongLong(), QDate(1899, 12, 30).daysTo(QDate::currentDate()));
        // Two opens in a row must still differ in the fraction, or they would share a file.
        QVERIFY(first.captured(2) != second.captured(2));
        for (const QString &document : documents) {
            QCOMPARE(Read(Folder() + document), QByteArray("terms"));
            // Qt's 0x0777 mask keeps the user, group and other bits and drops the owner bits; of
            // those, only user read and write may remain.
            QCOMPARE(QFile::permissions(Folder() + document) & 0x0777, QFile::ReadUser | QFile::WriteUser);
        }
        // 0x0077 keeps the group and other bits: the folder grants them nothing.
        QCOMPARE(QFile::permissions(Folder()) & 0x0077, QFileDevice::Permissions());
        // Each open took a slot for its worker.
        QCOMPARE(mainConfig->GetContractIndex(), 2);
        QTRY_COMPARE(launcher->Requests().size(), 2);
    }

    void aStoredNameStaysInsideTheFolder()
    {
        // A stored name climbing out of the folder must keep only its last part ("x.txt") and be
        // written inside the folder.
        Edit(Template("../../x.txt", "x"));
        QVERIFY2(LastDocument().endsWith("~x.txt"), qPrintable(LastDocument()));
        QCOMPARE(QFileInfo(LastDocument()).absolutePath() + "/", Folder());
        QVERIFY(!QFileInfo::exists(Folder() + "../../x.txt"));
    }

    // Printing a transaction's copy: what is filled, and what reaches the print command.
    void printingFillsTextDocumentsOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("filled");
        QTest::newRow("a text in capitals") << "deal.TXT" << true;
        QTest::newRow("rich text") << "deal.rtf" << true;
        QTest::newRow("docx") << "deal.docx" << false;
        QTest::newRow("a web page") << "deal.htm" << true;
    }

    void printingFillsTextDocumentsOnly()
    {
        QFETCH(QString, name);
        QFETCH(bool, filled);
        // Tags for the main and second product's city; filled kinds get both values with the slash
        // between, a docx keeps the bytes as stored.
        const QByteArray content = "<m_pd_city>/<s_pd_city>";
        Print(Copy(name, content));
        const QString path = LastDocument();
        QTRY_COMPARE(launcher->Requests(), QStringList{"print " + path});
        QCOMPARE(Read(path), filled ? (Value('m', "city") + "/" + Value('s', "city")).toUtf8() : content);
        QCOMPARE(prompt->Texts(), QStringList());
    }

    void aWordDocumentWithoutTheOfficeAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No stops") << int(Prompt::Answer::No);
        QTest::newRow("Yes prints it unfilled") << int(Prompt::Answer::Yes);
    }

    void aWordDocumentWithoutTheOfficeAsksFirst()
    {
        QFETCH(int, answer);
        // PATH points at a nonexistent location and the soffice setting is emptied, so no office
        // program can be found; PATH comes back when path leaves scope.
        const ScopedEnv path("PATH", temp.filePath("nothing").toLocal8Bit());
        world->environment.SetSetting("office/soffice", QString());
        prompt->Answer(Prompt::Answer(answer));
        Print(Copy("deal.doc", "<m_pd_city>"));
        // Restored before the checks, so a failing comparison that returns early leaves the
        // setting as init expects it.
        world->environment.SetSetting("office/soffice", temp.filePath("none"));
        QCOMPARE(prompt->Texts(), QStringList{officeQuestion});
        QCOMPARE(prompt->requests.first().caption, QString("Confirmation!"));
        const bool yes = Prompt::Answer(answer) == Prompt::Answer::Yes;
        // Only Yes takes a worker slot; No leaves the index at 0.
        QCOMPARE(mainConfig->GetContractIndex(), yes ? 1 : 0);
        if (yes)
            QTRY_COMPARE(launcher->Requests(), QStringList{"print " + LastDocument()});
        // Under either answer the document on disk holds the tag unfilled.
        QCOMPARE(Read(LastDocument()), QByteArray("<m_pd_city>"));
        // The wait gives a late print request time to arrive before the count is checked.
        QTest::qWait(300);
        QCOMPARE(launcher->Requests().size(), yes ? 1 : 0);
    }

    void aFailingFillStopsWithItsMessage()
    {
        // With product_details renamed away the fill cannot read its values; the table is renamed
        // back right after the call, before any check can return early.
        Exec("RENAME TABLE product_details TO product_details_away");
        Print(Copy("deal.txt", "<m_pd_city>"));
        Exec("RENAME TABLE product_details_away TO product_details");
        QCOMPARE(prompt->Texts(), QStringList{"Unable to replace fields for printing operation."});
        // A failed fill takes no slot and sends no print request.
        QCOMPARE(mainConfig->GetContractIndex(), 0);
        QTest::qWait(300);
        QCOMPARE(launcher->Requests(), QStringList());
    }

    // Nothing shown on the "Transaction" page: no product to fill from.
    void printingWithoutProductsWarns()
    {
        // Main and second ids of 0: there is no product to fill from, so a warning names the
        // document.
        mainFormContracts->ExOpOnContract(Copy("deal.txt", "<m_pd_city>"), "print", "trans_contracts", false, 0, 0);
        QCOMPARE(prompt->Texts(), QStringList{"Unable to execute action on file \"" + LastDocument() + "\"."});
        QCOMPARE(prompt->requests.first().caption, QString("Warning!"));
        QCOMPARE(prompt->requests.first().icon, Prompt::Icon::Warning);
        QCOMPARE(mainConfig->GetContractIndex(), 0);
    }

    void aRowDeletedMeanwhileIsSkippedSilently()
    {
        const int id = Copy("deal.txt", "x");
        Exec("DELETE FROM trans_contracts");
        Print(id);
        // Adding 1000 gives an id that no template row has, so the edit finds no row.
        Edit(Template("gone.txt", "y") + 1000);
        QCOMPARE(prompt->Texts(), QStringList());
        QCOMPARE(Documents(), QStringList());
        QCOMPARE(mainConfig->GetContractIndex(), 0);
    }

    void aPrintWorkerEndsAtOnceAndKeepsItsSlot()
    {
        Print(Copy("deal.txt", "x"));
        // The first print uses slot 0. After its worker finishes, the slot still holds that thread
        // and the index stays at 1.
        QThread *const worker = Slot(0);
        QVERIFY(worker);
        QTRY_VERIFY(worker->isFinished());
        QCOMPARE(Slot(0), worker);
        QCOMPARE(mainConfig->GetContractIndex(), 1);
        QVERIFY(QFileInfo::exists(LastDocument()));
    }

    void editedVersionsAreStored_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("a template") << "contracts";
        QTest::newRow("a transaction's copy") << "trans_contracts";
    }

    void editedVersionsAreStored()
    {
        QFETCH(QString, table);
        const int id = table == "contracts" ? Template("deal.txt", "v0") : Copy("deal.txt", "v0");
        Edit(id, table);
        const QString path = LastDocument();
        QTRY_COMPARE(launcher->Requests(), QStringList{"open " + path});
        // With no change made yet, nothing is stored during this wait.
        QTest::qWait(250);
        QCOMPARE(Stored(table, id), QByteArray("v0"));
        Change(path, "v1");
        QTRY_COMPARE(Stored(table, id), QByteArray("v1"));
        Change(path, "v2");
        QTRY_COMPARE(Stored(table, id), QByteArray("v2"));
        // Saved as an empty file: one blank.
        Change(path, QByteArray());
        QTRY_COMPARE(Stored(table, id), QByteArray(" "));
        QCOMPARE(prompt->Texts(), QStringList());
    }

    void aDeletedDocumentWarnsOnceAndEnds()
    {
        Edit(Template("deal.txt", "v0"));
        const QString path = LastDocument();
        QTRY_VERIFY(!launcher->Requests().isEmpty());
        // Removing the watched file makes the worker end; the later wait shows the warning is not
        // repeated.
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(Slot(0)->isFinished());
        QTest::qWait(300);
        QCOMPARE(prompt->Texts(), QStringList{LostMessage(path)});
        QCOMPARE(prompt->requests.first().caption, QString("Warning!"));
        QCOMPARE(prompt->requests.first().icon, Prompt::Icon::Warning);
    }

    void aCopyDeletedMeanwhileReturnsToItsTransaction()
    {
        const int id = Copy("deal.txt", "v0");
        // A copy of the same name under the other transaction shows that the re-added row goes to
        // ownTransaction only and leaves the other copy untouched.
        const int others = Copy("deal.txt", "theirs", otherTransaction);
        Edit(id, "trans_contracts");
        const QString path = LastDocument();
        QTRY_VERIFY(!launcher->Requests().isEmpty());
        // The second client deletes the row while the document is open.
        Exec(QString("DELETE FROM trans_contracts WHERE id=%1").arg(id));
        Change(path, "v1");
        const QString mine = QString("SELECT GROUP_CONCAT(contract) FROM trans_contracts WHERE transaction_id=%1")
                                 .arg(ownTransaction);
        QTRY_COMPARE(Scalar(mine).toByteArray(), QByteArray("v1"));
        Change(path, "v2");
        QTRY_COMPARE(Scalar(mine).toByteArray(), QByteArray("v2"));
        QCOMPARE(Stored("trans_contracts", others), QByteArray("theirs"));
        // Two rows: the re-added copy, updated in place by the second change, and the other
        // transaction's copy.
        QCOMPARE(Scalar("SELECT COUNT(*) FROM trans_contracts").toInt(), 2);
        QCOMPARE(prompt->Texts(), QStringList());
    }

    // Another user aborted the transaction while its copy was open: the copy is not added anew
    // under a transaction that is gone; the user is told so once.
    void aCopyWhoseTransactionWentMeanwhileIsNotStoredAnew()
    {
        const int id = Copy("deal.txt", "v0");
        Edit(id, "trans_contracts");
        const QString path = LastDocument();
        QTRY_VERIFY(!launcher->Requests().isEmpty());
        // Both the copy and its transaction are deleted while the document is open.
        Exec(QString("DELETE FROM trans_contracts WHERE id=%1").arg(id));
        Exec(QString("DELETE FROM transactions WHERE id=%1").arg(ownTransaction));
        Change(path, "v1");
        const QString gone = "This transaction no longer exists: it may have been aborted or deleted by another user.";
        QTRY_COMPARE(prompt->Texts(), QStringList{gone});
        Change(path, "v2");
        // The second change, after the wait, neither prompts again nor stores a row.
        QTest::qWait(500);
        QCOMPARE(prompt->Texts(), QStringList{gone});
        QCOMPARE(prompt->requests.first().caption, QString("Warning!"));
        QCOMPARE(Scalar("SELECT COUNT(*) FROM trans_contracts").toInt(), 0);
    }

    // Another user deleted the template while it was open and stored another one under its name:
    // the document is not stored over it, nor beside it; the user is told so once.
    void aTemplateWhoseNameWasTakenMeanwhileIsNotStoredAnew()
    {
        const int id = Template("deal.txt", "v0");
        Edit(id);
        const QString path = LastDocument();
        QTRY_VERIFY(!launcher->Requests().isEmpty());
        Exec(QString("DELETE FROM contracts WHERE id=%1").arg(id));
        // The second client stores a new template under the same name after deleting the open one.
        const int theirs = Template("deal.txt", "theirs");
        Change(path, "v1");
        const QString taken = "Contract \"deal.txt\" could not be stored again after another user deleted it: a "
                              "contract of that name has been added since, or your rank is no longer "
                              "\"Administrator\".";
        QTRY_COMPARE(prompt->Texts(), QStringList{taken});
        Change(path, "v2");
        QTest::qWait(500);
        QCOMPARE(prompt->Texts(), QStringList{taken});
        QCOMPARE(Stored("contracts", theirs), QByteArray("theirs"));
        QCOMPARE(Scalar("SELECT COUNT(*) FROM contracts").toInt(), 1);
    }

    void aRefusedSaveWarnsOnceAndIsTriedAgain()
    {
        const int id = Copy("deal.txt", "v0");
        Edit(id, "trans_contracts");
        const QString path = LastDocument();
        QTRY_VERIFY(!launcher->Requests().isEmpty());
        {
            // While refuse is in scope, every update of trans_contracts fails with SQLSTATE 45000.
            const ScopedTrigger refuse(world->database, "refuse_contract",
                                       "BEFORE UPDATE ON `trans_contracts` FOR EACH ROW "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
            Change(path, "v1");
            QTRY_COMPARE(prompt->Texts(), QStringList{SaveFailure(path)});
            // The save is retried but the warning is shown only once.
            QTest::qWait(500);
            QCOMPARE(prompt->Texts(), QStringList{SaveFailure(path)});
            QCOMPARE(prompt->requests.first().caption, QString("Warning!"));
            QCOMPARE(Stored("trans_contracts", id), QByteArray("v0"));
        }
        // Once the trigger is dropped at the end of its scope, the pending version is stored with
        // no further change to the file.
        QTRY_COMPARE(Stored("trans_contracts", id), QByteArray("v1"));
        QCOMPARE(Scalar("SELECT COUNT(*) FROM trans_contracts").toInt(), 1);
    }

    void aTemplateIsSavedOnlyByAnAdministrator()
    {
        const int id = Template("deal.txt", "v0");
        Edit(id);
        const QString path = LastDocument();
        QTRY_VERIFY(!launcher->Requests().isEmpty());
        // Rank 1 is not an administrator, so the template save is refused with SaveFailure.
        Exec("UPDATE users SET `rank`=1 WHERE id=1");
        Change(path, "v1");
        QTRY_COMPARE(prompt->Texts(), QStringList{SaveFailure(path)});
        QCOMPARE(Stored("contracts", id), QByteArray("v0"));
        // Back at rank 0, the pending v1 is stored without another change, so a refused template
        // save is retried too.
        Exec("UPDATE users SET `rank`=0 WHERE id=1");
        QTRY_COMPARE(Stored("contracts", id), QByteArray("v1"));
    }

    void fiveWorkersSaveWhileTheGuiThreadReads()
    {
        QList<int> ids;
        for (int i = 0; i < 5; ++i)
            ids << Template(QString("deal%1.txt").arg(i), "v0");
        for (const int id : std::as_const(ids))
            Edit(id);
        const QStringList documents = Documents();
        QCOMPARE(documents.size(), 5);
        QTRY_COMPARE(launcher->Requests().size(), 5);
        for (const QString &document : documents)
            Change(Folder() + document, ("new " + document).toUtf8());
        const auto allStored = [&] {
            for (const QString &document : documents) {
                // Section 4 onward is the stored name; for example "~tmp~100~0.5~deal3.txt" gives
                // "deal3.txt".
                const QString name = document.section('~', 4);
                if (Scalar("SELECT contract FROM contracts WHERE name='" + name + "'").toByteArray()
                    != ("new " + document).toUtf8())
                    return false;
            }
            return true;
        };
        // Until all five are stored or 20 seconds pass, the GUI thread keeps reading the templates
        // and processing events while the workers save.
        QDeadlineTimer deadline(20000);
        int reads = 0;
        while (!allStored() && !deadline.hasExpired()) {
            reads += int(QZContractsStore::Templates().size());
            QCoreApplication::processEvents();
        }
        QVERIFY(allStored());
        // A positive sum shows the template reads returned rows while the workers were saving.
        QVERIFY(reads > 0);
        QCOMPARE(prompt->Texts(), QStringList());
    }

    // Only the kinds the Contracts tab's open dialog offers reach the desktop: a desktop entry or
    // a script stored as a contract would be run by its handler.
    void otherKindsAreNeitherOpenedNorPrinted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a desktop entry opened") << "launcher.desktop" << "edit" << "desktop";
        QTest::newRow("a desktop entry printed") << "launcher.desktop" << "print" << "desktop";
        QTest::newRow("a script opened") << "run.SH" << "edit" << "sh";
        QTest::newRow("a portable document printed") << "deal.pdf" << "print" << "pdf";
        QTest::newRow("no extension") << "deal" << "edit" << "none";
    }

    void otherKindsAreNeitherOpenedNorPrinted()
    {
        QFETCH(QString, name);
        QFETCH(QString, verb);
        QFETCH(QString, kind);
        // Each kind carries the same desktop-entry content; edits use a template, prints use a
        // transaction's copy.
        const int id = verb == "edit" ? Template(name, "[Desktop Entry]\nExec=touch /tmp/x\n")
                                      : Copy(name, "[Desktop Entry]\nExec=touch /tmp/x\n");
        if (verb == "edit")
            Edit(id);
        else
            Print(id);
        // The kind is the extension in lower case, or "none" when there is none. For example,
        // "run.SH" is refused as "sh".
        const QString refusal = "Documents of kind \"" + kind
                                + "\" are not stored, opened or printed as contracts.\n\n"
                                  "Please use a document of one of these kinds: docx, docm, doc, dotx, dotm, dot, "
                                  "mht, mhtml, html, htm, rtf, txt.";
        QTRY_COMPARE(prompt->Texts(), QStringList{refusal});
        QCOMPARE(prompt->requests.first().caption, QString("Error"));
        QCOMPARE(launcher->Requests(), QStringList());
    }

    // The launcher's codes, as a worker shows them.
    void theCodesAreShown_data()
    {
        QTest::addColumn<QString>("file");   // below the temporary folder; empty for none
        QTest::addColumn<QString>("name");   // the worker's file name
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << "" << "missing.txt" << "The specified file was not found.";
        QTest::newRow("no folder") << "" << "gone/a.txt" << "The specified path was not found.";
        QTest::newRow("not readable") << "folder.txt/" << "folder.txt" << "Access to the specified file is denied.";
    }

    void theCodesAreShown()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // "folder.txt/" creates a folder named folder.txt where the worker expects a file.
        if (!file.isEmpty())
            QVERIFY(QDir().mkpath(Folder() + file));
        // A worker with only its folder and file name set, run outside any slot and awaited for up
        // to 10 seconds.
        QZThreadContracts worker;
        worker.folder = Folder();
        worker.fileName = name;
        worker.start();
        QVERIFY(worker.wait(10000));
        QTRY_COMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(prompt->requests.first().caption, QString("Error"));
        QCOMPARE(prompt->requests.first().icon, Prompt::Icon::Error);
        QCOMPARE(launcher->Requests(), QStringList());
    }

    // No program for the document: the user picks one, or none.
    void withoutAProgramTheUserChooses_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("program");   // empty: none started
        QTest::newRow("Yes: the text editor") << int(Prompt::Answer::Yes) << "/opt/editor/edit";
        QTest::newRow("No: the word processor") << int(Prompt::Answer::No) << "office";
        QTest::newRow("Cancel") << int(Prompt::Answer::Cancel) << "";
    }

    void withoutAProgramTheUserChooses()
    {
        QFETCH(int, answer);
        QFETCH(QString, program);
        // An owner-executable shell script set as the soffice program, whose path the "No" answer
        // expects to be started.
        const QString office = temp.filePath("soffice");
        QFile script(office);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        world->environment.SetSetting("office/soffice", office);
        if (program == "office")
            program = office;
        // The one of init() gives its place back first.
        launcher.reset();
        // This launcher reports failure for each open request, so the worker asks the user which
        // program to use.
        launcher = std::make_unique<RecordingLauncher>(RecordingLauncher::Answer::Fails);
        // The first answer dismisses the "no application" message; the second chooses the program.
        prompt->Answer(Prompt::Answer::Ok);
        prompt->Answer(Prompt::Answer(answer));
        // A folder and a stored name that look like options, given relative to the working folder.
        QVERIFY(QDir(Folder()).mkpath("-docs"));
        // The scope guard restores the working folder on every exit, since the folder and file are
        // given relative to it.
        const auto back = qScopeGuard([working = QDir::currentPath()] { QDir::setCurrent(working); });
        QVERIFY(QDir::setCurrent(Folder()));
        QFile document("-docs/-n.txt");
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write("new");
        document.close();
        const int id = Template("-n.txt", "old");
        QZThreadContracts worker;
        worker.contractId = id;
        worker.contractName = "-n.txt";
        worker.userId = 1;
        worker.folder = "-docs/";
        worker.fileName = "-n.txt";
        // The worker is interrupted and awaited on every exit, including a comparison that returns
        // early.
        const auto stop = qScopeGuard([&worker] {
            worker.requestInterruption();
            worker.wait();
        });
        worker.start();
        const QString absolute = QFileInfo("-docs/-n.txt").absoluteFilePath();
        const QStringList asked{"There is no application associated with the given file name extension.",
                                chooseProgram};
        QTRY_COMPARE(prompt->Texts(), asked);
        QCOMPARE(prompt->requests.at(1).caption, QString("Confirmation!"));
        QCOMPARE(prompt->requests.at(1).kind, Prompt::Kind::YesNoCancel);
        // The failed desktop open gets the relative path; a chosen program is then started with
        // the absolute path as its only argument.
        QStringList started{"open " + QString("-docs/-n.txt")};
        if (!program.isEmpty()) {
            started << "start " + program + " " + absolute;
            QTRY_COMPARE(launcher->Requests(), started);
            QCOMPARE(launcher->LastArguments(), QStringList{absolute});
            // Opened elsewhere, the document is stored once at the first poll.
            QTRY_COMPARE(Stored("contracts", id), QByteArray("new"));
            // After the first store the worker is interrupted, so the wait below ends it.
            worker.requestInterruption();
        }
        QVERIFY(worker.wait(10000));
        QCOMPARE(launcher->Requests(), started);
        if (program.isEmpty())
            QCOMPARE(Stored("contracts", id), QByteArray("old"));
        world->environment.SetSetting("office/soffice", temp.filePath("none"));
    }

    void theEndStoresTheLastChangeAndEndsEveryWorker()
    {
        const int first = Template("a.txt", "v0");
        const int second = Template("b.txt", "v0");
        Edit(first);
        Edit(second);
        QTRY_COMPARE(launcher->Requests().size(), 2);
        // Both documents exist before they are changed.
        QTest::qWait(250);
        const QStringList documents = Documents();
        Change(Folder() + documents.at(0), "a1");
        Change(Folder() + documents.at(1), "b1");
        // EndWorkers returns only after both workers finish and the last change of each is stored;
        // the checks below do not wait.
        mainFormContracts->EndWorkers();
        QVERIFY(Slot(0)->isFinished());
        QVERIFY(Slot(1)->isFinished());
        QCOMPARE(Stored("contracts", first), QByteArray("a1"));
        QCOMPARE(Stored("contracts", second), QByteArray("b1"));
    }

    void noFreeSlotOpensNothing()
    {
        QThread taken;
        // Every slot points at the one foreign thread, so no slot is free for the edit.
        mainConfig->contractThreads.fill(&taken);
        Edit(Template("a.txt", "v0"));
        QCOMPARE(prompt->Texts(), QStringList{slotMessage});
        QCOMPARE(Documents(), QStringList());
        // Slots are reset here while taken still exists, since cleanup runs after it leaves scope.
        mainConfig->InitContractThreads();
    }

    void theHiddenEntriesOpenAndPrint()
    {
        Template("a.txt", "<m_pd_city>");
        mainFormContracts->InitList();
        MainForm->ListView8->selectAll();
        MainForm->BitBtn54->click();
        MainForm->PMLV8EditContract->trigger();
        MainForm->PMLV8OpenWith->trigger();
        QCOMPARE(Documents().size(), 2);
        // A row of the transaction's contract list is built by hand with the copy's payload. The
        // page's main and second ids are set so the print has products to fill from.
        const QZContract copy{Copy("b.txt", "<m_pd_city>"), "b.txt"};
        MainForm->ListView4->clear();
        MainForm->ListView4->AddNumberedRow({copy.name}, copy.Payload("trans_contracts", ownTransaction))
            ->setSelected(true);
        mainFormTransactions->mainId = scene->mainId;
        mainFormTransactions->secondId = scene->secondId;
        MainForm->PMLV4Edit->trigger();
        MainForm->PMLV4Print->trigger();
        // Two more documents join the two from the Contracts tab, and four slots are taken.
        QCOMPARE(Documents().size(), 4);
        const QString printed = LastDocument();
        QTRY_COMPARE(launcher->Requests().size(), 4);
        QVERIFY(launcher->Requests().contains("print " + printed));
        QCOMPARE(Read(printed), Value('m', "city").toUtf8());
        QCOMPARE(mainConfig->GetContractIndex(), 4);
    }

    void editingNeedsASelectionAndTemplatesAnAdministrator()
    {
        Template("a.txt", "x");
        mainFormContracts->InitList();
        // With nothing selected the edit only asks for a selection.
        MainForm->ListView8->clearSelection();
        MainForm->BitBtn54->click();
        QCOMPARE(prompt->Texts(), QStringList{"Please select at least one row from list."});
        // As rank 1 the whole selection is refused with rightsMessage; neither attempt writes a
        // document.
        Exec("UPDATE users SET `rank`=1 WHERE id=1");
        MainForm->ListView8->selectAll();
        MainForm->BitBtn54->click();
        QCOMPARE(prompt->Texts().last(), rightsMessage);
        QCOMPARE(Documents(), QStringList());
    }
};

QTEST_MAIN(ContractDocumentsTest)
#include "ContractDocumentsTest.moc"
