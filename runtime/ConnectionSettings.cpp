/*
 * Loads the connection settings from an ini file, creating it with explanations when it is absent,
 * and lets the environment override the user and the password. Values are settled in layers:
 * built-in defaults, then the file, then ISC_USER and ISC_PASSWORD. Problems become warnings in
 * the result and do not stop the load. The password is not returned as text but as a function that
 * fetches it when called.
 */
#include "runtime/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "runtime/IniFile.h"
#include "runtime/OwnerOnlyFile.h"

namespace {

// Plain arrays, so that nothing is built before main.
constexpr char kUserKey[] = "conexao/usuario";
// The keys are looked up in a QHash, which tells upper from lower case, so they must match those
// of ReadIniFile letter for letter, whatever the spelling in the template below.
constexpr char kPasswordKey[] = "conexao/senha";
constexpr char kCharsetKey[] = "conexao/charset";
constexpr char kLockTimeoutKey[] = "conexao/esperabloqueio";

// Written by hand so that the file exists with owner-only access before anything is in
// it, and so that it explains itself to the technician.
QByteArray DefaultFileContent(const TConnectionSettings& defaults)
{
    // The first arg call fills %1 and %2 together and the second fills the lowest marker left, %3.
    // A new marker has to keep that order. Senha is written empty, for the technician to fill in.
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
                             "EsperaBloqueio=%3\n"
                             "\n"
                             "; Diário das correções, que permite desfazê-las (corrige-detalhes-cli undo).\n"
                             "; Diario: 1 mantém o diário, 0 desliga. JournalDir: pasta do diário; vazia, a\n"
                             ";   pasta de dados do usuário (~/.local/share/corrige-detalhes).\n"
                             "[Diario]\n"
                             "Diario=1\n"
                             "JournalDir=\n")
                             .arg(defaults.UserName, defaults.Charset)
                             .arg(defaults.LockTimeout);
    return text.toUtf8();
}

bool ReadableByOthers(const QString& path)
{
#ifdef Q_OS_UNIX
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    // Either bit is enough: a file with mode 640 or 604 counts as readable by others, one with 600
    // does not.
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
    // On Linux this is normally ~/.config/corrige-detalhes/corrige-detalhes.ini, and
    // XDG_CONFIG_HOME moves it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/corrige-detalhes/corrige-detalhes.ini");
}

TSettingsLoad LoadConnectionSettings(const QString& path, const QProcessEnvironment& env)
{
    TSettingsLoad result;
    const TConnectionSettings defaults;
    const QString shownPath = QDir::toNativeSeparators(path);

    // The folder is made first, since the file cannot be created in a missing one. A file just
    // created is then read below like any other.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!CreateOwnerOnlyFile(path, DefaultFileContent(defaults)))
            result.Warnings << QStringLiteral("Não foi possível criar o arquivo de configurações %1. "
                                              "Serão usados os valores padrão.")
                                   .arg(shownPath);
    } else if (ReadableByOthers(path)) {
        // The user is told, but the file is still used: its permissions are left as they are.
        result.Warnings << QStringLiteral("O arquivo de configurações %1 pode ser lido por outros usuários. "
                                          "Ele guarda a senha do banco de dados: deixe-o legível só pelo seu "
                                          "dono (chmod 600).")
                               .arg(shownPath);
    }

    const QHash<QString, QString> ini = ReadIniFile(path);
    // A line left blank means the default, except for the password, which has none.
    const auto valueOr = [&ini](const char* key, const QString& fallback) {
        // A missing key and a blank line both give an empty string here, so both take the
        // fallback.
        const QString value = ini.value(QLatin1String(key));
        return value.isEmpty() ? fallback : value;
    };
    result.Settings.UserName = valueOr(kUserKey, defaults.UserName);
    result.Settings.Charset = valueOr(kCharsetKey, defaults.Charset);
    const QString lockTimeout = ini.value(QLatin1String(kLockTimeoutKey));
    // A blank or missing line leaves LockTimeout untouched, without a warning.
    if (!lockTimeout.isEmpty()) {
        bool ok = false;
        const int seconds = lockTimeout.toInt(&ok);
        // 0 and 30 are accepted; -1, 10s and abc leave LockTimeout untouched and are reported with
        // the default in use.
        if (ok && seconds >= 0)
            result.Settings.LockTimeout = seconds;
        else
            result.Warnings << QStringLiteral("EsperaBloqueio=%1 no arquivo de configurações %2 não é um número de "
                                              "segundos (0 ou mais). Será usado %3.")
                                   .arg(lockTimeout, shownPath)
                                   .arg(defaults.LockTimeout);
    }

    // Read after the file, so that the variables win. An empty variable counts as not set. User
    // and password are decided separately: with ISC_USER alone, the password still comes from the
    // file.
    const QString envUser = env.value(QStringLiteral("ISC_USER"));
    if (!envUser.isEmpty())
        result.Settings.UserName = envUser;
    QString envPassword = env.value(QStringLiteral("ISC_PASSWORD"));
    // The answer is taken before ApagaTexto gets the text; from here on the flag is all that is
    // used of this copy.
    const bool passwordInEnv = !envPassword.isEmpty();
    ApagaTexto(envPassword);
    // Both functions capture by value, because they may be called after this one has returned and
    // its arguments are gone. The one for the file asks ReadIniSecret at the time of the call, so
    // it does not depend on the ini values read above.
    if (passwordInEnv)
        result.Settings.Password = [env] {
            // A local copy is needed because DoTexto is given a named variable, not the temporary
            // that value returns.
            QString password = env.value(QStringLiteral("ISC_PASSWORD"));
            return TSegredo::DoTexto(password);
        };
    else
        result.Settings.Password = [path] { return ReadIniSecret(path, QLatin1String(kPasswordKey)); };
    return result;
}
