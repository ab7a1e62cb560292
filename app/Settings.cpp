/*
 * Finds, creates and reads the file with the database connection settings. LoadConnectionSettings
 * writes a commented default file when none exists, warns when an existing one can be read by
 * others, then takes values in rising priority: built-in defaults, the file, the environment.
 * Failing to create the file only adds a warning, and loading goes on with what the other sources
 * give.
 */
#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kUserKey = QStringLiteral("Conexao/user_name");
const QString kPasswordKey = QStringLiteral("Conexao/password");
const QString kCharsetKey = QStringLiteral("Conexao/lc_ctype");

// Written by hand rather than through QSettings so that the file exists with owner-only
// access before anything is in it, and so that it explains itself to the technician.
QByteArray DefaultFileContent(const TConnectionSettings& defaults)
{
    return QByteArrayLiteral(
               "; Conexao com o banco de dados Orvanta.\n"
               "; user_name: usuario do banco; password: senha desse usuario;\n"
               "; lc_ctype: conjunto de caracteres da conexao.\n"
               "; As variaveis de ambiente ISC_USER e ISC_PASSWORD, quando definidas, valem mais.\n"
               "[Conexao]\n"
               "user_name=")
        + defaults.UserName.toUtf8() + QByteArrayLiteral("\npassword=\nlc_ctype=") + defaults.Charset.toUtf8()
        + QByteArrayLiteral("\n");
}

bool CreateOwnerOnly(const QString& path, const QByteArray& content)
{
    // The result of mkpath is not checked: without the folder, the open below fails and the caller
    // is told.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly makes the open fail if the file has appeared meanwhile, so existing settings are not
    // overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // A short write counts as a failure too, so the caller warns.
    return file.write(content) == content.size();
}

bool ReadableByOthers(const QString& path)
{
#ifdef Q_OS_UNIX
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    // Either bit is enough: modes 640 and 604 both count, 600 does not.
    return p & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
#else
    // Windows protects the user's profile folder; its permission bits say nothing here.
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace

QString SettingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + QStringLiteral("/corrige-detalhes.ini");
}

TSettingsLoad LoadConnectionSettings(const QString& path, const QProcessEnvironment& env)
{
    TSettingsLoad result;
    const TConnectionSettings defaults;
    const QString shownPath = QDir::toNativeSeparators(path);

    if (!QFileInfo::exists(path)) {
        if (!CreateOwnerOnly(path, DefaultFileContent(defaults)))
            result.Warnings << QStringLiteral("Não foi possível criar o arquivo de configurações %1. "
                                              "Serão usados os valores padrão.")
                                   .arg(shownPath);
    } else if (ReadableByOthers(path)) {
        result.Warnings << QStringLiteral("O arquivo de configurações %1 pode ser lido por outros usuários. "
                                          "Ele guarda a senha do banco de dados: deixe-o legível só pelo seu "
                                          "dono (chmod 600).")
                               .arg(shownPath);
    }

    // Opened after the file may have been created, so a first run reads back the defaults just
    // written.
    const QSettings ini(path, QSettings::IniFormat);
    // A line left blank means the default, except for the password, which has none.
    const auto valueOr = [&ini](const QString& key, const QString& fallback) {
        const QString value = ini.value(key).toString();
        return value.isEmpty() ? fallback : value;
    };
    result.Settings.UserName = valueOr(kUserKey, defaults.UserName);
    result.Settings.Password = ini.value(kPasswordKey).toString();
    result.Settings.Charset = valueOr(kCharsetKey, defaults.Charset);

    const QString envUser = env.value(QStringLiteral("ISC_USER"));
    // An empty variable counts as undefined and keeps the value found so far. With user_name=ana
    // in the file and ISC_USER=rui, the user is rui; the password is decided separately.
    if (!envUser.isEmpty())
        result.Settings.UserName = envUser;
    const QString envPassword = env.value(QStringLiteral("ISC_PASSWORD"));
    if (!envPassword.isEmpty())
        result.Settings.Password = envPassword;
    return result;
}
