// What the window remembers between starts (values, boxes, databases and their folder),
// the value sets it saves and loads in the command line's --params form, and the guide F1
// shows.

#include <QCheckBox>
#include <QCompleter>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/FileDialog.h"
#include "app/MemoriaJanela.h"
#include "app/TelaAjuda.h"
#include "app/TelaPrincipal.h"
#include "support/CliSupport.h"
#include "support/TelaSupport.h"

namespace {

class Memoria : public Cli {
protected:
    // A window as the program makes it, over the settings file in the test's home.
    std::unique_ptr<TFPrincipal> Janela()
    {
        auto janela = std::make_unique<TFPrincipal>(TConnectionSettings{}, dialogo);
        janela->SetArquivoConfiguracoes(SettingsFile());
        janela->show();
        return janela;
    }
    static QLineEdit* Campo(TFPrincipal& janela, const char* nome) { return Controle<QLineEdit>(janela, nome); }
    static void Digita(TFPrincipal& janela, const char* nome, const QString& texto)
    {
        QTest::keyClicks(Campo(janela, nome), texto);
    }
    // The twenty fields' texts as KEY=VALUE in the window's order.
    static QStringList Campos(TFPrincipal& janela)
    {
        TStringList valores;
        janela.pCarregaParametros(valores);
        QStringList linhas;
        for (const auto& [chave, valor] : kTypical)
            linhas << QLatin1String(chave) + '=' + valores.Values(QLatin1String(chave));
        return linhas;
    }
    void DigitaTipicos(TFPrincipal& janela)
    {
        for (const auto& [chave, valor] : kTypical)
            Digita(janela, CampoDaChave(chave), QString::fromUtf8(valor));
    }
    static QStringList Tipicos()
    {
        QStringList linhas;
        for (const auto& [chave, valor] : kTypical)
            linhas << QLatin1String(chave) + '=' + QString::fromUtf8(valor);
        return linhas;
    }

