#pragma once

#include "schemator/QZBuildObserverUnit.h"
#include "schemator/QZDatabaseUnit.h"
#include "schemator/QZSchemaUnit.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace Schemator
{
// The schema builder: creates the system's database with its twenty tables and seed rows, or
// upgrades every table of an existing one in place, reporting each step to its observer.
class QZDomusterra
{
public:
    // arguments: the command line (see HasCommandLineArg); pauseMs: the wait after each
    // reported step, so that the window can be read (0 for none).
    QZDomusterra(QZBuildObserver &observer, const QStringList &arguments, int pauseMs = 100);
    ~QZDomusterra();
    QZDomusterra(const QZDomusterra &) = delete;
    QZDomusterra &operator=(const QZDomusterra &) = delete;

    void Free();
    // Connects to the server (read the result from Database()->connection); replaces any
    // earlier database object.
    void Init(const QString &host, const QString &name = QString());
    // The whole build. Raises on the first statement that fails; what was done stays.
    void CreateOrUpdateDatabase();

    QZDatabase *Database() const { return database.get(); }
    // What the build was doing when it stopped: "Creating table \"users\"", ...
    QString CurrentStep() const { return currentStep; }
    QString DatabaseName() const { return databaseName; }

    // The word stands among the arguments, bare or after "-u=", with letter case counting.
    static bool HasCommandLineArg(const QStringList &arguments, const QString &word);

    bool DatabaseExists();
    bool TableExists(const QString &table);
    void CreateDatabase();
    void SelectDatabase();
    void TruncateTable(const QString &table);
    void DropIndex(const QString &table, const QString &index);
    bool ColumnExists(const QString &table, const QString &column);
    QStringList GetIndexes(const QString &table);

    // Names compare by the column's collation: letter case and trailing blanks do not count.
    int GetCategoryId(const QString &name);
    bool CategoryExists(const QString &name);

    void CreateTable(const QZTableDef &table);
    void UpdateTable(const QZTableDef &table);
    // A table missing from an existing database: created with its rows, in the upgrade target.
    void RecreateTable(const QZTableDef &table);

    // Adds each default category whose name is missing; changes no existing row.
    void InsertDefaultCategories();
    void InsertCountries();
    void InsertCurrencies();
    void InsertOptions();
    void InsertUsStates();
    // The default picture from no_image.gif in the program folder, as the row with
    // product_id 0 (row 1 unless a product's picture is stored there).
    void InsertDefaultProductImage();
    void InsertAdministrator();

private:
    // Raises when the Administrator's initial password cannot be stored.
    void CheckAdminPassword();
    void Execute(const QString &statement);
    void Seed(QZSeed seed);
    void UpgradeLayout(const QZTableDef &table);
    void FollowUpUpgrade(const QZTableDef &table);
    void AddMissingColumns(const QZTableDef &table, const std::vector<QZColumnAddition> &additions);
    void FillAddedColumns(const QZTableDef &table);
    void DropSecondaryIndexes(const QZTableDef &table);
    void AskForDefaultCategories();
    void InsertCategory(const char *name, int parentId, const QString &parentPath);
    QString GetCategoryPath(int id);
    int ProductImageTargetId();

    void Pause();
    QString Quoted() const;

    QZBuildObserver &observer;
    QStringList arguments;
    int pauseMs;
    QString databaseName;
    QString host;
    QString currentStep;
    std::unique_ptr<QZDatabase> database;
};
}
