// The connection password never reaches an error text or a text the settings produce.

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "db/IBDatabase.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"
#include "support/TestSupport.h"

namespace {

// Distinctive, so that no text holds it by chance, with characters that quoting or
// escaping would change; its pieces are checked too, so that a mangled copy is caught.
const QString kSenha = QStringLiteral("Zq7;p\u00e9rola'\"cinza#9410");
const QStringList kPedacos = {kSenha, QStringLiteral("Zq7"), QStringLiteral("p\u00e9rola"),
                              QStringLiteral("cinza#9410")};

void ExpectNoPassword(const QString& text)
{
    for (const QString& pedaco : kPedacos)
        EXPECT_FALSE(text.contains(pedaco)) << "\"" << pedaco << "\" in: " << text;
}

// The text of the error a failed open raises.
QString OpenError(const QString& databaseName)
{
    TIBDatabase db;
    db.SetDatabaseName(databaseName);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    db.SetPassword(SenhaFixa(kSenha));
    try {
        db.Open();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), e.Message());
        return e.Message();
    }
    ADD_FAILURE() << "opened " << databaseName;
    return QString();
}

TEST(Segredos, FailedServerLoginDoesNotShowThePassword)
{
    NEEDS_LOCAL_SERVER(TTestDatabase::Access::Server);
    TTestDatabase banco(TTestDatabase::Access::Server);

    const QString erro = OpenError(banco.ConnectionString());

    // The server's own refusal, not some other failure.
    EXPECT_TRUE(erro.contains(QStringLiteral("user name and password are not defined"))) << erro;
    ExpectNoPassword(erro);
}

TEST(Segredos, FailedEmbeddedOpenDoesNotShowThePassword)
{
    QTemporaryDir pasta;
    const QString naoBanco = pasta.filePath(QStringLiteral("texto.fdb"));
    QFile f(naoBanco);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();

    for (const QString& caminho : {pasta.filePath(QStringLiteral("ausente.fdb")), naoBanco}) {
        const QString erro = OpenError(caminho);
        EXPECT_FALSE(erro.isEmpty()) << caminho;
        ExpectNoPassword(erro);
    }
}

// Every situation in which reading the settings warns, with the password in the file,
// in the environment, or both.
TEST(Segredos, SettingsWarningsDoNotShowThePassword)
{
    QTemporaryDir pasta;
    const QString legivel = pasta.filePath(QStringLiteral("legivel.ini"));
    QFile f(legivel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QStringLiteral("[Conexao]\nUsuario=SYSDBA\nSenha=") + kSenha + QLatin1Char('\n')).toUtf8());
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    // A folder that is a file: the missing settings file cannot be created there.
    const QString impossivel = legivel + QStringLiteral("/corrige-detalhes.ini");

    QProcessEnvironment comSenha;
    comSenha.insert(QStringLiteral("ISC_PASSWORD"), kSenha);

    const struct {
        QString Caminho;
        QProcessEnvironment Ambiente;
    } casos[] = {{legivel, QProcessEnvironment()}, {legivel, comSenha}, {impossivel, comSenha}};

    for (const auto& caso : casos) {
        const TSettingsLoad lido = LoadConnectionSettings(caso.Caminho, caso.Ambiente);
        ASSERT_EQ(lido.Warnings.size(), 1) << caso.Caminho;
        EXPECT_EQ(SenhaLida(lido.Settings.Password), kSenha);
        ExpectNoPassword(lido.Warnings.join(QLatin1Char('\n')));
    }
}

}  // namespace
