// The password kept in a real keyring: each test runs in a D-Bus session of its own with
// GNOME Keyring's secret service unlocked (tests/support/sessao-chaveiro.sh launches it).
// A password stored by "password" or by the settings window opens a server's database
// with the settings file holding none; ISC_PASSWORD comes before the keyring, the keyring
// before the file's Senha.

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "app/TelaConfiguracoes.h"
#include "app/TelaPrincipal.h"
#include "keyring/Keyring.h"
#include "runtime/IniFile.h"
#include "startup/Arranque.h"
#include "support/CliSupport.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

using Access = TTestDatabase::Access;

// An environment variable taken away (or set) for as long as it lives, then put back.
class TVariavel {
public:
    TVariavel(const char* nome, const std::optional<QByteArray>& valor) : FNome(nome)
    {
        if (qEnvironmentVariableIsSet(nome))
            FAntes = qgetenv(nome);
        if (valor)
            qputenv(nome, *valor);
        else
            qunsetenv(nome);
    }
    ~TVariavel()
    {
        if (FAntes)
            qputenv(FNome, *FAntes);
        else
            qunsetenv(FNome);
    }

private:
    const char* FNome;
    std::optional<QByteArray> FAntes;
};

class Chaveiro : public Cli {
protected:
    Chaveiro()
    {
        EXPECT_TRUE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) << "not run by sessao-chaveiro.sh";
    }

    void EscreveConfiguracoes(const QString& senha, const QString& usuario = QStringLiteral("SYSDBA"))
    {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        File("config/corrige-detalhes/corrige-detalhes.ini",
             ("; as configurações desta máquina\n[Conexao]\nUsuario=" + usuario + "\nSenha=" + senha
              + "\n\n[Janela]\nCopiaSeguranca=0\n")
                 .toUtf8());
        QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QString LeArquivo(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TTestApplication application;
    const QString senhaDoServidor = ServerPassword();
    const TVariavel semSenhaNoAmbiente{"ISC_PASSWORD", std::nullopt};
    const TVariavel semUsuarioNoAmbiente{"ISC_USER", std::nullopt};
};

TEST_F(Chaveiro, APasswordStoredByThePasswordCommandOpensTheServersDatabaseWithoutTheFileHoldingIt)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase banco(Access::Server);
    EscreveConfiguracoes(QString());

    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral(CLI_EXECUTABLE), {"password", "--user", "SYSDBA"});
    ASSERT_TRUE(p.waitForStarted());
    p.write((senhaDoServidor + '\n').toUtf8());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QString::fromUtf8("A senha do usuário SYSDBA foi guardada no chaveiro do sistema.")))
        << saida.toStdString();
    EXPECT_FALSE(saida.contains(senhaDoServidor));
    EXPECT_TRUE(ReadIniSecret(SettingsFile(), QStringLiteral("conexao/senha")).Vazio());

    const TCliRun contagem = Run({"count", "--database", banco.ConnectionString()});
    EXPECT_EQ(contagem.Status, 0) << contagem.Err.toStdString();
    EXPECT_FALSE((contagem.Out + contagem.Err).contains(senhaDoServidor));

    // The window reads the same at "Abrir".
    TFileDialogRecorder dialogo;
    TMessageRecorder caixas;
    TFPrincipal tela(TConnectionSettings{}, dialogo);
    tela.LeConfiguracoesDe(SettingsFile(), {});
    dialogo.Answers.push_back(banco.ConnectionString());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    EXPECT_TRUE(caixas.Entries.empty()) << caixas.Entries.front().Text.toStdString();
    EXPECT_TRUE(TTelaPrivada::Banco(tela).Connected());
}

// Which password a connection takes: ISC_PASSWORD, then the keyring, then the file; and
// the next connection's, once the keyring's and the file's have changed: it is read again
// from where the first came.
struct TPrecedencia {
    const char* Caso;
    const char* Ambiente;  // nullptr: not set
    const char* Chaveiro;  // nullptr: nothing kept
    const char* Arquivo;
    const char* Usada;
    const char* Depois;
};

// GoogleTest names a case by its name rather than by its bytes.
void PrintTo(const TPrecedencia& caso, std::ostream* os)
{
    *os << caso.Caso;
}

