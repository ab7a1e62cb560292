// The backup box: "Converter" first takes the database's backup next to it, and a failed
// backup writes nothing; the box is remembered in the settings file.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "journal/Diario.h"
#include "runtime/FormatSettings.h"
#include "support/CopiaRestaurada.h"
#include "support/ProcessSupport.h"
#include "support/TelaSupport.h"

namespace {

// The table name is put into the SQL as it stands, because a query parameter can't stand for a
// table. With no row returned, value(0) gives an empty value and the result is 0.
int Conta(const QString& banco, const char* tabela)
{
    return Linhas(banco, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).value(0).toInt();
}

// Seeds one closed database file which the tests copy, so that each conversion works on a copy in
// pasta and the journal goes to a folder apart from it.
class CopiaSeguranca : public TTelaTest {
protected:
    CopiaSeguranca()
    {
        // The format settings are global; formatos, a member, is already built when this body
        // changes them.
        FormatSettings() = BrazilianFormatSettings();
        // The second list names the products that already have their detail row: 1 of 3 here, so a
        // conversion has 2 rows to add.
        t.SeedProducts({"000001", "000002", "000003"}, {"000002"});
        // Closed before NovoBanco copies the file, so that the copy isn't taken from a database in
        // use.
        t.Db().Close();
        tela.SetDiario({true, diario.path()});
        Controle<QCheckBox>(tela, "chkCopiaSeguranca")->setChecked(true);
        tela.show();
    }
    // A database in a folder of its own, named LOJA.FB, with 2 of its 3 products incomplete.
    QString NovoBanco()
    {
        // The folder holds nothing but the database, which lets the tests count its entries to
        // find the backup and any leftover.
        QDir(pasta.path()).mkdir(QStringLiteral("loja"));
        const QString banco = pasta.path() + QStringLiteral("/loja/LOJA.FB");
        // QFile::copy doesn't overwrite, so a second call in the same test would fail here.
        EXPECT_TRUE(QFile::copy(t.FilePath(), banco));
        return banco;
    }
    // Goes the user's way: open, type the code, convert. The callers read the messages and the
    // folder right afterwards, so they rely on the run being over when the last click returns.
    void Converte(const QString& banco)
    {
        dialogo.Answers.push_back(banco);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
        QTest::keyClicks(Controle<QLineEdit>(tela, "edtCSOSN"), "102");
        QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    }

