#include "runtime/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

const QString kUserKey = QStringLiteral("conexao/usuario");
const QString kPasswordKey = QStringLiteral("conexao/senha");
const QString kCharsetKey = QStringLiteral("conexao/charset");
const QString kLockTimeoutKey = QStringLiteral("conexao/esperabloqueio");

// "section/key" (lower case) to value. Our own reading rather than QSettings', which
// cuts a value at ";" and treats backslashes and quotes specially: a password may hold
// any of them. A value is the text after the first "=", blanks around it removed.
QHash<QString, QString> ReadIni(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(section + QLatin1Char('/') + line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return values;
}

// Written by hand so that the file exists with owner-only access before anything is in
// it, and so that it explains itself to the technician.
QByteArray DefaultFileContent(const TConnectionSettings& defaults)
{
    const QString text = QStringLiteral(
                             "; Conexão com o banco de dados Orvanta.\n"
                             "; Usuario: usuário do banco; Senha: senha desse usuário;\n"
                             "; CharSet: conjunto de caracteres da conexão (WIN1252, UTF8 ou NONE).\n"
                             "; EsperaBloqueio: segundos que a correção espera por um produto que outro\n"
                             ";   programa (um caixa aberto) está usando; 0 espera o quanto for preciso.\n"
                             "; As variáveis de ambiente ISC_USER e ISC_PASSWORD, quando definidas, valem mais.\n"
                             "[Conexao]\n"
                             "Usuario=%1\n"
                             "Senha=\n"
                             "CharSet=%2\n"
                             "EsperaBloqueio=%3\n")
                             .arg(defaults.UserName, defaults.Charset)
                             .arg(defaults.LockTimeout);
    return text.toUtf8();
}

bool CreateOwnerOnly(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return file.write(content) == content.size();
}

bool ReadableByOthers(const QString& path)
{
#ifdef Q_OS_UNIX
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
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
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/corrige-detalhes/corrige-detalhes.ini");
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

    const QHash<QString, QString> ini = ReadIni(path);
    // A line left blank means the default, except for the password, which has none.
    const auto valueOr = [&ini](const QString& key, const QString& fallback) {
        const QString value = ini.value(key);
        return value.isEmpty() ? fallback : value;
    };
    result.Settings.UserName = valueOr(kUserKey, defaults.UserName);
    result.Settings.Password = ini.value(kPasswordKey);
    result.Settings.Charset = valueOr(kCharsetKey, defaults.Charset);
    const QString lockTimeout = ini.value(kLockTimeoutKey);
    if (!lockTimeout.isEmpty()) {
        bool ok = false;
        const int seconds = lockTimeout.toInt(&ok);
        if (ok && seconds >= 0)
            result.Settings.LockTimeout = seconds;
        else
            result.Warnings << QStringLiteral("EsperaBloqueio=%1 no arquivo de configurações %2 não é um número de "
                                              "segundos (0 ou mais). Será usado %3.")
                                   .arg(lockTimeout, shownPath)
                                   .arg(defaults.LockTimeout);
    }

    const QString envUser = env.value(QStringLiteral("ISC_USER"));
    if (!envUser.isEmpty())
        result.Settings.UserName = envUser;
    const QString envPassword = env.value(QStringLiteral("ISC_PASSWORD"));
    if (!envPassword.isEmpty())
        result.Settings.Password = envPassword;
    return result;
}
