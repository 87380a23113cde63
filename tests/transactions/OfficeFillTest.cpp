/*
 * Fills word-processor documents through OfficeHelper with a real headless office and reads the
 * results back as plain text. initTestCase sets TEMP to the test's own folder, builds the program
 * world, checks that an office is installed, and has the office convert one rich-text source into
 * a .doc and a .dot template. Copy gives each test a fresh copy of a template. The tests connect,
 * open, replace tags and preview through QZMSWord, or print through the contracts form, and a
 * RecordingLauncher records what would be shown to the user. TextOf converts a result back to text
 * for comparison.
 */
#include "platform/office/OfficeHelper.h"
#include "foundation/QZMainConfigUnit.h"
#include "tests/support/ProgramWorld.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/transactions/ContractScene.h"
#include "transactions/QZMSWordUnit.h"
#include "transactions/QZMainFormContractsUnit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Word-processor documents filled by a real headless office: documents made by the office
// itself from a rich-text source, filled through the helper and read back as plain text.
class OfficeFillTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    // Made in initTestCase after the temp subfolder exists, and reset last in cleanupTestCase,
    // after the helper has stopped and the world is gone.
    std::unique_ptr<ScopedEnv> temp;
    std::unique_ptr<ProgramWorld> world;
    std::unique_ptr<ContractScene> scene;

    // The folder that TEMP points to while the tests run, so the helper's office profiles are
    // created inside the test folder.
    QString OfficeTemp() const { return folder.filePath("temp"); }

    // Converts source with the office program on its own profile; the path of the result.
    QString Convert(const QString &source, const QString &format, const QString &extension) const
    {
        // The office runs on a profile under this test's folder, given by -env:UserInstallation,
        // and the test stops with a fatal error if the conversion runs past 180000 ms (3 minutes).
        // The result is named after the source's base name, so template.rtf converted with
        // extension doc becomes converted/template.doc.
        const QString out = folder.filePath("converted");
        QProcess office;
        office.start(OfficeHelper::OfficeProgram(),
                     {"-env:UserInstallation=" + QUrl::fromLocalFile(folder.filePath("profile")).toString(),
                      "--headless", "--convert-to", format, "--outdir", out, source});
        if (!office.waitForFinished(180000))
            qFatal("the office did not convert %s", qPrintable(source));
        const QString result = out + "/" + QFileInfo(source).completeBaseName() + "." + extension;
        if (!QFileInfo::exists(result))
            qFatal("the office made no %s from %s", qPrintable(extension), qPrintable(source));
        return result;
    }

    QString TextOf(const QString &document) const
    {
        // Converts to UTF-8 text, trims it, and drops a leading U+FEFF byte order mark if one is
        // present. The text file is deleted after reading, and an unreadable result gives an empty
        // string.
        QFile file(Convert(document, "txt:Text (encoded):UTF8", "txt"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QString text = QString::fromUtf8(file.readAll()).trimmed();
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        file.remove();
        return text;
    }

    // A fresh copy of the template of that kind.
    QString Copy(const QString &kind, const QString &name) const
    {
        const QString path = folder.filePath(name + "." + kind);
        // QFile::copy does not overwrite an existing file, so any earlier copy of the same name is
        // removed first.
        QFile::remove(path);
        if (!QFile::copy(folder.filePath("template." + kind), path))
            qFatal("cannot copy the template");
        return path;
    }

    // The first four bytes of the file, or an empty array if it cannot be opened.
    static QByteArray Head(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QDir().mkpath(OfficeTemp());
        // The helper's profile goes into the program's temporary folder: this test's own.
        temp = std::make_unique<ScopedEnv>("TEMP", OfficeTemp().toLocal8Bit());
        world = std::make_unique<ProgramWorld>();
        world->environment.CopyShippedFile("DomusterraOffice.py");
        // The whole test needs an installed office, so it fails here rather than in each test.
        QVERIFY(QZMSWord::IsMSOfficeInstalled());

        // A tag split over a bold and a plain run, one in capitals, one followed by a comma.
        const QString source = folder.filePath("template.rtf");
        QFile rtf(source);
        QVERIFY(rtf.open(QIODevice::WriteOnly));
        rtf.write("{\\rtf1\\ansi {\\b <m_pd_}city> <M_PD_PRICE> <s_od_email>, end\\par}");
        rtf.close();
        // Both conversions write into converted/. Renaming each result moves it to the template
        // path that Copy and the print test read from.
        QVERIFY(QFile::rename(Convert(source, "doc:MS Word 97", "doc"), folder.filePath("template.doc")));
        QVERIFY(QFile::rename(Convert(source, "dot:MS Word 97 Vorlage", "dot"), folder.filePath("template.dot")));
    }

    // A new ContractScene for each test, holding the tags and the main and second ids that the
    // tests fill from.
    void init() { scene = std::make_unique<ContractScene>(world->database); }

    void cleanupTestCase()
    {
        // The helper's office is stopped before the world and the TEMP setting are undone.
        OfficeHelper::Shared().Stop();
        scene.reset();
        world.reset();
        temp.reset();
    }

    void fillsAndShows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("visible");
        QTest::newRow("doc") << "doc" << true;
        QTest::newRow("dot") << "dot" << true;
        QTest::newRow("doc, not visible") << "doc" << false;
    }

    void fillsAndShows()
    {
        QFETCH(QString, kind);
        QFETCH(bool, visible);
        const QString path = Copy(kind, "filled");
        RecordingLauncher launcher;
        QZMSWord word;
        // The visible flag only decides whether the preview asks the launcher to show the file.
        QVERIFY(word._ConnectMSWordApplication(visible));
        QVERIFY(word._OpenMSWordDocument(path));
        QZContractTags &tags = scene->tags;
        // Product (PD) and owner (OD) tags are filled for both the main and the second id. The
        // expected text shows all three tags replaced, including the one split over a bold and a
        // plain run and the one in capitals.
        QVERIFY(tags.ReplaceFieldsPDMSWord(&word, scene->mainId, true, false));
        QVERIFY(tags.ReplaceFieldsPDMSWord(&word, scene->secondId, false, false));
        QVERIFY(tags.ReplaceFieldsODMSWord(&word, scene->mainId, true, false));
        QVERIFY(tags.ReplaceFieldsODMSWord(&word, scene->secondId, false, false));
        QVERIFY(word._PrintPreviewDocument());

        // A visible connection records one start request with the office program and the file's
        // path, and a hidden one records none.
        QCOMPARE(launcher.Requests(),
                 visible ? QStringList("start " + OfficeHelper::OfficeProgram() + " " + path) : QStringList());
        // Still a word-processor file of the old binary format.
        QCOMPARE(Head(path), QByteArray("\xD0\xCF\x11\xE0"));
        QCOMPARE(TextOf(path), "mp03 125000.5 so16, end");
    }

    // Printing a transaction's copy of either kind: filled in the office, shown by the user's own
    // office program, and no worker started.
    void aPrintedDocumentIsFilledAndShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("doc") << "doc";
        QTest::newRow("dot") << "dot";
    }

    void aPrintedDocumentIsFilledAndShown()
    {
        QFETCH(QString, kind);
        QFile source(folder.filePath("template." + kind));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const int id = Seed(world->database).Contract("deal." + kind, source.readAll(), 71);
        // The ~tmp~ files already present are listed first, so that only the file this print
        // creates is left in the list afterwards.
        const QStringList before = QDir(mainConfig->GetTempFolder()).entryList({"~tmp~*"}, QDir::Files);
        RecordingLauncher launcher;
        ScriptedPrompt prompt;
        mainFormContracts->ExOpOnContract(id, "print", "trans_contracts", false, scene->mainId, scene->secondId);
        QStringList documents = QDir(mainConfig->GetTempFolder()).entryList({"~tmp~*"}, QDir::Files);
        for (const QString &old : before)
            documents.removeAll(old);
        QCOMPARE(documents.size(), 1);
        const QString path = mainConfig->GetTempFolder() + documents.first();
        // Printing shows the filled copy through the launcher, asks the user nothing, and leaves
        // the contract index at 0.
        QCOMPARE(launcher.Requests(), QStringList("start " + OfficeHelper::OfficeProgram() + " " + path));
        QCOMPARE(prompt.Texts(), QStringList());
        QCOMPARE(mainConfig->GetContractIndex(), 0);
        QCOMPARE(TextOf(path), "mp03 125000.5 so16, end");
    }

    void anAbsentTextAnswersTrueAndChangesNothing()
    {
        const QString path = Copy("doc", "absent");
        RecordingLauncher launcher;
        QZMSWord word;
        QVERIFY(word._ConnectMSWordApplication(true));
        QVERIFY(word._OpenMSWordDocument(path));
        // Asking to replace a tag that is not in the document still returns true, and the
        // document's text stays exactly as it was in the template.
        QVERIFY(QZMSWord::ReplaceString(word.document.get(), "<m_pd_nothing>", "x", true));
        QVERIFY(word._PrintPreviewDocument());
        QCOMPARE(TextOf(path), "<m_pd_city> <M_PD_PRICE> <s_od_email>, end");
    }

    void theHelperEndsWithItsOfficeAndStartsAgain()
    {
        QZMSWord word;
        QVERIFY(word._ConnectMSWordApplication(false));
        const QString profiles = mainConfig->GetTempFolder();
        // While the helper's office runs, an office-* profile folder exists in the program's
        // temporary folder.
        QVERIFY(!QDir(profiles).entryList({"office-*"}, QDir::Dirs).isEmpty());
        OfficeHelper::Shared().Stop();
        // The helper removes its office's profile once the office has ended.
        QVERIFY(QDir(profiles).entryList({"office-*"}, QDir::Dirs).isEmpty());

        const QString path = Copy("doc", "again");
        // Connecting again after Stop starts a new office, and a full open, replace and preview
        // then works as before.
        QVERIFY(word._ConnectMSWordApplication(false));
        QVERIFY(word._OpenMSWordDocument(path));
        QVERIFY(word._ReplaceString("<m_pd_city>", "Cluj", true));
        QVERIFY(word._PrintPreviewDocument());
        QCOMPARE(TextOf(path), "Cluj <M_PD_PRICE> <s_od_email>, end");
    }
};

QTEST_MAIN(OfficeFillTest)
#include "OfficeFillTest.moc"