    TTestApplication application;
    TFileDialogRecorder dialogo;
};

TEST_F(Memoria, TheValuesAndBothBoxesAreRememberedAcrossTwoStartsButNeverThePassword)
{
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    const QByteArray senha = "[Conexao]\nPassword=s;e\\gr\"edo\n";
    File("config/corrige-detalhes/corrige-detalhes.ini", senha);
    {
        const std::unique_ptr<TFPrincipal> primeira = Janela();
        DigitaTipicos(*primeira);
        Controle<QCheckBox>(*primeira, "chkAtualizaProdutos")->setChecked(true);
        Controle<QCheckBox>(*primeira, "chkCopiaSeguranca")->setChecked(false);
        // A value typed again is remembered as it ends.
        QTest::keyClick(Campo(*primeira, "edtLucroST"), Qt::Key_Backspace);
        QTest::keyClick(Campo(*primeira, "edtLucroST"), Qt::Key_Backspace);
        Digita(*primeira, "edtLucroST", "25");
    }
    const std::unique_ptr<TFPrincipal> segunda = Janela();
    EXPECT_EQ(Campos(*segunda), Tipicos());
    EXPECT_TRUE(Controle<QCheckBox>(*segunda, "chkAtualizaProdutos")->isChecked());
    EXPECT_FALSE(Controle<QCheckBox>(*segunda, "chkCopiaSeguranca")->isChecked());
    // The password's lines as the technician wrote them, and nowhere else.
    const QByteArray ini = [&] {
        QFile f(SettingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(ini.startsWith(senha)) << ini.constData();
    EXPECT_EQ(ini.count("edo"), 1) << ini.constData();
}

TEST_F(Memoria, AValueTheFieldCouldNotHoldIsNotShown)
{
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    File("config/corrige-detalhes/corrige-detalhes.ini", "[Valores]\nCST=12345\nALIQICMS=7.5\nCODCSOSN=102\n");
    const std::unique_ptr<TFPrincipal> janela = Janela();
    EXPECT_EQ(Campo(*janela, "edtCST")->text(), QString());
    EXPECT_EQ(Campo(*janela, "edtAliqICMS")->text(), QString());
    EXPECT_EQ(Campo(*janela, "edtCSOSN")->text(), QStringLiteral("102"));
}

// The file dialog starts in the folder of the last database opened, offers the last ones
// again (a server's too), and remembers across starts.
TEST_F(Memoria, TheDialogStartsInTheLastDatabasesFolderAndOffersTheLastOnes)
{
    TTestDatabase a, b;
    a.Db().Close();
    b.Db().Close();
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    File("config/corrige-detalhes/corrige-detalhes.ini",
         "[Recentes]\nBanco1=loja01:/dados/ORVANTA.FB\nBanco2=/pasta/que/sumiu/LOJA.FB\n");
    {
        const std::unique_ptr<TFPrincipal> janela = Janela();
        dialogo.Answers = {a.FilePath(), b.FilePath(), std::nullopt};
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(Controle<QPushButton>(*janela, "btnAbrirOrvanta"), Qt::LeftButton);
        ASSERT_EQ(dialogo.Calls.size(), 3u);
        // Only a server and a folder that is gone: home.
        EXPECT_EQ(dialogo.Calls[0].InitialDir, QDir::homePath());
        EXPECT_EQ(dialogo.Calls[0].Recent, (QStringList{"loja01:/dados/ORVANTA.FB", "/pasta/que/sumiu/LOJA.FB"}));
        EXPECT_EQ(dialogo.Calls[1].InitialDir, QFileInfo(a.FilePath()).absolutePath());
        EXPECT_EQ(dialogo.Calls[2].InitialDir, QFileInfo(b.FilePath()).absolutePath());
        EXPECT_EQ(dialogo.Calls[2].Recent,
                  (QStringList{b.FilePath(), a.FilePath(), "loja01:/dados/ORVANTA.FB", "/pasta/que/sumiu/LOJA.FB"}));
        // The cancel left b open.
        EXPECT_EQ(TTelaPrivada::Banco(*janela).DatabaseName(), b.FilePath());
        EXPECT_TRUE(TTelaPrivada::Banco(*janela).Connected());
        TTelaPrivada::Transacao(*janela).SetActive(false);
        TTelaPrivada::Banco(*janela).Close();
    }
    dialogo.Calls.clear();
    const std::unique_ptr<TFPrincipal> outra = Janela();
    QTest::mouseClick(Controle<QPushButton>(*outra, "btnAbrirOrvanta"), Qt::LeftButton);
    ASSERT_EQ(dialogo.Calls.size(), 1u);
    EXPECT_EQ(dialogo.Calls[0].InitialDir, QFileInfo(b.FilePath()).absolutePath());
    EXPECT_EQ(dialogo.Calls[0].Recent.value(0), b.FilePath());
}

TEST(PastaInicial, TheSampleBesideTheProgramElseHome)
{
    QTemporaryDir programa;
    EXPECT_EQ(PastaInicialDoDialogo({}, programa.path()), QDir::homePath());
    QFile exemplo(programa.path() + "/EXEMPLO.FB");
    ASSERT_TRUE(exemplo.open(QIODevice::WriteOnly));
    exemplo.close();
    EXPECT_EQ(PastaInicialDoDialogo({}, programa.path()), programa.path());
    EXPECT_EQ(PastaInicialDoDialogo({"srv:/x/Y.FB"}, programa.path()), programa.path());
    // A database remembered comes first.
    QTemporaryDir loja;
    EXPECT_EQ(PastaInicialDoDialogo({"srv:/x/Y.FB", loja.path() + "/LOJA.FB"}, programa.path()), loja.path());
}

// The real dialog with the recent databases: their folders in its history, every one of
// them as a completion of the name field, the newest one in that field.
TEST(DialogoRecentes, OffersTheRecentDatabasesAgain)
{
    TTestApplication application;
    QTemporaryDir a, b;
    const QStringList recentes = {"loja01:/dados/ORVANTA.FB", a.path() + "/LOJA.FB", b.path() + "/OUTRA.FB",
                                  a.path() + "/VELHA.FB"};
    TOpenDialog dialogo(nullptr, a.path(), QStringLiteral("*.FB"), QStringLiteral("*.FB"), recentes);
    EXPECT_EQ(dialogo.history(), (QStringList{a.path(), b.path()}));
    auto* nome = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), QStringLiteral("loja01:/dados/ORVANTA.FB"));
    ASSERT_NE(nome->completer(), nullptr);
    auto* modelo = qobject_cast<QStringListModel*>(nome->completer()->model());
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(modelo->stringList(), recentes);
    // Chosen as it stands, the server's database is what the dialog gives.
    dialogo.accept();
    EXPECT_EQ(dialogo.ChosenDatabase(), QStringLiteral("loja01:/dados/ORVANTA.FB"));
}

// A value set saved from the window is the command line's --params file: loaded back into
// a window, and run by the command line.
TEST_F(Memoria, AValueSetSavedLoadsBackAndRunsFromTheCommandLine)
{
    const QString arquivo = home.path() + "/simples-nacional.txt";
    {
        TFPrincipal janela{TConnectionSettings{}, dialogo};
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        DigitaTipicos(janela);
        // An empty field goes into the file too.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(Campo(janela, "edtLucroST"), Qt::Key_Backspace);
        dialogo.SaveAnswers = {arquivo};
        QTest::mouseClick(Controle<QPushButton>(janela, "btnSalvarValores"), Qt::LeftButton);
    }
    ASSERT_EQ(dialogo.Suggested.size(), 1u);
    EXPECT_TRUE(dialogo.Suggested[0].endsWith("/valores.txt")) << dialogo.Suggested[0].toStdString();
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Text, QStringLiteral("Valores salvos em %1.").arg(arquivo));
    QStringList esperado = Tipicos();
    esperado.replaceInStrings(QRegularExpression("^LUCROST=.*"), "LUCROST=");
    // In the window's order (the typical values' own), each key once, an empty field as KEY=.
    EXPECT_EQ(ReadLines(arquivo), esperado);

