#pragma once

#include "platform/xml/ConfigDocument.h"

#include <QList>
#include <QString>

class QThread;

// An active row of table options.
struct QZOptionRow
{
    QString varName;
    QString varValue;
    QString details;
};

// The main program's settings and login state: fixed values, the rows of the configuration
// file, the first-start test, the active options, who is logged in, the flags that end the
// program or ask for the server address, and the slots of the contract-document workers.
class QZMainConfig
{
public:
    QZMainConfig();
    ~QZMainConfig();
    QZMainConfig(const QZMainConfig &) = delete;
    QZMainConfig &operator=(const QZMainConfig &) = delete;

    // True when the configuration file exists or was written from its template.
    bool CreateConfigFile();
    // Reads the configuration file into configRows; false (rows kept) when it cannot.
    bool InitUserConfigArray();
    // attr1 of the last row of exactly that element name; empty when there is none.
    QString GetUserConfigAttr1(const QString &name);
    // True when the setup tool was started because the setup is not recorded as done;
    // the program is then to end.
    bool FirstStart();
    // Loads the active rows of table options through db.
    void InitOptions();
    // Forgets who is logged in: the login state as it is before any login.
    void ClearLoginState();
    void InitContractThreads();
    // The first free worker slot, -1 when every slot is taken.
    int GetContractIndex();
    QString GetTempFolder();
    // The environment variable OS; empty when unset.
    QString GetOSType();
    // Opens the help page on the desktop; when nothing can open it, says where the file is.
    void OpenOnlineHelp();

    int rootUserId = 1;
    int maxImageFileSize = 524288;
    int maxAttachedFileSize = 3145728;
    QString dateFormat;
    QString sqlDateFormat;
    QString currentUserName;
    // Nobody logged in: no user and no rank, Administrator's (0) included.
    static constexpr int noUserRank = -1;
    int currentUserId = 0;
    int currentParentId = 0;
    QString currentUserPath;
    int currentUserRank = noUserRank;
    QList<ConfigRow> configRows;
    bool exitApplication = false;
    bool connectionFailed = false;
    QString configFilePath;
    QString noImagePath;
    QString companyName;
    QString productName;
    QString setupToolFile;
    QString verbEdit;
    QString verbOpen;
    QString verbPrint;
    QString osWindowsNT;
    QString onlineHelpFile;
    QString databaseName;
    QString tableCategories;
    QString tableContacts;
    QString tableContracts;
    QString tableCountries;
    QString tableCurrency;
    QString tableEquations;
    QString tableOptions;
    QString tableOwnerDetails;
    QString tableProductDetails;
    QString tableProductImages;
    QString tableProducts;
    QString tableTax;
    QString tableTransContracts;
    QString tableTransOwnerDetails;
    QString tableTransProductDetails;
    QString tableTransProductImages;
    QString tableTransTax;
    QString tableTransactions;
    QString tableUsers;
    QString tableUsstates;
    QList<QZOptionRow> optionRows;
    int contractThreadCount = 0;
    // Slot i holds the worker of an opened contract document, or nullptr.
    QList<QThread *> contractThreads;
};

extern QZMainConfig *mainConfig;