const TPrecedencia kPrecedencias[] = {
    {"AmbienteAntesDeTudo", "do-ambiente", "do-chaveiro", "do-arquivo", "do-ambiente", "do-ambiente"},
    {"ChaveiroAntesDoArquivo", nullptr, "do-chaveiro", "do-arquivo", "do-chaveiro", "novo-do-chaveiro"},
    {"ArquivoSemChaveiro", nullptr, nullptr, "do-arquivo", "do-arquivo", "novo-do-arquivo"},
    {"ChaveiroComArquivoVazio", nullptr, "do-chaveiro", "", "do-chaveiro", "novo-do-chaveiro"},
};

class Precedencia : public Chaveiro, public ::testing::WithParamInterface<TPrecedencia> {};

TEST_P(Precedencia, ThePasswordComesFromTheEnvironmentThenTheKeyringThenTheFile)
{
    const TPrecedencia& caso = GetParam();
    // A user of each case's own, so that no case finds another's password in the keyring.
    const QString usuario = QStringLiteral("USUARIO_") + QString::fromUtf8(caso.Caso).toUpper();
    EscreveConfiguracoes(QString::fromUtf8(caso.Arquivo), usuario);
    if (caso.Chaveiro)
        ASSERT_EQ(StoreKeyringPassword(usuario, QString::fromUtf8(caso.Chaveiro)).Outcome, TKeyringOutcome::Done);
    const TVariavel ambiente("ISC_PASSWORD", caso.Ambiente ? std::optional<QByteArray>(caso.Ambiente) : std::nullopt);
    const TConfiguracoes lidas = LeConfiguracoes(SettingsFile());
    EXPECT_EQ(SenhaLida(lidas.Conexao.Password), QString::fromUtf8(caso.Usada));
    EXPECT_TRUE(lidas.Avisos.isEmpty()) << lidas.Avisos.join('\n').toStdString();

    if (caso.Chaveiro)
        ASSERT_EQ(StoreKeyringPassword(usuario, QStringLiteral("novo-do-chaveiro")).Outcome, TKeyringOutcome::Done);
    EscreveConfiguracoes(QStringLiteral("novo-do-arquivo"), usuario);
    EXPECT_EQ(SenhaLida(lidas.Conexao.Password), QString::fromUtf8(caso.Depois));
}

INSTANTIATE_TEST_SUITE_P(Casos, Precedencia, ::testing::ValuesIn(kPrecedencias),
                         [](const ::testing::TestParamInfo<TPrecedencia>& info) { return info.param.Caso; });

// Saving from the window puts the password in the keyring and takes Senha out of the file,
// whose other lines and comments stay; the next "Abrir" connects with it.
TEST_F(Chaveiro, SavingFromTheSettingsWindowKeepsThePasswordInTheKeyringAndRemovesSenhaFromTheFile)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase banco(Access::Server);
    EscreveConfiguracoes(QStringLiteral("antiga-e-errada"));
    TMessageRecorder caixas;
    {
        TFConfiguracoes janela(SettingsFile());
        QLineEdit* senha = Controle<QLineEdit>(janela, "edtSenha");
        EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
        senha->setFocus();
        QTest::keyClicks(senha, senhaDoServidor);
        QTest::mouseClick(Controle<QPushButton>(janela, "btnSalvar"), Qt::LeftButton);
        EXPECT_EQ(janela.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(caixas.Entries.empty()) << caixas.Entries.front().Text.toStdString();
    const QString arquivo = LeArquivo(SettingsFile());
    EXPECT_FALSE(arquivo.contains(QLatin1String("Senha"))) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.startsWith(QString::fromUtf8("; as configurações desta máquina\n[Conexao]\nUsuario=SYSDBA\n")))
        << arquivo.toStdString();
    EXPECT_TRUE(arquivo.contains(QLatin1String("[Janela]\nCopiaSeguranca=0\n"))) << arquivo.toStdString();
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(SettingsFile()) & outros);
    const TKeyringAnswer guardada = ReadKeyringPassword(QStringLiteral("SYSDBA"));
    EXPECT_EQ(guardada.Outcome, TKeyringOutcome::Done) << guardada.Error.toStdString();
    EXPECT_EQ(QString::fromUtf8(guardada.Password.Bytes().data()), senhaDoServidor);

    TFileDialogRecorder dialogo;
    TFPrincipal tela(TConnectionSettings{}, dialogo);
    tela.LeConfiguracoesDe(SettingsFile(), {});
    dialogo.Answers.push_back(banco.ConnectionString());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    EXPECT_TRUE(caixas.Entries.empty()) << caixas.Entries.front().Text.toStdString();
    EXPECT_TRUE(TTelaPrivada::Banco(tela).Connected());
}

}  // namespace
