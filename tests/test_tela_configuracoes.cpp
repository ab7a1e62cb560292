// The settings as the window uses them: read anew at each "Abrir", edited in the settings
// window (Configurações, Alt+G), which writes the settings file line by line and, in a
// session without a keyring, keeps the password in the file only when the user agrees.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>

#include "app/TelaConfiguracoes.h"
#include "app/TelaPrincipal.h"
#include "db/IBTransaction.h"
#include "runtime/IniFile.h"
#include "support/CliSupport.h"
#include "support/MemoriaDoProcesso.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

using Access = TTestDatabase::Access;

// An environment variable taken away for as long as it lives, then put back.
class TSemVariavel {
public:
    // Takes the variable away at once and keeps its old value, so code running later in the
    // object's lifetime finds it unset. Only the pointer to the name is kept, so the name has to
    // outlive the object; the fixture passes string literals.
    explicit TSemVariavel(const char* nome) : FNome(nome)
    {
        // Tells an unset variable from one set to an empty value: only a set one fills FAntes, so
        // the destructor puts an empty value back but leaves an unset variable unset.
        if (qEnvironmentVariableIsSet(nome))
            FAntes = qgetenv(nome);
        qunsetenv(nome);
    }
    ~TSemVariavel()
    {
        if (FAntes)
            qputenv(FNome, *FAntes);
    }

private:
    const char* FNome;
    std::optional<QByteArray> FAntes;
};

// Has no password line and no [Diario] or [Copia] section, so the tests can see the defaults shown
// for missing keys and where a save adds new sections.
const QByteArray kArquivo = "; as configurações desta máquina\n"
                            "[Conexao]\n"
                            "Usuario=SYSDBA\n"
                            "; a senha fica no chaveiro\n"
                            "CharSet=WIN1252\n"
                            "EsperaBloqueio=20\n"
                            "Outra=valor que a ferramenta não conhece\n"
                            "\n"
                            "[Janela]\n"
                            "CopiaSeguranca=0\n";