    TFormatSettingsGuard formatos;
    QTemporaryDir pasta;
    QTemporaryDir diario;
    TTestDatabase t;
};

TEST_F(CopiaSeguranca, TheBoxStartsTickedBelowTheProductsOne)
{
    // A new window, because the fixture has ticked the box of its own one and would hide the
    // starting state.
    TFPrincipal nova{TConnectionSettings{}, dialogo};
    auto* caixa = Controle<QCheckBox>(nova, "chkCopiaSeguranca");
    EXPECT_TRUE(caixa->isChecked());
    EXPECT_EQ(caixa->text(), QString::fromUtf8("Fazer cópia de segurança antes de gravar"));
    const QRect produtos = Controle<QCheckBox>(nova, "chkAtualizaProdutos")->geometry();
    EXPECT_EQ(caixa->x(), produtos.x());
    EXPECT_GE(caixa->y(), produtos.bottom());
    EXPECT_LE(caixa->geometry().bottom(), Controle<QLabel>(nova, "Label1")->y());
}

// The settings' kind of copy: none set is the physical copy.
struct TTipoDaJanela {
    // Becomes the last part of the test's name, where googletest accepts letters and digits but no
    // spaces or hyphens.
    const char* Name;
    const char* Ini;  // the settings file; null: none
    // With its dot, as the tests append it to file names and patterns.
    const char* Extensao;
};

class CopiaDoTipo : public CopiaSeguranca, public ::testing::WithParamInterface<TTipoDaJanela> {
protected:
    CopiaDoTipo()
    {
        // Leaves the fixture's window without a settings file, which is the case where the default
        // kind of copy applies.
        if (!GetParam().Ini)
            return;
        // Kept outside the "loja" folder, whose entries the tests count.
        const QString arquivo = pasta.path() + "/corrige-detalhes.ini";
        QFile ini(arquivo);
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // The journal where the fixture's window keeps it.
        ini.write(QByteArray(GetParam().Ini) + "[Diario]\nDiario=1\nJournalDir=" + diario.path().toUtf8() + "\n");
        // Closing flushes the text to disk before the window reads the file by its path.
        ini.close();
        ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Read at each "Abrir", as the window reads the settings.
        tela.LeConfiguracoesDe(arquivo, {});
    }
    QString Extensao() const { return QLatin1String(GetParam().Extensao); }
};

TEST_P(CopiaDoTipo, TickedConverterTakesARestorableBackupNextToTheDatabaseThenRuns)
{
    const QString banco = NovoBanco();
    // Taken before the conversion, to be compared with what the backup restores to.
    const QString antes = EveryTable(banco);

    Converte(banco);

    ASSERT_EQ(mensagens.Entries.size(), 1u) << mensagens.Entries[0].Text;
    EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QString::fromUtf8("Correção concluída com sucesso!"));
    // The 1 detail row seeded plus the 2 that the conversion adds.
    EXPECT_EQ(Conta(banco, "PRODUTODETALHE"), 3);
    const QStringList copias = QDir(pasta.path() + "/loja").entryList({"*" + Extensao()}, QDir::Files);
    ASSERT_EQ(copias.size(), 1) << copias.join(", ");
    // The backslash at the end of the literal joins the extension's dot, so ".nbk" becomes "\.nbk"
    // and matches a real dot only. The digits are the date and time, as in yyyyMMdd-HHmmss.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^LOJA-antes-\\d{8}-\\d{6}\\") + Extensao() + "$")
                    .match(copias[0])
                    .hasMatch())
        << copias[0];
    // The database and its copy: no temporary file of the backup stays behind.
    EXPECT_EQ(QDir(pasta.path() + "/loja").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    const QString copia = pasta.path() + "/loja/" + copias[0];

    QString saida;
    const QString restaurado = pasta.path() + "/restaurado.fdb";
    ASSERT_TRUE(RestoreCopy(QString(), copia, restaurado, saida)) << saida;
    // Together with the row count below, shows that the copy was taken before the first write: it
    // holds 1 detail row, while the converted database holds 3.
    EXPECT_EQ(EveryTable(restaurado), antes);
    EXPECT_EQ(Conta(restaurado, "PRODUTODETALHE"), 1);

    TDiario lido(diario.path());
    const std::vector<TExecucao> execucoes = lido.Execucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    EXPECT_EQ(execucoes[0].Estado, TEstadoExecucao::Confirmada);
    // The journal keeps the full path of the copy, which ties the run to the backup taken for it.
    EXPECT_EQ(execucoes[0].Copia, copia);
}

TEST_P(CopiaDoTipo, AnExistingFileIsNeverReplaced)
{
    const QString banco = NovoBanco();
    // Every name the backup could take in the next seconds is taken already.
    QStringList ocupados;
    const QDateTime agora = QDateTime::currentDateTime();
    // Covers the current second and the four after it, so the backup has to start within that time
    // to meet a taken name.
    for (int s = 0; s < 5; ++s) {
        const QString nome = pasta.path() + "/loja/LOJA-antes-" + agora.addSecs(s).toString("yyyyMMdd-HHmmss")
                             + Extensao();
        QFile ocupado(nome);
        ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
        ocupado.write("ocupado");
        ocupados << nome;
    }

    Converte(banco);

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QString::fromUtf8("Correção concluída com sucesso!"));
    for (const QString& nome : ocupados) {
        QFile ocupado(nome);
        ASSERT_TRUE(ocupado.open(QIODevice::ReadOnly));
        EXPECT_EQ(ocupado.readAll(), QByteArray("ocupado")) << nome.toStdString();
    }
    // The 5 files put there plus the new backup.
    EXPECT_EQ(QDir(pasta.path() + "/loja").entryList({"*" + Extensao()}, QDir::Files).size(), 6);
    TDiario lido(diario.path());
    ASSERT_EQ(lido.Execucoes().size(), 1u);
    // A taken name gets a number before the extension, so the copy ends in "-2.nbk" or "-2.fbk",
    // and the journal records the name really used.
    EXPECT_TRUE(lido.Execucoes()[0].Copia.endsWith("-2" + Extensao())) << lido.Execucoes()[0].Copia;
}

// The first two cases expect the same extension: leaving the setting out must give the same copy
// as asking for nbackup. Each TEST_P above runs once for each of the three.
INSTANTIATE_TEST_SUITE_P(Casos, CopiaDoTipo,
                         ::testing::Values(TTipoDaJanela{"NoSettingTheQuickCopy", nullptr, ".nbk"},
                                           TTipoDaJanela{"Nbackup", "[Copia]\nTipoCopia=nbackup\n", ".nbk"},
                                           TTipoDaJanela{"Gbak", "[Copia]\nTipoCopia=gbak\n", ".fbk"}),
                         [](const ::testing::TestParamInfo<TTipoDaJanela>& info) { return info.param.Name; });

