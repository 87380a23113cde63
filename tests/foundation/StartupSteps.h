#pragma once

#include "foundation/LoginUnit.h"
#include "foundation/ServerHostUnit.h"
#include "platform/settings/Settings.h"
#include "platform/xml/ConfigDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// What a user does at the program's start, and the files it meets, for the start-up tests.
namespace StartupSteps
{
inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The programs' template configuration file with the server address filled in.
inline QByteArray ConfigWithServerHost(const QString &address)
{
    return QByteArray(ConfigDocument::TemplateText())
        .replace("<ServerHost attr1=\"\"", "<ServerHost attr1=\"" + address.toUtf8() + "\"");
}

// The four parts of an address, into the server-address dialog.
inline void TypeAddress(const QStringList &parts)
{
    ServerHostForm->Edit1->setText(parts.value(0));
    ServerHostForm->Edit2->setText(parts.value(1));
    ServerHostForm->Edit3->setText(parts.value(2));
    ServerHostForm->Edit4->setText(parts.value(3));
}

inline void TypeCredentials(const QString &name, const QString &password, bool rememberName = false,
                            bool rememberPassword = false)
{
    LoginForm->ComboBox1->setEditText(name);
    LoginForm->Edit1->setText(password);
    LoginForm->CheckBox1->setChecked(rememberName);
    LoginForm->CheckBox2->setChecked(rememberPassword);
}

// The seeded Administrator with the initial password of the settings, then Login.
inline void LogInAsAdministrator()
{
    TypeCredentials("Administrator", Settings::AdminPassword());
    LoginForm->BitBtn2->click();
}
}
