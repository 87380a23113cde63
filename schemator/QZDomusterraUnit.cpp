/*
 * Builds or upgrades the schema. CreateOrUpdateDatabase first checks the Administrator's password,
 * then borrows a connection for the calling thread. It creates or selects the database and walks
 * every QZSchema table definition in order. A table is created and seeded when new. When it
 * already exists, it is upgraded: missing columns are added, secondary indexes dropped, NULLs
 * filled, one ALTER statement is run, and some tables are re-seeded. Every statement goes through
 * the single command and query of the QZDatabase made by Init, so Init must run first, and steps
 * set that command's text and parameters strictly one after another.
 */
#include "schemator/QZDomusterraUnit.h"

#include "platform/ado/SqlStatement.h"
#include "platform/errors/Exception.h"
#include "platform/prompt/Prompt.h"
#include "platform/settings/Settings.h"
#include "schemator/QZIdentifierUnit.h"
#include "schemator/QZSeedRowsUnit.h"

#include <QCoreApplication>
#include <QThread>

namespace Schemator
{
namespace
{
// The "n of 20" total in the progress line; the table loop does not read it, and it matches the
// twenty definitions in QZSchema::Tables(), so a new table needs this raised too.
const int tableCount = 20;

// Shown only when an existing categories table is upgraded and the command line lacks the word
// "categories".
const char *const categoriesQuestion =
    "Do you want to update the category tree?\n"
    "\n"
    "If you update the category tree it will only add new default categories.\n"
    "\n"
    "Click \"Yes\" to add the default categories.\n"
    "Click \"No\" if you changed the category tree and do not want to modify it by adding new categories.";

// A connection belongs to the thread that opened it: a build on the tool's worker thread works
// through a connection of its own, and the window's connection comes back when the build ends.
class ThreadConnection
{
public:
    // A connection opened in Init on the main thread and used from a worker gets a clone made for
    // this thread; on the same thread nothing is swapped and original stays empty.
    explicit ThreadConnection(QZDatabase &owner) : database(owner)
    {
        if (database.connection->thread() != QThread::currentThread())
            original = database.SwapConnection(std::unique_ptr<TADOConnection>(database.connection->CloneForThisThread()));
    }
    // Runs on every exit, exceptions included, so the window's connection is back even after a
    // failed statement; nothing is swapped if the constructor kept the connection.
    ~ThreadConnection()
    {
        if (original)
            database.SwapConnection(std::move(original));
    }
    ThreadConnection(const ThreadConnection &) = delete;
    ThreadConnection &operator=(const ThreadConnection &) = delete;

private:
    QZDatabase &database;
    std::unique_ptr<TADOConnection> original;
};

// A write lock on one table while a step reads what decides its writes and writes: another
// client's change of the table comes wholly before or after the step. Released on every way out.
class TableLock
{
public:
    // The lock statement overwrites the command's text, so the lock must be taken before a step
    // sets the statement it runs. Under MySQL's LOCK TABLES the session may touch only the locked
    // table until it unlocks, so a locked step reads and writes that one table only.
    TableLock(TADOCommand &lockCommand, const QString &qualifiedTable) : command(lockCommand)
    {
        Run("LOCK TABLES " + qualifiedTable + " WRITE");
    }
    ~TableLock()
    {
        try {
            // UNLOCK TABLES releases every table lock of the session, not only this one; the catch
            // keeps a throwing destructor from ending the program during unwinding.
            Run("UNLOCK TABLES");
        } catch (const std::exception &) {
            // Only a connection that is gone fails here, and its locks went with it.
        }
    }
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

private:
    void Run(const QString &statement)
    {
        command.SetCommandText(statement);
        command.Execute();
    }