// Nothing to write, no copy: every product has its detail row already.
TEST_F(CopiaSeguranca, NoCopyWhenNoProductLacksItsDetail)
{
    TTestDatabase completo;
    // Both products are in both lists, so the run has no row to add.
    completo.SeedProducts({"000001", "000002"}, {"000001", "000002"});
    completo.Db().Close();
    QDir(pasta.path()).mkdir(QStringLiteral("loja"));
    const QString banco = pasta.path() + QStringLiteral("/loja/LOJA.FB");
    ASSERT_TRUE(QFile::copy(completo.FilePath(), banco));

    Converte(banco);

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QString::fromUtf8("Correção concluída com sucesso!"));
    // The run still reports success, but the folder holds the database alone.
    EXPECT_EQ(QDir(pasta.path() + "/loja").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"LOJA.FB"});
}

TEST_F(CopiaSeguranca, AFailedBackupShowsWhyAndWritesNothing)
{
    const QString banco = NovoBanco();
    // The steps of Converte are written out here because the folder has to be moved between
    // opening and converting.
    dialogo.Answers.push_back(banco);
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtCSOSN"), "102");
    // The database's folder goes away under the open connection: no backup can be
    // written there, while the run itself could still write through the connection.
    ASSERT_TRUE(QDir(pasta.path()).rename("loja", "mudou"));

    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    // Moved back before the checks, as Conta below opens the database by its first path.
    ASSERT_TRUE(QDir(pasta.path()).rename("mudou", "loja"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(mensagens.Entries[0].Text.startsWith(QString::fromUtf8("A cópia de segurança ")))
        << mensagens.Entries[0].Text;
    EXPECT_TRUE(mensagens.Entries[0].Text.contains(QString::fromUtf8("falhou; nada foi gravado no banco")))
        << mensagens.Entries[0].Text;
    // Still the one seeded row, so the run stopped before writing through the connection that was
    // open all along.
    EXPECT_EQ(Conta(banco, "PRODUTODETALHE"), 1);
    // A journal that was never created and one without runs both pass; the file is looked for
    // first, so TDiario is built only when it exists.
    EXPECT_FALSE(QFile::exists(TDiario::ArquivoDoDiario(diario.path())) && !TDiario(diario.path()).Execucoes().empty());
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
}

TEST_F(CopiaSeguranca, TheBoxIsRememberedInTheSettingsFileAndTheRestOfItKept)
{
    const QString arquivo = pasta.path() + "/corrige-detalhes.ini";
    QFile ini(arquivo);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The password holds a semicolon, a backslash, an equals sign and quotes, which a rewrite of
    // the whole file could escape or cut; the line has to come back exactly as it was.
    ini.write("[Conexao]\nUsuario=SYSDBA\nSenha=a;b\\c=\"d\"\n");
    ini.close();
    ASSERT_TRUE(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    TFPrincipal primeira{TConnectionSettings{}, dialogo};
    primeira.SetArquivoConfiguracoes(arquivo);
    ASSERT_TRUE(Controle<QCheckBox>(primeira, "chkCopiaSeguranca")->isChecked());
    // click() acts as the user does and emits clicked, which setChecked() would not. The next
    // window reads the file while this one is still open, so the choice must be saved at the click
    // and not on closing.
    Controle<QCheckBox>(primeira, "chkCopiaSeguranca")->click();

    TFPrincipal segunda{TConnectionSettings{}, dialogo};
    segunda.SetArquivoConfiguracoes(arquivo);
    EXPECT_FALSE(Controle<QCheckBox>(segunda, "chkCopiaSeguranca")->isChecked());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The missing section is added at the end after a blank line, and the lines before it keep
    // every byte.
    EXPECT_EQ(QString::fromUtf8(ini.readAll()),
              QStringLiteral("[Conexao]\nUsuario=SYSDBA\nSenha=a;b\\c=\"d\"\n\n[Janela]\nCopiaSeguranca=0\n"));
    ini.close();
    // Saving the box must not open to others a file that holds a password.
    EXPECT_EQ(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Ticks the box again, now with the key already in the file, so the third window shows that a
    // stored 0 can be turned back.
    Controle<QCheckBox>(segunda, "chkCopiaSeguranca")->click();
    TFPrincipal terceira{TConnectionSettings{}, dialogo};
    terceira.SetArquivoConfiguracoes(arquivo);
    EXPECT_TRUE(Controle<QCheckBox>(terceira, "chkCopiaSeguranca")->isChecked());
    EXPECT_TRUE(mensagens.Entries.empty());
}

}  // namespace