    boxes.Entries.clear();
    TFPrincipal outra{TConnectionSettings{}, dialogo};
    outra.show();
    QApplication::setActiveWindow(&outra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    Digita(outra, "edtLucroST", "12");
    dialogo.Answers = {arquivo};
    QTest::mouseClick(Controle<QPushButton>(outra, "btnCarregarValores"), Qt::LeftButton);
    ASSERT_EQ(dialogo.Calls.size(), 1u);
    EXPECT_EQ(dialogo.Calls[0].Description, QStringLiteral("Valores (*.txt)"));
    EXPECT_EQ(Campos(outra), esperado);
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Text, QStringLiteral("Valores carregados de %1.").arg(arquivo));

    // The command line runs the same file.
    TTestDatabase pelaLinha, pelaJanela;
    pelaLinha.SeedProducts({"000001", "000002"}, {"000001"});
    pelaLinha.Db().Close();
    pelaJanela.SeedProducts({"000001", "000002"}, {"000001"});
    const TCliRun run =
        Run({"run", "--database", pelaLinha.ConnectionString(), "--update-products", "--params", arquivo});
    ASSERT_EQ(run.Status, 0) << run.Err;
    TStringList valores;
    outra.pCarregaParametros(valores);
    ASSERT_TRUE(WindowRun(pelaJanela, valores, true));
    pelaJanela.Db().Close();
    EXPECT_EQ(Table(pelaLinha, "PRODUTODETALHE"), Table(pelaJanela, "PRODUTODETALHE"));
    EXPECT_EQ(Table(pelaLinha, "PRODUTO"), Table(pelaJanela, "PRODUTO"));
}

struct TRecusa {
    const char* Nome;
    const char* Conteudo;
    std::vector<const char*> Mensagem;
};

const TRecusa kRecusas[] = {
    {"UnknownKey", "CST=60\nALIQ=1\n", {"Nenhum valor foi carregado.", "linha 2", "Chave desconhecida", "ALIQ"}},
    {"BadValue", "CST=60\nALIQPIS=1a\n", {"Nenhum valor foi carregado.", "ALIQPIS", "linha 2", "\"a\""}},
    {"TooLong", "CST=1234\n", {"Nenhum valor foi carregado.", "CST", "no máximo 3"}},
    {"NoPair", "\n\n", {"Nenhum valor foi carregado.", "não tem nenhuma linha CHAVE=VALOR"}},
    {"KeyTwice", "CST=60\ncst=10\n", {"a chave CST já foi dada com outro valor"}},
};

class Recusa : public Memoria, public ::testing::WithParamInterface<TRecusa> {};