    // A reference to the database's shared command, which must outlive the lock.
    TADOCommand &command;
};

// What a NULL left by an older layout becomes before the column turns NOT NULL.
QString FillValue(const QZColumnDef &column)
{
    // Examples: default "'1'" gives '1'; no default or "auto_increment" gives ''. For
    // transactions.finalize_date, added as a nullable DATETIME, the target default '2007-01-01
    // 11:59:59' is written into its NULLs.
    const QString value = column.defaultValue ? column.defaultValue : "";
    return value.isEmpty() || value == "auto_increment" ? QString("''") : value;
}
}

// Only stores its inputs; no connection is made until Init. The observer is held by reference and
// must outlive this object.
QZDomusterra::QZDomusterra(QZBuildObserver &buildObserver, const QStringList &commandLine, int pause)
    : observer(buildObserver), arguments(commandLine), pauseMs(pause)
{
}

QZDomusterra::~QZDomusterra()
{
    Free();
}

// Drops the database object, so Database() returns null until the next Init.
void QZDomusterra::Free()
{
    databaseName.clear();
    host.clear();
    database.reset();
}

void QZDomusterra::Init(const QString &serverHost, const QString &name)
{
    // An empty name falls back to the configured database name.
    databaseName = name.isEmpty() ? Settings::DatabaseName() : name;
    host = serverHost;
    currentStep = "Connecting to the server";
    // The old object goes before the new one connects, so two connections from this builder never
    // exist at once.
    database.reset();
    database = std::make_unique<QZDatabase>(host);
    // Lets the window handle pending events only when Init runs on the application's main thread.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

void QZDomusterra::CreateOrUpdateDatabase()
{
    // Done first, before the connection swap and before any statement, so a bad password stops the
    // build with nothing written.
    CheckAdminPassword();
    // Lives until the method returns; every statement below goes through the thread's own
    // connection.
    ThreadConnection threadConnection(*database);
    const QString q = Quoted();
    currentStep = "Checking database " + q;
    observer.ShowStatus(QZBuildLine::Database, "Checking if database " + q + " exists.");
    // Read once: it picks create or update for all twenty tables, even after CreateDatabase has
    // made the database.
    const bool exists = DatabaseExists();
    if (exists) {
        observer.StepProgress();
        observer.ShowStatus(QZBuildLine::Database, "Database " + q + " exists.");
        observer.MarkDone(QZBuildLine::Database);
        Pause();
    } else {
        observer.ShowStatus(QZBuildLine::Database, "Database " + q + " do not exists. Creating database.");
        Pause();
        currentStep = "Creating database " + q;
        CreateDatabase();
        observer.StepProgress();
        observer.ShowStatus(QZBuildLine::Database, "Database " + q + " has been created.");
        observer.MarkDone(QZBuildLine::Database);
        Pause();
    }

    currentStep = "Selecting database " + q;
    observer.ShowStatus(QZBuildLine::Selection, "Selecting database " + q + ".");
    SelectDatabase();
    observer.StepProgress();
    observer.ShowStatus(QZBuildLine::Selection, "Database " + q + " has been selected.");
    observer.MarkDone(QZBuildLine::Selection);
    Pause();

    // With arg filled twice this shows, for example, "Updated tables [ 3 of 20 ]".
    const QString tablesText = exists ? "Updated tables [ %1 of %2 ]" : "Created tables [ %1 of %2 ]";
    observer.ShowStatus(QZBuildLine::Tables, tablesText.arg(0).arg(tableCount));
    int done = 0;
    // Each table makes one of three choices. A new database gets CreateTable. A table present in
    // an existing database gets UpdateTable. An absent one gets RecreateTable.
    for (const QZTableDef &table : QZSchema::Tables()) {
        const bool update = exists && TableExists(table.name);
        currentStep = (update ? "Updating table \"" : "Creating table \"") + QString(table.name) + "\"";
        if (!exists)
            CreateTable(table);
        else if (update)
            UpdateTable(table);
        else
            // Missing from an existing database (a first run that stopped half-way).
            RecreateTable(table);
        observer.StepProgress();
        observer.ShowStatus(QZBuildLine::Tables, tablesText.arg(++done).arg(tableCount));
        Pause();
    }
    // The extra tick makes the observer's total one each for the database and the selection, one
    // per table and one at the end: 23 with twenty tables.
    observer.StepProgress();
    observer.MarkDone(QZBuildLine::Tables);
}

bool QZDomusterra::HasCommandLineArg(const QStringList &commandLine, const QString &word)
{
    // Each argument is a copy, so stripping the prefix leaves the caller's list alone. Only a
    // lowercase "-u=" is stripped, once: "-u=categories" matches "categories", "-U=categories"
    // does not.
    for (QString argument : commandLine) {
        if (argument.startsWith("-u="))
            argument.remove(0, 3);
        if (argument == word)
            return true;
    }
    return false;
}

// These wrappers pass databaseName on each call, so every statement names the database itself
// rather than relying on the selected one.
bool QZDomusterra::DatabaseExists()
{
    return database->DatabaseExists(databaseName);
}

bool QZDomusterra::TableExists(const QString &table)
{
    return database->TableExists(databaseName, table);
}

void QZDomusterra::CreateDatabase()
{
    database->CreateDatabase(databaseName);
}

void QZDomusterra::SelectDatabase()
{
    database->SelectDatabase(databaseName);
}

void QZDomusterra::TruncateTable(const QString &table)
{
    database->TruncateTable(databaseName, table);
}

void QZDomusterra::DropIndex(const QString &table, const QString &index)
{
    database->DropIndex(databaseName, table, index);
}

bool QZDomusterra::ColumnExists(const QString &table, const QString &column)
{
    return database->ColumnExists(databaseName, table, column);
}

QStringList QZDomusterra::GetIndexes(const QString &table)
{
    return database->GetIndexes(databaseName, table);
}

int QZDomusterra::GetCategoryId(const QString &name)
{
    TADOQuery &query = *database->query;
    // The shared query may still hold an earlier result; closing and clearing it makes this lookup
    // start clean.
    query.Close();
    query.SQL->Clear();
    query.SQL->Add("SELECT `id` FROM " + QZSchema::QualifiedName(databaseName, "categories") + " WHERE `name`=:p_name");
    query.Parameters->ParamByName("p_name")->Value = name;
    query.Open();
    // Zero means no row with that name; InsertDefaultCategories reads a zero parent id as a
    // missing parent.
    int id = 0;
    if (database->DSRecordCount() > 0) {
        database->DSFirst();
        id = database->DSGetInteger("id");
    }
    query.Close();
    return id;
}

bool QZDomusterra::CategoryExists(const QString &name)
{
    TADOQuery &query = *database->query;
    query.Close();
    query.SQL->Clear();
    query.SQL->Add("SELECT COUNT(*) AS num FROM " + QZSchema::QualifiedName(databaseName, "categories")
                   + " WHERE `name`=:p_name");
    query.Parameters->ParamByName("p_name")->Value = name;
    query.Open();
    // COUNT(*) always yields one row, so the count is read without checking the record count.
    const int count = database->DSGetInteger("num");
    query.Close();
    return count > 0;
}

QString QZDomusterra::GetCategoryPath(int id)
{
    TADOQuery &query = *database->query;
    query.Close();
    query.SQL->Clear();
    query.SQL->Add("SELECT `path` FROM " + QZSchema::QualifiedName(databaseName, "categories") + " WHERE `id`=:p_id");
    query.Parameters->ParamByName("p_id")->Value = id;
    query.Open();
    // An id with no row gives an empty path.
    QString path;
    if (database->DSRecordCount() > 0) {
        database->DSFirst();
        path = database->DSGetString("path");
    }
    query.Close();
    return path;
}

void QZDomusterra::CreateTable(const QZTableDef &table)
{
    Execute(QZSchema::CreateStatement(table, databaseName));
    // Seed rows go in right after the table is created, on the same command.
    Seed(table.seed);
}

void QZDomusterra::UpdateTable(const QZTableDef &table)
{
    // The layout is upgraded before any rows are re-seeded, so the seed statements meet the target
    // columns.
    UpgradeLayout(table);
    FollowUpUpgrade(table);
}

// A missing table is created with its rows and then given the upgrade target, so that one
// run leaves it like every other; the follow-up steps are for rows it did not just get.
void QZDomusterra::RecreateTable(const QZTableDef &table)
{
    CreateTable(table);
    UpgradeLayout(table);
}

void QZDomusterra::UpgradeLayout(const QZTableDef &table)
{
    // Steps run in order. Columns are added first, then every secondary index is dropped, then the
    // later columns are added. NULLs are filled next, and the single ALTER comes last, re-adding
    // the keys by position. Dropping first keeps the ALTER's Index_n names from clashing with
    // indexes already there. Filling first means the ALTER that makes columns NOT NULL meets no
    // NULLs.
    AddMissingColumns(table, table.addBeforeIndexes);
    DropSecondaryIndexes(table);
    AddMissingColumns(table, table.addAfterIndexes);
    FillAddedColumns(table);
    Execute(QZSchema::UpgradeStatement(table, databaseName));
}

void QZDomusterra::AddMissingColumns(const QZTableDef &table, const std::vector<QZColumnAddition> &additions)
{
    // The existence check makes a rerun pass over a column added by an earlier run instead of
    // failing on a duplicate column.
    for (const QZColumnAddition &addition : additions)
        if (!ColumnExists(table.name, addition.column))
            Execute(QZSchema::AddColumnStatement(table, databaseName, addition));
}

// An older layout leaves NULLs in columns that the target declares NOT NULL (the columns added
// above); they take the column's defined default rather than the server's zero value.
void QZDomusterra::FillAddedColumns(const QZTableDef &table)
{
    // Nothing was added, so DESCRIBE is skipped.
    if (table.addBeforeIndexes.empty() && table.addAfterIndexes.empty())
        return;
    // Row fields are Field and Null. Any column nullable now but NOT NULL in the upgrade target is
    // filled, whether or not this run added it. For transactions.agent_username, added as a
    // nullable VARCHAR with no target default, the NULLs become ''.
    for (const QStringList &row : database->DescribeTable(databaseName, table.name)) {
        const QZColumnDef *column = table.UpgradeColumn(row[0]);
        if (row[2] == "YES" && column && column->notNull)
            Execute("UPDATE " + QZSchema::QualifiedName(databaseName, table.name) + " SET " + QZQuoted(column->name)
                    + "=" + FillValue(*column) + " WHERE " + QZQuoted(column->name) + " IS NULL");
    }
}

void QZDomusterra::DropSecondaryIndexes(const QZTableDef &table)
{
    // Names are kept between semicolons so that "Index_1" is not found inside ";Index_10;". SHOW
    // INDEX repeats an index once per column: Index_1 over three columns comes three times and is
    // dropped once.
    QString dropped = ";";
    for (const QString &index : GetIndexes(table.name)) {
        // The primary key is left here because the upgrade statement drops and re-adds it itself.
        if (index == "PRIMARY" || dropped.contains(";" + index + ";"))
            continue;
        dropped += index + ";";
        DropIndex(table.name, index);
    }
}

void QZDomusterra::Seed(QZSeed seed)
{
    // Maps each seed kind to its insert; None adds no rows.
    switch (seed) {
    case QZSeed::None: break;
    case QZSeed::Categories: InsertDefaultCategories(); break;
    case QZSeed::Countries: InsertCountries(); break;
    case QZSeed::Currency: InsertCurrencies(); break;
    case QZSeed::Options: InsertOptions(); break;
    case QZSeed::ProductImage: InsertDefaultProductImage(); break;
    case QZSeed::Administrator: InsertAdministrator(); break;
    case QZSeed::UsStates: InsertUsStates(); break;
    }
}

void QZDomusterra::FollowUpUpgrade(const QZTableDef &table)
{
    // This runs for an existing table only. Nothing is inserted for Administrator, so the existing
    // users rows stay. Categories is asked about first. The default picture is stored again.
    // Countries, currency, options and US states are emptied and refilled from the seed rows, so
    // rows edited in those tables are replaced.
    switch (table.seed) {
    case QZSeed::None:
    case QZSeed::Administrator:
        break;
    case QZSeed::Categories:
        AskForDefaultCategories();
        break;
    case QZSeed::ProductImage:
        InsertDefaultProductImage();
        break;
    case QZSeed::Countries:
    case QZSeed::Currency:
    case QZSeed::Options:
    case QZSeed::UsStates:
        TruncateTable(table.name);
        Seed(table.seed);
        break;
    }
}

void QZDomusterra::AskForDefaultCategories()
{
    // The command-line word skips the question entirely.
    if (HasCommandLineArg(arguments, "categories")
        || Prompt::YesNo(categoriesQuestion, "Confirmation!", Prompt::Icon::None) == Prompt::Answer::Yes)
        InsertDefaultCategories();
}

void QZDomusterra::InsertDefaultCategories()
{
    // A category another client adds or removes meanwhile is seen by the checks below.
    const TableLock lock(*database->command, QZSchema::QualifiedName(databaseName, "categories"));
    // Top-level categories go in first, with parent 0 and path "/", so the groups below can find
    // their parents by name.
    for (const char *name : QZSeedRows::TopCategories())
        if (!CategoryExists(name))
            InsertCategory(name, 0, "/");
    const std::pair<const char *, const std::vector<const char *> *> groups[] = {
        {QZSeedRows::roomsParent, &QZSeedRows::RoomCategories()},
        {QZSeedRows::corporateParent, &QZSeedRows::CorporateCategories()}};
    for (const auto &[parentName, children] : groups) {
        const int parentId = GetCategoryId(parentName);
        // A parent that is not found leaves out its whole group of children.
        if (parentId <= 0)
            continue;
        const QString parentPath = GetCategoryPath(parentId);
        for (const char *name : *children)
            if (!CategoryExists(name))
                InsertCategory(name, parentId, parentPath);
    }
}

// The path is the parent's path and the new id; `path` is named in the insert so that a
// server in strict mode takes the row too.
void QZDomusterra::InsertCategory(const char *name, int parentId, const QString &parentPath)
{
    // The row goes in with an empty path, its id is read back by name, and then its path is set.
    // Example: under parent path "/" a new id 7 gets "/7/"; a child of it with id 12 gets
    // "/7/12/". Reading the id back by name relies on the table lock held by the caller.
    TADOCommand &command = *database->command;
    command.SetCommandText("INSERT INTO " + QZSchema::QualifiedName(databaseName, "categories")
                           + "(parent_id, active, name, path) VALUES (:p_parent_id, 1, :p_name, '')");
    command.Parameters->ParamByName("p_parent_id")->Value = parentId;
    command.Parameters->ParamByName("p_name")->Value = QString(name);
    command.Execute();
    const int id = GetCategoryId(name);
    command.SetCommandText("UPDATE " + QZSchema::QualifiedName(databaseName, "categories")
                           + " SET path=:p_path WHERE id=:p_id");
    // The parent path already ends in "/", so only the id and a trailing slash are added.
    command.Parameters->ParamByName("p_path")->Value = parentPath + QString::number(id) + "/";
    command.Parameters->ParamByName("p_id")->Value = id;
    command.Execute();
}

void QZDomusterra::InsertCountries()
{
    // The rows come as one ready statement for this database name.
    Execute(QZSeedRows::CountriesStatement(databaseName));
}

void QZDomusterra::InsertCurrencies()
{
    Execute(QZSeedRows::CurrenciesStatement(databaseName));
}

void QZDomusterra::InsertUsStates()
{
    Execute(QZSeedRows::UsStatesStatement(databaseName));
}

void QZDomusterra::InsertOptions()
{
    // The sub-paths are appended to the base with no separator added: base "B" gives
    // "Bupdate/update.php".
    const QString base = QZSeedRows::UrlBase();
    TADOCommand &command = *database->command;
    command.SetCommandText(QZSeedRows::OptionsStatement(databaseName));
    command.Parameters->ParamByName("p_url_base")->Value = base;
    command.Parameters->ParamByName("p_url_update")->Value = base + "update/update.php";
    command.Parameters->ParamByName("p_url_update_prod")->Value = base + "update/update_product.php";
    command.Execute();
}

// Checked before anything is written: the login compares latin1 texts only, so an
// Administrator seeded with another password could never log in.
void QZDomusterra::CheckAdminPassword()
{
    // Set before the check, so a failure reports this step.
    currentStep = "Checking the Administrator's initial password";
    if (!FitsLatin1(Settings::AdminPassword()))
        throw Exception("The Administrator's initial password (setting setup/admin_password) holds characters "
                        "that the database's latin1 character set cannot store.\n\n"
                        "Nothing has been written. Please set a password of latin1 characters and run the setup again.");
}

void QZDomusterra::InsertAdministrator()
{
    TADOCommand &command = *database->command;
    command.SetCommandText(QZSeedRows::AdministratorStatement(databaseName));
    // Only the hash of the configured password is stored, passed as a parameter.
    command.Parameters->ParamByName("p_password")->Value = QZSeedRows::AdminPasswordHash(Settings::AdminPassword());
    command.Execute();
}

// Row 1 is the default picture unless a product's picture was stored there; that one stays,
// and the default picture goes into the first row with product_id 0, or a new one.
int QZDomusterra::ProductImageTargetId()
{
    // Candidates are row 1 and every row with product_id 0, in id order. There are four cases. No
    // rows gives 1, and REPLACE creates row 1. A first row of id 1 with product_id 0 gives 1. Rows
    // {1, product 5} and {4, product 0} give 4. A row 1 belonging to a product with no other
    // candidate gives 0, meaning insert a new row. If row 1 is absent, the target is 1 even when
    // another product_id 0 row exists.
    TADOQuery &query = *database->query;
    query.Close();
    query.SQL->Clear();
    query.SQL->Add("SELECT `id`, `product_id` FROM " + QZSchema::QualifiedName(databaseName, "product_images")
                   + " WHERE `id`=1 OR `product_id`=0 ORDER BY `id`");
    query.Open();
    int target = 1;
    if (database->DSRecordCount() > 0) {
        database->DSFirst();
        if (database->DSGetInteger("id") == 1 && database->DSGetInteger("product_id") != 0) {
            database->DSNext();
            target = database->DSEOF() ? 0 : database->DSGetInteger("id");
        }
    }
    query.Close();
    return target;
}

void QZDomusterra::InsertDefaultProductImage()
{
    const QString file = Settings::ProgramFolder() + QZSeedRows::defaultImageName;
    const QString table = QZSchema::QualifiedName(databaseName, "product_images");
    // A picture another client stores meanwhile cannot take the row chosen here.
    const TableLock lock(*database->command, table);
    // Chosen under the lock, so the row cannot change between this choice and the write below.
    const int target = ProductImageTargetId();
    TADOCommand &command = *database->command;
    if (target > 0) {
        // VALUES follows the table's column order id, product_id, image_name, img; REPLACE
        // overwrites whatever row holds that id.
        command.SetCommandText("REPLACE INTO " + table + " VALUES(:p_id,0,:p_name,:p_img)");
        command.Parameters->ParamByName("p_id")->Value = target;
    } else {
        command.SetCommandText("INSERT INTO " + table + "(product_id, image_name, img) VALUES (0,:p_name,:p_img)");
    }
    command.Parameters->ParamByName("p_name")->Value = QString(QZSeedRows::defaultImageName);
    command.Parameters->ParamByName("p_img")->LoadFromFile(file, ftBlob);
    command.Execute();
}

void QZDomusterra::Execute(const QString &statement)
{
    // The shared command holds only the last statement; each caller sets its text afresh before
    // executing.
    database->command->SetCommandText(statement);
    database->command->Execute();
}

void QZDomusterra::Pause()
{
    // A blocking sleep of whatever thread runs the build.
    if (pauseMs > 0)
        QThread::msleep(pauseMs);
}

QString QZDomusterra::Quoted() const
{
    // Trimmed for display only; statements use databaseName as it stands.
    return "\"" + databaseName.trimmed() + "\"";
}
}