// Members are built in the order written and destroyed in reverse: the application exists before
// any test creates a widget, and the environment variables come back before the application goes.
class JanelaConfiguracoes : public Cli {
protected:
    // The path given to File must be the one SettingsFile() names, since the permissions set here
    // and the reading in Conteudo go through SettingsFile().
    void Escreve(const QByteArray& conteudo)
    {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        File("config/corrige-detalhes/corrige-detalhes.ini", conteudo);
        QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A file that can't be opened gives a null QString, which compares equal to an empty one, so a
    // missing file and an empty file look the same to the caller.
    QString Conteudo() const
    {
        QFile f(SettingsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TTestApplication application;
    // Obtained before semSenha, declared further down, takes ISC_PASSWORD out of the environment.
    const QString senhaDoServidor = ServerPassword();
    // As over SSH or in CI: no session bus, so no keyring; the file and Abrir decide.
    const TSemVariavel semBarramento{"DBUS_SESSION_BUS_ADDRESS"};
    // The Firebird client falls back on ISC_USER and ISC_PASSWORD when it is given no login, so
    // values left in the developer's shell could decide a connection instead of the settings file.
    const TSemVariavel semSenha{"ISC_PASSWORD"};
    const TSemVariavel semUsuario{"ISC_USER"};
};

TEST_F(JanelaConfiguracoes, AChangedSettingsFileTakesEffectAtTheNextAbrir)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase banco(Access::Server);
    // The password is wrong on purpose, and the lock wait of 20 differs from the 7 written later,
    // so each of the two values shows whether the file was read again.
    Escreve("[Conexao]\nUsuario=SYSDBA\nSenha=errada\nEsperaBloqueio=20\n");
    TFileDialogRecorder dialogo;
    TMessageRecorder caixas;
    TFPrincipal tela(TConnectionSettings{}, dialogo);
    tela.LeConfiguracoesDe(SettingsFile(), {});
    QPushButton* abrir = Controle<QPushButton>(tela, "btnAbrirOrvanta");

    // The file dialog's answer has to be queued before the click, because the click asks for it
    // while it is being handled.
    dialogo.Answers.push_back(banco.ConnectionString());
    QTest::mouseClick(abrir, Qt::LeftButton);
    // An ASSERT, since the next lines index the first entry and must not run on an empty list.
    ASSERT_EQ(caixas.Entries.size(), 1u);
    EXPECT_TRUE(caixas.Entries[0].Text.endsWith(QString::fromUtf8("Confira o usuário e a senha em Configurações.")))
        << caixas.Entries[0].Text.toStdString();
    EXPECT_FALSE(TTelaPrivada::Banco(tela).Connected());

    // Changes the file behind the same open window: nothing tells the window about it, so the
    // second click can connect only by reading the file again.
    WriteIniValues(SettingsFile(), {{"Conexao", "Senha", senhaDoServidor}, {"Conexao", "EsperaBloqueio", "7"}});
    dialogo.Answers.push_back(banco.ConnectionString());
    QTest::mouseClick(abrir, Qt::LeftButton);
    // The count includes the message of the first, refused attempt; still 1 means that the second
    // attempt showed none.
    EXPECT_EQ(caixas.Entries.size(), 1u) << caixas.Entries.back().Text.toStdString();
    EXPECT_TRUE(TTelaPrivada::Banco(tela).Connected());
    EXPECT_EQ(TTelaPrivada::Transacao(tela).LockTimeout(), 7);
}

// The window shows what the file says, and Salvar changes those lines only: comments,
// unknown keys and other sections stay where they were; the file is its owner's alone.
TEST_F(JanelaConfiguracoes, SalvarWritesTheFileLineByLineKeepingTheRest)
{
    Escreve(kArquivo);
    // Opens the file to group and others after Escreve had closed it, so that the check at the end
    // proves that saving narrows the permissions and doesn't just find them narrow.
    QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
    TMessageRecorder caixas;
    TFConfiguracoes janela(SettingsFile());
    EXPECT_EQ(Controle<QLineEdit>(janela, "edtUsuario")->text(), "SYSDBA");
    EXPECT_EQ(Controle<QComboBox>(janela, "cmbConjunto")->currentText(), "WIN1252");
    EXPECT_EQ(Controle<QSpinBox>(janela, "edtEspera")->value(), 20);
    // The file has no key for the journal or the kind of copy, so these two expectations pin the
    // defaults: journal on, quick copy.
    EXPECT_TRUE(Controle<QCheckBox>(janela, "chkDiario")->isChecked());
    EXPECT_TRUE(Controle<QRadioButton>(janela, "rbtCopiaRapida")->isChecked());

    QLineEdit* usuario = Controle<QLineEdit>(janela, "edtUsuario");
    // Typing replaces the selected text; without the selection the new name would be added to
    // "SYSDBA".
    usuario->selectAll();
    QTest::keyClicks(usuario, "CAIXA");
    Controle<QComboBox>(janela, "cmbConjunto")->setCurrentText("UTF8");
    Controle<QSpinBox>(janela, "edtEspera")->setValue(45);
    QTest::keyClicks(Controle<QLineEdit>(janela, "edtPastaDiario"), "diario-da-loja");
    Controle<QCheckBox>(janela, "chkDiario")->setChecked(false);
    Controle<QRadioButton>(janela, "rbtCopiaPortatil")->setChecked(true);
    QTest::mouseClick(Controle<QPushButton>(janela, "btnSalvar"), Qt::LeftButton);

    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(caixas.Entries.empty()) << caixas.Entries.front().Text.toStdString();
    // Keys already present change in place, for example EsperaBloqueio from 20 to 45, while
    // sections the file lacked go to the end, each after a blank line. The untouched password
    // field adds no Senha line.
    EXPECT_EQ(Conteudo(), QString::fromUtf8("; as configurações desta máquina\n"
                                            "[Conexao]\n"
                                            "Usuario=CAIXA\n"
                                            "; a senha fica no chaveiro\n"
                                            "CharSet=UTF8\n"
                                            "EsperaBloqueio=45\n"
                                            "Outra=valor que a ferramenta não conhece\n"
                                            "\n"
                                            "[Janela]\n"
                                            "CopiaSeguranca=0\n"
                                            "\n"
                                            "[Diario]\n"
                                            "Diario=0\n"
                                            "JournalDir=diario-da-loja\n"
                                            "\n"
                                            "[Copia]\n"
                                            "TipoCopia=gbak\n"));
    // Masks out the two bits the test had set; an empty result means that neither group nor others
    // can read the file.
    EXPECT_EQ(QFile::permissions(SettingsFile()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST_F(JanelaConfiguracoes, CancelarWritesNothing)
{
    Escreve(kArquivo);
    TFConfiguracoes janela(SettingsFile());
    // Leaves a change pending, so that Cancelar has something to throw away.
    QTest::keyClicks(Controle<QLineEdit>(janela, "edtSenha"), "nova-senha");
    QTest::mouseClick(Controle<QPushButton>(janela, "btnCancelar"), Qt::LeftButton);
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_EQ(Conteudo(), QString::fromUtf8(kArquivo));
}

// Without a keyring the window says so and keeps the password in the file only when asked
// to; declined, nothing is written and the window stays open.
TEST_F(JanelaConfiguracoes, WithoutAKeyringThePasswordGoesToTheFileOnlyWhenTheUserAgrees)
{
    for (const bool aceita : {false, true}) {
        SCOPED_TRACE(aceita ? "accepted" : "declined");
        // Written anew in each turn, so that both answers start from a file without a password.
        Escreve(kArquivo);
        TMessageRecorder caixas;
        // Queued before the click on Salvar, as the question is asked and answered inside that
        // click.
        caixas.Answers.push_back(aceita);
        TFConfiguracoes janela(SettingsFile());
        // The declined turn checks isVisible(), which would be false for a window never shown.
        janela.show();
        QLineEdit* senha = Controle<QLineEdit>(janela, "edtSenha");
        EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
        // The semicolon, hash and quotes are characters that INI readers may take for comments or
        // quoting; the accepted turn expects them back byte for byte.
        QTest::keyClicks(senha, "p;e#r'o\"la");
        QTest::mouseClick(Controle<QPushButton>(janela, "btnSalvar"), Qt::LeftButton);

        ASSERT_EQ(caixas.Entries.size(), 1u);
        EXPECT_EQ(caixas.Entries[0].Kind, TMsgKind::Warning);
        EXPECT_TRUE(caixas.Entries[0].Text.startsWith(QString::fromUtf8("Não há chaveiro do sistema nesta sessão")))
            << caixas.Entries[0].Text.toStdString();
        EXPECT_TRUE(caixas.Entries[0].Text.contains(QString::fromUtf8("como texto, legível só por você")))
            << caixas.Entries[0].Text.toStdString();
        // The warning is about the password but must not show it.
        EXPECT_FALSE(caixas.Entries[0].Text.contains("p;e#r")) << caixas.Entries[0].Text.toStdString();
        if (aceita) {
            EXPECT_EQ(janela.result(), QDialog::Accepted);
            EXPECT_EQ(ReadIniSecret(SettingsFile(), QStringLiteral("conexao/senha")).Bytes(),
                      std::string_view("p;e#r'o\"la"));
        } else {
            EXPECT_TRUE(janela.isVisible());
            EXPECT_EQ(Conteudo(), QString::fromUtf8(kArquivo));
        }
    }
}

// Saved, the password typed leaves no copy of itself in memory: the field's characters,
// the change and the settings file's lines are overwritten before they go.
TEST_F(JanelaConfiguracoes, SavingThePasswordLeavesNoCopyOfItInMemory)
{
    // Kept masked, so that the test's own copy is only the one it searches with.
    QByteArray mascarada("\x2a\x3f\x28\x35\x36\x3b\x77\x63\x6e\x6b\x6a\x7b\x2e\x3f\x36\x3b");
    // Counts the copies of the password in the process, in UTF-8 and in UTF-16, the form QString
    // holds. The plain text exists only while the count runs: it is unmasked into local buffers,
    // which are overwritten before the lambda returns, so one call leaves nothing for the next to
    // find.
    const auto copias = [&mascarada] {
        QByteArray utf8 = mascarada;
        for (char& c : utf8)
            c = char(c ^ 0x5A);
        QString texto = QString::fromUtf8(utf8);
        QByteArray utf16(reinterpret_cast<const char*>(texto.constData()), texto.size() * qsizetype(sizeof(QChar)));
        // The QByteArray above has its own copy of these characters, so the string is wiped before
        // the search; otherwise the UTF-16 count would find one more. explicit_bzero is used
        // because a compiler may drop a plain memset on memory not read again.
        explicit_bzero(texto.data(), size_t(texto.size()) * sizeof(QChar));
        // Each search also finds its own search buffer, hence the two subtractions. With the
        // password only in the field, UTF-8 gives 1 - 1 = 0 and UTF-16 gives 2 - 1 = 1, so the sum
        // is 1.
        const int achadas = OccurrencesInMemory(utf8) - 1 + OccurrencesInMemory(utf16) - 1;
        explicit_bzero(utf8.data(), size_t(utf8.size()));
        explicit_bzero(utf16.data(), size_t(utf16.size()));
        return achadas;
    };
    Escreve(kArquivo);
    TMessageRecorder caixas;
    caixas.Answers.push_back(true);
    {
        // The inner scope destroys the window before the second count, which therefore covers what
        // the field leaves behind as well.
        TFConfiguracoes janela(SettingsFile());
        janela.show();
        QLineEdit* campo = Controle<QLineEdit>(janela, "edtSenha");
        // Unmasks and types one character at a time; keyClicks would need the whole password in a
        // string, a copy that the count would find.
        for (const char c : mascarada)
            QTest::keyClick(campo, char(c ^ 0x5A));
        // Proves that the search does find a living copy; without it, the 0 expected later could
        // come from a search that finds nothing at all.
        ASSERT_EQ(copias(), 1) << "in the field";

        QTest::mouseClick(Controle<QPushButton>(janela, "btnSalvar"), Qt::LeftButton);
        ASSERT_EQ(janela.result(), QDialog::Accepted);
    }

    EXPECT_EQ(copias(), 0);
    // Has to follow the count, because reading the password back from the file brings it into
    // memory again.
    EXPECT_FALSE(ReadIniSecret(SettingsFile(), QStringLiteral("conexao/senha")).Vazio());
}

// "Configurações" takes Alt+G, which no other control of the window takes, and opens the
// settings window on the file the window reads.
TEST_F(JanelaConfiguracoes, ConfiguracoesTakesAltGAndOpensTheSettingsWindowOnTheFileTheWindowReads)
{
    Escreve(kArquivo);
    TFileDialogRecorder dialogo;
    TMessageRecorder caixas;
    TFPrincipal tela(TConnectionSettings{}, dialogo);
    QPushButton* configuracoes = Controle<QPushButton>(tela, "btnConfiguracoes");
    // Without a settings file there is nothing to edit, so the button stays disabled until
    // LeConfiguracoesDe names one.
    EXPECT_FALSE(configuracoes->isEnabled());
    tela.LeConfiguracoesDe(SettingsFile(), {});
    EXPECT_TRUE(configuracoes->isEnabled());
    EXPECT_EQ(configuracoes->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
    // Qt reports a key sequence shared by two enabled controls as ambiguous and clicks neither, so
    // the shortcut has to be unique in the window.
    for (const QPushButton* botao : tela.findChildren<QPushButton*>())
        if (botao != configuracoes)
            EXPECT_NE(botao->shortcut(), configuracoes->shortcut()) << botao->objectName().toStdString();
    // A label can take an Alt key too, through an ampersand before the letter, so labels are
    // searched for "&g" in either case.
    for (const QLabel* rotulo : tela.findChildren<QLabel*>())
        EXPECT_FALSE(rotulo->text().contains("&g", Qt::CaseInsensitive)) << rotulo->objectName().toStdString();

    QString titulo;
    QString usuario;
    // Set before the click, because the click doesn't return until the modal window closes. The
    // timer fires in that window's own event loop, copies what it shows and rejects it, which lets
    // the click return; any other modal window would leave both strings empty.
    QTimer::singleShot(0, [&] {
        if (auto* janela = qobject_cast<TFConfiguracoes*>(QApplication::activeModalWidget())) {
            titulo = janela->windowTitle();
            usuario = Controle<QLineEdit>(*janela, "edtUsuario")->text();
            janela->reject();
        }
    });
    QTest::mouseClick(configuracoes, Qt::LeftButton);
    EXPECT_EQ(titulo, QString::fromUtf8("Configurações"));
    EXPECT_EQ(usuario, "SYSDBA");
    EXPECT_TRUE(caixas.Entries.empty());
}

TEST_F(JanelaConfiguracoes, ThePasswordCommandWithoutAKeyringSaysWhyAndStoresNothing)
{
    QProcessEnvironment env = Environment();
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    // Each case gives the input, the exit status and the start of the message: a password that
    // can't be stored ends with 1, no input at all with 2.
    for (const auto& [entrada, status, texto] :
         {std::tuple<QByteArray, int, const char*>{"segredo-9410\n", 1,
                                                   "A senha não foi guardada: não há chaveiro do "
                                                   "sistema nesta sessão"},
          std::tuple<QByteArray, int, const char*>{"", 2, "Nenhuma senha foi digitada: nada foi guardado."}}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CLI_EXECUTABLE), {"password", "--user", "CAIXA"});
        ASSERT_TRUE(p.waitForStarted());
        p.write(entrada);
        // Ends the command's input; in the second case this end of file is all it receives.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000));
        // Both streams are joined, so the password is looked for in everything the command
        // printed.
        const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), status) << saida.toStdString();
        EXPECT_TRUE(saida.startsWith(QString::fromUtf8(texto))) << saida.toStdString();
        EXPECT_FALSE(saida.contains("segredo")) << saida.toStdString();
    }
}

// Ctrl+C while the password is being typed ends the command at once, storing nothing.
TEST_F(JanelaConfiguracoes, ThePasswordCommandEndsAtCtrlCWhileWaitingForThePassword)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral(CLI_EXECUTABLE), {"password"});
    ASSERT_TRUE(p.waitForStarted());
    // No line end is sent and the channel stays open, so the command can't take the input as
    // complete.
    p.write("metade-da-se");
    // Gives the command time to start and reach its wait for input before the signal is sent.
    QThread::msleep(500);
    ::kill(pid_t(p.processId()), SIGINT);
    // The input is still open here, so ending within three seconds can come only from the signal.
    ASSERT_TRUE(p.waitForFinished(3000));
    const QString saida = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << saida.toStdString();
    EXPECT_EQ(saida, QString::fromUtf8("O programa foi interrompido por Ctrl+C (SIGINT); nada foi gravado.\n"));
}

}  // namespace
