/*
 * Holds the program's fixed values, configuration rows, login state, active options and contract
 * worker slots in one object reached through the global mainConfig. The constructor sets the fixed
 * values, sizes and empties the worker slots, and writes the configuration template.
 * InitUserConfigArray must then load the file before GetUserConfigAttr1 finds anything, and
 * InitOptions reads the options table through the shared db query. Each step runs inside a QZGuard
 * call named after the method, with the result for a failure passed alongside.
 */
#include "foundation/QZMainConfigUnit.h"

#include "foundation/QZDatabaseUnit.h"
#include "foundation/QZDirectoryUnit.h"
#include "foundation/QZGuard.h"
#include "platform/launcher/Launcher.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/RegistryKey.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

QZMainConfig *mainConfig = nullptr;

QZMainConfig::QZMainConfig()
{
    // A failure while setting up is handled by the guard, and the values set before it stay.
    QZGuard::RunVoid("QZMainConfig::QZMainConfig", [this] {
        dateFormat = "dd MMMM yyyy";
        sqlDateFormat = "yyyy-MM-dd";
        contractThreadCount = 1000;
        const QString programFolder = QZDirectory::GetAppPath();
        configFilePath = programFolder + "Domusterra.config.XML";
        noImagePath = programFolder + "no_image.gif";
        companyName = "Velmora";
        productName = "Redezirivu Domusterra";
        setupToolFile = "Schemator";
        verbEdit = "edit";
        verbOpen = "open";
        verbPrint = "print";
        osWindowsNT = "Windows_NT";
        onlineHelpFile = "OnlineHelp.html";
        databaseName = Settings::DatabaseName();
        tableCategories = "categories";
        tableContacts = "contacts";
        tableContracts = "contracts";
        tableCountries = "countries";
        tableCurrency = "currency";
        tableEquations = "equations";
        tableOptions = "options";
        tableOwnerDetails = "owner_details";
        tableProductDetails = "product_details";
        tableProductImages = "product_images";
        tableProducts = "products";
        tableTax = "tax";
        tableTransContracts = "trans_contracts";
        tableTransOwnerDetails = "trans_owner_details";
        tableTransProductDetails = "trans_product_details";
        tableTransProductImages = "trans_product_images";
        tableTransTax = "trans_tax";
        tableTransactions = "transactions";
        tableUsers = "users";
        tableUsstates = "usstates";

        // Resized before InitContractThreads so that its fill covers all 1000 slots.
        contractThreads.resize(contractThreadCount);
        InitContractThreads();
        CreateConfigFile();
    });
}

QZMainConfig::~QZMainConfig() = default;

bool QZMainConfig::CreateConfigFile()
{
    return QZGuard::Run("QZMainConfig::CreateConfigFile", false, [this] {
        ConfigDocument::WriteTemplate(configFilePath);
        return true;
    });
}

bool QZMainConfig::InitUserConfigArray()
{
    return QZGuard::RunByKind("QZMainConfig::InitUserConfigArray", false, [this] {
        // The template is written only when the file is missing; a failed write returns false and
        // keeps the rows read before.
        if (!QFileInfo::exists(configFilePath) && !CreateConfigFile())
            return false;
        configRows = ConfigDocument::Load(configFilePath).Rows();
        return true;
    });
}

QString QZMainConfig::GetUserConfigAttr1(const QString &name)
{
    QString result;
    QZGuard::RunVoid("QZMainConfig::GetUserConfigAttr1", [&] {
        // Later rows overwrite earlier matches, so the last row with that name wins; the
        // comparison is case-sensitive.
        for (const ConfigRow &row : std::as_const(configRows)) {
            if (row.name == name)
                result = row.first;
        }
    });
    return result;
}

bool QZMainConfig::FirstStart()
{
    return QZGuard::Run("QZMainConfig::FirstStart", false, [this] {
        // Read-only: a key that this user may read but not write is a finished setup all the same.
        RegistryKey key;
        // A key that cannot be opened counts as 0, setup not done, and so starts the setup tool.
        const int done = key.Open(ProgramKey::Path, RegistryKey::Access::ReadOnly, false)
                           ? key.ReadInteger(ProgramKey::FirstStart)
                           : 0;
        key.Close();
        if (done != 0)
            return false;

        Launcher::Current().StartProgram(QZDirectory::GetAppPath() + setupToolFile);
        // One pass of the event loop runs before quitting. exitApplication then lets
        // DoExitApplication close without asking the user.
        QCoreApplication::processEvents();
        exitApplication = true;
        QCoreApplication::quit();
        return true;
    });
}

void QZMainConfig::ClearLoginState()
{
    // currentUserId 0 is what InitMainForm takes for nobody logged in.
    currentUserId = 0;
    currentParentId = 0;
    currentUserPath.clear();
    currentUserRank = noUserRank;
    currentUserName.clear();
}

void QZMainConfig::InitOptions()
{
    // Sized by the rows read, not by an earlier count that a concurrent insert could outgrow.
    QList<QZOptionRow> rows;
    QZGuard::RunVoid("QZMainConfig::InitOptions", [&] {
        // The shared query is cleared first so that no text of an earlier statement is kept.
        db->query->SQL->Clear();
        db->query->SQL->Add("SELECT var_name, var_value, details FROM options WHERE active=1");
        db->query->Open();
        if (db->DSRecordCount() > 0) {
            db->DSFirst();
            while (!db->DSEOF()) {
                // A NULL details column becomes a null QString instead of being read as text.
                const QString details = db->DSGetField("details")->IsNull() ? QString() : db->DSGetWideString("details");
                rows.append({db->DSGetWideString("var_name"), db->DSGetWideString("var_value"), details});
                // Without DSNext the loop would stay on the same record forever.
                db->DSNext();
            }
        }
        db->query->Close();
    });
    // Without an active row the previous rows stay; after a failure, the rows read so far.
    if (!rows.isEmpty())
        optionRows = rows;
}

void QZMainConfig::InitContractThreads()
{
    // Every slot is null afterwards, so GetContractIndex then returns 0.
    QZGuard::RunVoid("QZMainConfig::InitContractThreads", [this] { contractThreads.fill(nullptr); });
}

int QZMainConfig::GetContractIndex()
{
    return QZGuard::Run("QZMainConfig::GetContractIndex", -1, [this] {
        // Returns the first null slot: with slots 0 and 1 holding workers and slot 2 free, the
        // result is 2. indexOf gives -1 when no slot is free.
        return static_cast<int>(contractThreads.indexOf(nullptr));
    });
}

QString QZMainConfig::GetTempFolder()
{
    return QZDirectory::GetAppPathTemp(companyName, productName);
}

QString QZMainConfig::GetOSType()
{
    // A null string is the fallback when the guard fails, the same as for an unset variable.
    return QZGuard::Run("QZMainConfig::GetOSType", QString(), [] { return qEnvironmentVariable("OS"); });
}

void QZMainConfig::OpenOnlineHelp()
{
    QZGuard::RunVoid("QZMainConfig::OpenOnlineHelp", [this] {
        const QString path = QZDirectory::GetAppPath() + onlineHelpFile;
        // Without a program for the page the user would see nothing happen: he is told where it is.
        if (!Launcher::Current().OpenDocument(path))
            Prompt::ShowMessage("Unable to open the online help.\nYou can open it from the file:\n" + path);
    });
}