// Refused by the command line's rules, named, and nothing loaded: the fields keep theirs.
TEST_P(Recusa, ALoadRefusedNamesWhyAndLoadsNothing)
{
    const TRecusa& c = GetParam();
    const QString arquivo = File("valores.txt", c.Conteudo);
    TFPrincipal janela{TConnectionSettings{}, dialogo};
    janela.show();
    DigitaTipicos(janela);
    dialogo.Answers = {arquivo};
    QTest::mouseClick(Controle<QPushButton>(janela, "btnCarregarValores"), Qt::LeftButton);
    EXPECT_EQ(Campos(janela), Tipicos());
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Error);
    for (const char* parte : c.Mensagem)
        EXPECT_TRUE(boxes.Entries[0].Text.contains(QString::fromUtf8(parte))) << boxes.Entries[0].Text.toStdString();
    // And the command line says the same of the same file.
    const TCliRun run = Run({"run", "--database", "/nao/importa.FB", "--params", arquivo});
    EXPECT_EQ(run.Status, 2);
    for (const char* parte : c.Mensagem) {
        if (QByteArray(parte) != "Nenhum valor foi carregado.") {
            EXPECT_TRUE(run.Err.contains(QString::fromUtf8(parte))) << run.Err.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Recusa, ::testing::ValuesIn(kRecusas),
                         [](const ::testing::TestParamInfo<TRecusa>& info) { return std::string(info.param.Nome); });

// The new buttons' mnemonics: Alt+V, Alt+R, Alt+U, clashing with none of the window's.
TEST_F(Memoria, TheValueSetAndHelpButtonsHaveMnemonicsOfTheirOwn)
{
    TFPrincipal janela{TConnectionSettings{}, dialogo};
    EXPECT_EQ(Controle<QPushButton>(janela, "btnSalvarValores")->text(), QStringLiteral("Sal&var valores..."));
    EXPECT_EQ(Controle<QPushButton>(janela, "btnCarregarValores")->text(), QStringLiteral("Ca&rregar valores..."));
    EXPECT_EQ(Controle<QPushButton>(janela, "btnAjuda")->text(), QStringLiteral("Aj&uda"));
    EXPECT_EQ(Controle<QPushButton>(janela, "btnSalvarValores")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_V));
    EXPECT_EQ(Controle<QPushButton>(janela, "btnCarregarValores")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_R));
    EXPECT_EQ(Controle<QPushButton>(janela, "btnAjuda")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_U));
    QStringList atalhos;
    for (const QAbstractButton* botao : janela.findChildren<QAbstractButton*>())
        if (!botao->shortcut().isEmpty())
            atalhos << botao->shortcut().toString();
    atalhos.sort();
    EXPECT_EQ(atalhos.removeDuplicates(), 0) << atalhos.join(' ').toStdString();
}

// F1, and "Ajuda" (Alt+U), show the guide with its pictures, once however often asked.
TEST_F(Memoria, F1ShowsTheGuideWithItsPictures)
{
    TFPrincipal janela{TConnectionSettings{}, dialogo};
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::keyClick(&janela, Qt::Key_F1);
    auto* ajuda = janela.findChild<TFAjuda*>(QStringLiteral("FAjuda"));
    ASSERT_NE(ajuda, nullptr);
    EXPECT_TRUE(ajuda->isVisible());
    auto* guia = Controle<QTextBrowser>(*ajuda, "txtGuia");
    EXPECT_TRUE(guia->toPlainText().contains(QString::fromUtf8("Histórico e desfazer")))
        << guia->toPlainText().left(200).toStdString();
    // Its pictures are found beside it.
    const QVariant figura = guia->document()->resource(QTextDocument::ImageResource,
                                                       QUrl(QStringLiteral("janela.png")));
    EXPECT_FALSE(figura.value<QImage>().isNull() && figura.value<QPixmap>().isNull());
    QTest::mouseClick(Controle<QPushButton>(janela, "btnAjuda"), Qt::LeftButton);
    EXPECT_EQ(janela.findChildren<TFAjuda*>().size(), 1);
    EXPECT_TRUE(boxes.Entries.empty());
}

// Installed, the guide is where the package puts it, from the program's folder.
TEST(Guia, FoundWhereThePackageInstallsIt)
{
    QTemporaryDir prefixo;
    QDir(prefixo.path()).mkpath("bin");
    QDir(prefixo.path()).mkpath("share/doc/corrige-detalhes");
    QFile guia(prefixo.path() + "/share/doc/corrige-detalhes/guia.md");
    ASSERT_TRUE(guia.open(QIODevice::WriteOnly));
    guia.close();
    EXPECT_EQ(ArquivoDoGuia(prefixo.path() + "/bin"), prefixo.path() + "/share/doc/corrige-detalhes/guia.md");
    // Run from a build, the source tree's.
    QTemporaryDir build;
    EXPECT_TRUE(ArquivoDoGuia(build.path() + "/app").endsWith("/docs/guia.md"))
        << ArquivoDoGuia(build.path() + "/app").toStdString();
}

}  // namespace
