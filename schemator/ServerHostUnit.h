#pragma once

#include "platform/forms/ServerHostLayout.h"

#include <QDialog>
#include <QString>

namespace Schemator
{
class TMainForm;

// Asks for the server's IPv4 address when the tool has none or cannot connect to it, saves it
// into the configuration file and connects through the main window. Leaving it ends the tool.
class TServerHostForm : public QDialog, public ServerHostControls
{
    Q_OBJECT

public:
    // Opens whenever mainForm asks for a server address.
    explicit TServerHostForm(TMainForm &mainForm);

    // The value of the last child of the root with that name, the one both programs connect
    // with (and the one a save writes); empty when the file cannot be read or holds none.
    QString GetConfigValue(const QString &name);
    void ShowIP();
    void CreateDefaultConfigFile();
    void SaveConfig();

    const QString configFile;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The four parts as a dotted IPv4 address, or empty after telling the user what is wrong.
    QString CheckedAddress();
    bool SaveAddress(const QString &address);

    TMainForm &mainForm;
};
}
