// The history window: the journalled runs of the window and of the command line, undo with
// the command line's checks, and the report the command line writes.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <unistd.h>

#include "app/TelaPrincipal.h"
#include "journal/Diario.h"
#include "journal/Sqlite.h"
#include "support/CliSupport.h"
#include "support/CopiaRestaurada.h"
#include "support/TelaSupport.h"

namespace {

// Fixture that puts the window and the command line on one journal folder, so a run made by either
// can be listed, undone and reported by the other. Converte and CliRun make runs, NoHistorico
// works inside the modal history window, and Lista turns its grid into text that can be compared.
class Historico : public Cli {
protected:
    Historico()
    {
        // Runs take no backup unless a test ticks this box again, so a copy found beside the
        // database can be traced to the step that made it.
        tela.findChild<QCheckBox*>(QStringLiteral("chkCopiaSeguranca"))->setChecked(false);
        tela.SetDiario({true, JournalDir()});
        tela.show();
        // Accepts the confirmation that comes before a run. It leaves no entry in boxes.Entries
        // and uses nothing from boxes.Answers, so after Converte the list holds just the outcome.
        boxes.ConfirmaPerguntas = true;
    }

    void Abre(const TTestDatabase& t)
    {
        dialogo.Answers.push_back(t.ConnectionString());
        QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    }
    // "Converter" with the typical values and the product update.
    void Converte(const TTestDatabase& t)
    {
        // Opens the database before typing. keyClicks adds to the text a field already holds, so a
        // second call on the same window would type the values after the first ones.
        Abre(t);
        for (const auto& [chave, valor] : kTypical)
            QTest::keyClicks(tela.findChild<QLineEdit*>(QLatin1String(CampoDaChave(chave))), QString::fromUtf8(valor));
        tela.findChild<QCheckBox*>(QStringLiteral("chkAtualizaProdutos"))->setChecked(true);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    }

    // Opens the history from the window, lets faz look at it and use it, then closes it
    // with "Fechar".
    void NoHistorico(const std::function<void(QDialog&)>& faz) { NoHistorico(tela, faz); }
    // The same from another window (a window with no database open lists every run).
    void NoHistorico(TFPrincipal& janela, const std::function<void(QDialog&)>& faz)
    {
        // The click on "btnHistorico" does not return while the modal window is up, so code placed
        // after it would come too late. This timer fires inside the dialog's own event loop and
        // does the work from there.
        QTimer vigia;
        bool visto = false;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // Another modal window, or none yet, is passed over and the timer tries again 10 ms
            // later.
            auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!janela || janela->objectName() != QLatin1String("FHistorico"))
                return;
            // Stopped before faz runs, because faz may turn the event loop itself and a new tick
            // would enter it a second time.
            vigia.stop();
            visto = true;
            faz(*janela);
            // Closing the dialog is what lets the outer click return, so faz must leave this
            // button enabled. A failed ASSERT inside faz leaves just that lambda, and the button
            // is still clicked.
            Controle<QPushButton>(*janela, "btnFechar")->click();
        });
        vigia.start(10);
        QTest::mouseClick(Controle<QPushButton>(janela, "btnHistorico"), Qt::LeftButton);
        // Catches a history window that did not open, in which case faz and the checks in it would
        // have been skipped without a word.
        EXPECT_TRUE(visto);
    }
    // The list's lines, top to bottom, each line's columns joined by "|", without the start.
    static QStringList Lista(QDialog& janela)
    {
        // A line reads, for example, "2|correção|gravada|3|3|" and then the database: number,
        // kind, situation, details, products, database. Column 1, the start, is left out because
        // it differs from one execution of the test to the next.
        auto* grade = Controle<QTableWidget>(janela, "grdExecucoes");
        QStringList linhas;
        for (int l = 0; l < grade->rowCount(); ++l) {
            QStringList colunas;
            for (int c = 0; c < grade->columnCount(); ++c)
                if (c != 1)
                    colunas << grade->item(l, c)->text();
            // The moment an undo took a run back, as the list words it.
            linhas << colunas.join('|').replace(QRegularExpression("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"), "%DATA");
        }
        return linhas;
    }
    // The run that the CLI makes: the typical values with the product update.
    TCliRun CliRun(const TTestDatabase& t, const QStringList& mais = {})
    {
        // The extra options in mais go in before "--set", because the list of assignments that
        // follows it runs to the end of the arguments.
        QStringList args = {"run", "--database", t.ConnectionString(), "--update-products"};
        args << mais << "--set" << TypicalAssignments();
        return Run(args);
    }

    // Members are constructed in this order and destroyed in the reverse one: dialogo exists
    // before tela is given it and outlives it.
    TTestApplication application;
    TFileDialogRecorder dialogo;
    TFPrincipal tela{TConnectionSettings{}, dialogo};
};

// Covers a journal without runs: the window opens with an empty list, offers nothing to undo and
// raises no box.
TEST_F(Historico, OpensWithoutADatabaseAndByAltH)
{
    auto* botao = Controle<QPushButton>(tela, "btnHistorico");
    EXPECT_EQ(botao->text(), QString::fromUtf8("&Histórico"));
    // Qt derives this shortcut from the "&" before the H in the caption, so a change of the
    // caption can change the key as well.
    EXPECT_EQ(botao->shortcut(), QKeySequence(Qt::ALT | Qt::Key_H));
    EXPECT_TRUE(botao->isEnabled());
    NoHistorico([](QDialog& janela) {
        EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Histórico de correções"));
        EXPECT_EQ(Controle<QPushButton>(janela, "btnDesfazer")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
        EXPECT_EQ(Controle<QPushButton>(janela, "btnSalvarRelatorio")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
        EXPECT_EQ(Controle<QPushButton>(janela, "btnSalvarRelatorio")->text(),
                  QString::fromUtf8("&Salvar relatório..."));
        EXPECT_EQ(Lista(janela), QStringList());
        EXPECT_FALSE(Controle<QPushButton>(janela, "btnDesfazer")->isEnabled());
    });
    EXPECT_TRUE(boxes.Entries.empty());
}

TEST_F(Historico, ListsTheWindowsAndTheCommandLinesRunsNewestFirstFilteredToTheOpenDatabase)
{
    TTestDatabase linha, janela;
    // The second list names the products that already have their detail row. Here one of two is
    // left for the run, hence the "1|1" expected for it further down.
    linha.SeedProducts({"000001", "000002"}, {"000001"});
    linha.Db().Close();
    janela.SeedProducts({"000001", "000002", "000003"});
    janela.Db().Close();
    // The command line's run is number 1 and the window's, made next, is number 2; the expected
    // lists depend on this order.
    ASSERT_EQ(CliRun(linha).Status, 0);
    Converte(janela);
    ASSERT_EQ(boxes.Entries.size(), 1u);

    // The window's database is open: its runs only.
    NoHistorico([&](QDialog& h) {
        // The number stays 2 although it is the single run shown: runs are numbered across the
        // journal and not per database.
        EXPECT_EQ(Lista(h), QStringList{"2|correção|gravada|3|3|" + janela.ConnectionString()});
        EXPECT_EQ(Controle<QTableWidget>(h, "grdExecucoes")->currentRow(), 0);
    });
    // With no database open: every run, newest first and selected, with the command line's
    // columns.
    TFPrincipal semBanco{TConnectionSettings{}, dialogo};
    // A second window on the same journal. The first one still has its database open, and its list
    // would stay filtered to it.
    semBanco.SetDiario({true, JournalDir()});
    semBanco.show();
    NoHistorico(semBanco, [&](QDialog& h) {
        auto* grade = Controle<QTableWidget>(h, "grdExecucoes");
        QStringList cabecalho;
        for (int c = 0; c < grade->columnCount(); ++c)
            cabecalho << grade->horizontalHeaderItem(c)->text();
        EXPECT_EQ(cabecalho.join('|'), QString::fromUtf8("Nº|Início|Tipo|Situação|Detalhes|Produtos|Banco"));
        EXPECT_EQ(Lista(h), (QStringList{"2|correção|gravada|3|3|" + janela.ConnectionString(),
                                         "1|correção|gravada|1|1|" + linha.ConnectionString()}));
        EXPECT_EQ(grade->currentRow(), 0);
    });
    // The command line's history lists the same runs.
    const TCliRun historico = Run({"history"});
    // The command line prints in the opposite order to the window, oldest first: the pattern wants
    // run 1 on the line after the heading and run 2 below it.
    EXPECT_TRUE(historico.Out.contains(QRegularExpression(QString::fromUtf8(
        "^Nº +Início +Tipo +Situação .*\\n1 .*\\n2 +\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d +correção +gravada +3 +3  "))))
        << historico.Out;
}

TEST_F(Historico, UndoFromTheWindowRestoresTheExactPriorStateAndTheListSaysRevertida)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003", "000004"}, {"000002"});
    t.Db().Close();
    // Holds both tables as one text, PRODUTO first and PRODUTODETALHE after a "--" line; the
    // checks at the end split it there again.
    const QString antes = Database(t);
    Converte(t);
    // Makes sure that the run changed something. Without this, the comparison after the undo would
    // also pass if neither of them had written.
    ASSERT_NE(Database(t), antes);
    boxes.Entries.clear();
    // One answer, for the question "Desfazer" asks. The outcome box that follows needs none.
    boxes.Answers = {true};

    NoHistorico([&](QDialog& h) {
        QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton);
        // The undo is a run of its own, number 2, and goes on top. The correction stays in the
        // list, its situation now telling when it was taken back.
        EXPECT_EQ(Lista(h), (QStringList{QString::fromUtf8("2|reversão de 1|gravada|3|3|") + t.ConnectionString(),
                                         "1|correção|desfeita em %DATA|3|3|" + t.ConnectionString()}));
        EXPECT_TRUE(Controle<QPushButton>(h, "btnFechar")->isEnabled());
    });

    ASSERT_EQ(boxes.Entries.size(), 2u);
    EXPECT_TRUE(boxes.Entries[0].Text.startsWith(QString::fromUtf8("Desfazer a correção 1, de ")))
        << boxes.Entries[0].Text;
    EXPECT_EQ(boxes.Entries[1].Kind, TMsgKind::Information);
    EXPECT_EQ(boxes.Entries[1].Text, QString::fromUtf8("Reversão da correção 1 concluída com sucesso!"));
    // The tables are compared one at a time, so a failure shows which of them differs.
    EXPECT_EQ(Table(t, "PRODUTO"), antes.section("\n--\n", 0, 0));
    EXPECT_EQ(Table(t, "PRODUTODETALHE"), antes.section("\n--\n", 1, 1));
    // The window's preview is the database's again, after the undo.
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QStringLiteral("Produtos sem detalhe: 3 de 4"));
}

// The backup box ticked, the undo takes its copy first, beside the database, and the
// journal's record of the undo names it.
TEST_F(Historico, WithTheBackupBoxTheUndoTakesACopyFirst)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003", "000004"}, {"000002"});
    t.Db().Close();
    Converte(t);
    // Taken between the run and the undo. The copy must hold this state, the corrected one, and
    // not the state the undo leaves.
    const QString corrigido = EveryTable(t.FilePath());
    // Ticked after Converte, so the run itself makes no copy and the single file found below is
    // the undo's.
    tela.findChild<QCheckBox*>(QStringLiteral("chkCopiaSeguranca"))->setChecked(true);
    boxes.Entries.clear();
    boxes.Answers = {true};

    NoHistorico([&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton); });

    ASSERT_EQ(boxes.Entries.size(), 2u);
    EXPECT_EQ(boxes.Entries[1].Text, QString::fromUtf8("Reversão da correção 1 concluída com sucesso!"));
    const QDir pasta = QFileInfo(t.FilePath()).absoluteDir();
    const QStringList copias = pasta.entryList({"*-antes-*.nbk"}, QDir::Files);
    ASSERT_EQ(copias.size(), 1) << copias.join(", ");
    QString saida;
    // Restores the copy into a new file next to the original and compares the contents, since a
    // file with the right name could still be incomplete. saida carries the output into the
    // failure message.
    ASSERT_TRUE(RestoreCopy(QString(), pasta.filePath(copias[0]), pasta.filePath("restaurado.fdb"), saida)) << saida;
    EXPECT_EQ(EveryTable(pasta.filePath("restaurado.fdb")), corrigido);
    TDiario diario(JournalDir());
    const std::vector<TExecucao> execucoes = diario.Execucoes();
    ASSERT_EQ(execucoes.size(), 2u);
    // The journal returns runs oldest first, so with two of them index 1 is the undo.
    EXPECT_EQ(execucoes[1].Copia, pasta.filePath(copias[0]));
}

// After an undo from the history with the database open in the window since before it,
// the preview and the next "Converter" see the products the undo reopened, and correct
// them again.
TEST_F(Historico, AfterAnUndoTheNextConverterCorrectsTheProductsTheUndoReopened)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000002"});
    t.Db().Close();
    // The correction is made from the command line before the window opens the database, so the
    // window starts out with nothing left to correct: 0 of 3.
    ASSERT_EQ(CliRun(t).Status, 0);
    const QString corrigido = Database(t);
    Abre(t);
    ASSERT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QStringLiteral("Produtos sem detalhe: 0 de 3"));
    boxes.Answers = {true};
    NoHistorico([&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton); });
    // The label has to move from 0 to 2 without the database being opened again; products 000001
    // and 000003 lost their detail rows in the undo.
    ASSERT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QStringLiteral("Produtos sem detalhe: 2 de 3"));
    boxes.Entries.clear();
    // Typed here and not through Converte, which would open the database anew and so hide whether
    // the window noticed the undo by itself.
    for (const auto& [chave, valor] : kTypical)
        QTest::keyClicks(tela.findChild<QLineEdit*>(QLatin1String(CampoDaChave(chave))), QString::fromUtf8(valor));
    tela.findChild<QCheckBox*>(QStringLiteral("chkAtualizaProdutos"))->setChecked(true);

    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);

    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(PrimeiraLinha(boxes.Entries[0].Text), QString::fromUtf8("Correção concluída com sucesso!"));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
    // The second correction must leave PRODUTO exactly as the first one did; corrigido was read
    // after the command line's run.
    EXPECT_EQ(Table(t, "PRODUTO"), corrigido.section("\n--\n", 0, 0));
}

// A journal that cannot record an end once the database committed (full, say): the run
// and the undo say they were written and that the journal keeps them pending.
TEST_F(Historico, AJournalThatCannotRecordTheEndAfterTheCommitIsSaidForTheRunAndTheUndo)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003", "000004"}, {"000002"});
    t.Db().Close();
    const QString antes = Database(t);
    // A temporary that is gone at the end of the statement. It is there so that the journal and
    // its execucao table exist before the trigger is created on that table.
    TDiario{JournalDir()};
    TBancoSqlite diario(TDiario::ArquivoDoDiario(JournalDir()));
    const auto semFim = [&] {
        // Rejects just the updates that give fim a value. The run can still be entered in the
        // journal and its other updates pass, so the failure comes at the very step that records
        // the end.
        diario.Executa("CREATE TRIGGER sem_fim BEFORE UPDATE ON execucao WHEN NEW.fim IS NOT NULL "
                       "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    };
    semFim();

    Converte(t);

    // Two boxes: the success, because the database did commit, and then the warning that the
    // journal could not follow.
    ASSERT_EQ(boxes.Entries.size(), 2u);
    EXPECT_EQ(PrimeiraLinha(boxes.Entries[0].Text), QString::fromUtf8("Correção concluída com sucesso!"));
    EXPECT_EQ(boxes.Entries[1].Kind, TMsgKind::Warning);
    EXPECT_EQ(boxes.Entries[1].Text, QString::fromUtf8("A execução 1 foi gravada no banco, mas o diário de correções "
                                                       "não pôde registrar o seu fim: ela fica pendente no diário até "
                                                       "que o histórico (history) a confira com o banco."));
    const QString corrigido = Database(t);
    ASSERT_NE(corrigido, antes);

    // With the trigger gone, opening the history can settle the pending run against the database,
    // which is why the list below already says "gravada".
    diario.Executa("DROP TRIGGER sem_fim");
    boxes.Entries.clear();
    boxes.Answers = {true};
    NoHistorico([&](QDialog& h) {
        EXPECT_EQ(Lista(h), QStringList{"1|correção|gravada|3|3|" + t.ConnectionString()});
        // Put back while the history is open, after the list has been read, so that it hits the
        // end of the undo and not the settling of run 1.
        semFim();
        QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton);
    });

    // The question, the success and the warning, in that order.
    ASSERT_EQ(boxes.Entries.size(), 3u);
    EXPECT_EQ(boxes.Entries[1].Text, QString::fromUtf8("Reversão da correção 1 concluída com sucesso!"));
    EXPECT_EQ(boxes.Entries[2].Kind, TMsgKind::Warning);
    EXPECT_TRUE(boxes.Entries[2].Text.startsWith(QString::fromUtf8("A execução 2 foi gravada no banco, mas o diário")))
        << boxes.Entries[2].Text;
    // The undo is complete in the database even though the journal could not record its end.
    EXPECT_EQ(Database(t), antes);
}

TEST_F(Historico, UndoRefusedAtTheConfirmationWritesNothing)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    Converte(t);
    const QString depois = Database(t);
    boxes.Entries.clear();
    // The answer to the question "Desfazer" asks: no.
    boxes.Answers = {false};

    NoHistorico([&](QDialog& h) {
        QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton);
        // Still a single line: an undo declined at the question does not enter the journal, unlike
        // one refused because products have changed.
        EXPECT_EQ(Lista(h), QStringList{"1|correção|gravada|2|2|" + t.ConnectionString()});
    });

    // The question itself is the one entry; no outcome box follows a refusal.
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(Database(t), depois);
}

TEST_F(Historico, ChangedProductsAreListedThenCancelWritesNothingAndTakeBackLeavesThemAlone)
{
    QStringList codigos;
    for (int i = 1; i <= 25; ++i)
        codigos << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    TTestDatabase t;
    t.SeedProducts(codigos);
    t.Db().Close();
    // Read before the run, to be compared at the end with the products that the undo does take
    // back.
    const std::vector<QStringList> original = TaxRows(t);
    Converte(t);
    // 22 products edited by hand after the run.
    t.Exec("UPDATE PRODUTO SET CODTRIBUT00 = '020' WHERE CODPROD <= '000022'");
    const QString editado = Database(t);
    boxes.Entries.clear();
    // Yes to the undo, then no at the list of changed products, which cancels.
    boxes.Answers = {true, false};

    NoHistorico([&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton); });

    ASSERT_EQ(boxes.Entries.size(), 2u);
    const QString lista = boxes.Entries[1].Text;
    EXPECT_TRUE(lista.startsWith(QString::fromUtf8("22 produtos mudaram depois da correção 1 e nada foi gravado:")))
        << lista;
    // The box names at most 20 products and counts the rest: 22 changed, 20 listed, "... e mais
    // 2.".
    EXPECT_EQ(lista.count(QStringLiteral("Produto \"")), 20) << lista;
    // From the last product the run wrote, as the undo reaches them.
    EXPECT_TRUE(lista.contains(
        QString::fromUtf8("Produto \"000022\": PRODUTO.CODTRIBUT00 é \"020\", a correção gravou \"060\".")))
        << lista;
    // Listing downwards from 000022, twenty products end at 000003; 000002 and 000001 are the two
    // that are merely counted.
    EXPECT_TRUE(lista.contains(QStringLiteral("\"000003\""))) << lista;
    EXPECT_FALSE(lista.contains(QStringLiteral("\"000002\""))) << lista;
    EXPECT_TRUE(lista.contains(QStringLiteral("... e mais 2."))) << lista;
    EXPECT_EQ(Database(t), editado);

    boxes.Entries.clear();
    // This time the second answer is yes: the changed products are left alone and the others are
    // reverted.
    boxes.Answers = {true, true};
    NoHistorico([&](QDialog& h) {
        // The refused attempt is the newest line now; the correction is below it.
        EXPECT_EQ(Lista(h).value(0),
                  QString::fromUtf8("2|reversão de 1|falhou (nada gravado)|0|0|") + t.ConnectionString());
        // Its message in the window's words, not the command line's.
        const QString detalhes = Controle<QPlainTextEdit>(h, "txtDetalhes")->toPlainText();
        EXPECT_TRUE(detalhes.contains(QString::fromUtf8(
            "Mensagem: Reversão recusada: 22 produtos mudaram depois da correção 1 e nada foi gravado. Com \"Reverter "
            "os demais\", eles ficam como estão e os demais são revertidos.")))
            << detalhes;
        EXPECT_FALSE(detalhes.contains(QStringLiteral("--skip-changed"))) << detalhes;
        auto* grade = Controle<QTableWidget>(h, "grdExecucoes");
        // The refused attempt took the top line, which is the one selected when the window opens,
        // so the correction has to be picked in row 1.
        grade->selectRow(1);
        // Confirms that row 1 is the correction before the click. If the order were different, the
        // ASSERT would leave the lambda without undoing the wrong run.
        ASSERT_EQ(grade->item(grade->currentRow(), 0)->text(), "1");
        QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton);
    });

    ASSERT_EQ(boxes.Entries.size(), 3u);
    EXPECT_EQ(boxes.Entries[2].Text, QString::fromUtf8("Reversão da correção 1 concluída com sucesso!"));
    // The run inserted 25 detail rows and the undo removed those of 000023, 000024 and 000025, so
    // 22 stay.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "22");
    const std::vector<QStringList> agora = TaxRows(t);
    for (std::size_t i = 0; i < agora.size(); ++i) {
        SCOPED_TRACE(agora[i].join('|').toStdString());
        // Indexes 0 to 21 are products 000001 to 000022, which keep the hand-made "020"; the last
        // three must match their rows from before the run.
        if (i < 22)
            EXPECT_EQ(agora[i][1], "020");
        else
            EXPECT_EQ(agora[i], original[i]);
    }
    // The command line tells both sides: the correction was undone in part, and the undo was
    // written with 22 products kept.
    const TCliRun historico = Run({"history"});
    EXPECT_TRUE(historico.Out.contains(QString::fromUtf8("desfeita em parte (22 mantidos)"))) << historico.Out;
    EXPECT_TRUE(historico.Out.contains(QString::fromUtf8("gravada (22 mantidos)"))) << historico.Out;
}

TEST_F(Historico, TheSavedReportIsTheOneTheCommandLineWrote)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000003"});
    t.Db().Close();
    // Written by the command line during the run itself and used as the reference for the two
    // reports made later from the journal.
    const QString escrito = home.path() + "/run.csv";
    ASSERT_EQ(CliRun(t, {"--report", escrito}).Status, 0);
    const QString salvo = home.path() + "/salvo.csv";
    dialogo.SaveAnswers = {salvo};

    NoHistorico([&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnSalvarRelatorio"), Qt::LeftButton); });

    // The dialog was asked once, and the proposed name carries the number of the selected run.
    ASSERT_EQ(dialogo.Suggested.size(), 1u);
    EXPECT_TRUE(dialogo.Suggested[0].endsWith("relatorio-execucao-1.csv")) << dialogo.Suggested[0];
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Information);
    EXPECT_EQ(ReadLines(salvo), ReadLines(escrito));
    // A heading and one line for each of the two products corrected; 000003 had its detail row
    // already and is not in the report.
    EXPECT_EQ(ReadLines(salvo).size(), 3);
    // And the command line's history --report writes the same.
    const QString doHistorico = home.path() + "/historico.csv";
    const TCliRun relatorio = Run({"history", "--report", "1", doHistorico});
    ASSERT_EQ(relatorio.Status, 0) << relatorio.Err;
    EXPECT_EQ(ReadLines(doHistorico), ReadLines(escrito));
}

// "Salvar relatório..." never replaces the journal or the database the window holds open,
// by any name: a box says why, and both stay as they were.
TEST_F(Historico, TheSavedReportRefusesTheJournalAndTheOpenDatabase)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000003"});
    t.Db().Close();
    ASSERT_EQ(CliRun(t).Status, 0);
    const QString outroNome = home.path() + "/outro-nome.fdb";
    // A hard link gives the database file a second name in another place, so comparing paths would
    // not reveal that both are the same file. The call returns 0 when the link was made.
    ASSERT_EQ(::link(QFile::encodeName(t.FilePath()).constData(), QFile::encodeName(outroNome).constData()), 0);
    const QString diario = TDiario::ArquivoDoDiario(JournalDir());
    const struct {
        QString Arquivo;
        const char* Motivo;
    } casos[] = {
        {diario, "é o diário de correções"},
        {diario + "-wal", "é um arquivo do diário de correções"},
        {outroNome, "é o banco de dados"},
    };
    // The refusal of the third case concerns the database the window holds open, so it has to be
    // opened before the loop.
    Abre(t);
    boxes.Entries.clear();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo.toStdString());
        QFile arquivo(c.Arquivo);
        // A file that is not there, as the "-wal" one may be, is noted as "ausente"; the check at
        // the end then demands that it is still absent.
        const QByteArray antes = arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("ausente");
        // The same QFile is opened again at the end of the round, and open fails on one that is
        // still open.
        arquivo.close();
        dialogo.SaveAnswers = {c.Arquivo};
        boxes.Entries.clear();

        NoHistorico(
            [&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnSalvarRelatorio"), Qt::LeftButton); });

        ASSERT_EQ(boxes.Entries.size(), 1u);
        EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Error);
        EXPECT_TRUE(boxes.Entries[0].Text.startsWith(
            QString::fromUtf8("O relatório %1 não pode ser criado: %2").arg(c.Arquivo, QString::fromUtf8(c.Motivo))))
            << boxes.Entries[0].Text;
        EXPECT_EQ(arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("ausente"), antes);
    }
    // The journal must still be readable after the three attempts, and the database must still
    // answer with its three detail rows.
    EXPECT_EQ(Run({"history"}).Status, 0);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
}

// A journal the system cannot reach is said so, not shown as an empty list.
TEST_F(Historico, AJournalThatCannotBeReachedIsSaidSo)
{
    // A plain file stands where the journal's path needs a folder, so the path below it cannot
    // exist and cannot be created either.
    const QString arquivo = File("arquivo-comum", "não é pasta");
    tela.SetDiario({true, arquivo + "/diario"});
    boxes.Entries.clear();

    NoHistorico([&](QDialog& h) { EXPECT_TRUE(Lista(h).isEmpty()); });

    // The list is empty here as it is with a journal without runs; this box is what tells the two
    // cases apart.
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Error);
    EXPECT_EQ(boxes.Entries[0].Text,
              QString::fromUtf8("O diário de correções %1/diario/diario.sqlite não pode ser lido: um dos nomes no "
                                "caminho não é uma pasta.")
                  .arg(arquivo));
}

// "Salvar relatório..." never writes a report from a block whose checksum fails (here
// one that says it starts at another place of the walk: only the checksum tells).
TEST_F(Historico, TheSavedReportRefusesABlockWhoseChecksumFails)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"});
    t.Db().Close();
    ASSERT_EQ(CliRun(t).Status, 0);
    // Changes the block's starting place but not its checksum, through a temporary connection that
    // is gone before the window reads the journal.
    TBancoSqlite(TDiario::ArquivoDoDiario(JournalDir())).Executa("UPDATE produtos SET primeiro = primeiro + 1");
    const QString salvo = home.path() + "/salvo.csv";
    dialogo.SaveAnswers = {salvo};
    boxes.Entries.clear();

    NoHistorico([&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnSalvarRelatorio"), Qt::LeftButton); });

    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(boxes.Entries[0].Text.contains(QString::fromUtf8("Um bloco do diário de correções está danificado.")))
        << boxes.Entries[0].Text;
    // The pattern ends in "*", so a partly written file that has the report's name and a further
    // ending is found too.
    EXPECT_TRUE(QDir(home.path()).entryList({"salvo.csv*"}).isEmpty()) << "a report written, or half of one";
}

TEST_F(Historico, TheUndosReportFromTheJournalIsTheOneUndoWrote)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"});
    t.Db().Close();
    ASSERT_EQ(CliRun(t).Status, 0);
    // A hand edit made after the run turns 000002 into a changed product, so the undo has one to
    // keep and two to take back.
    t.Exec("UPDATE PRODUTO SET ALIQISS = 9 WHERE CODPROD = '000002'");
    const QString escrito = home.path() + "/undo.csv";
    const TCliRun undo = Run({"undo", "1", "--skip-changed", "--report", escrito});
    ASSERT_EQ(undo.Status, 0) << undo.Err;
    const QString doHistorico = home.path() + "/historico.csv";

    const TCliRun relatorio = Run({"history", "--report",
                                   QString::number(Number(undo.Out, QString::fromUtf8("Execução no diário"))),
                                   doHistorico});

    ASSERT_EQ(relatorio.Status, 0) << relatorio.Err;
    EXPECT_EQ(ReadLines(doHistorico), ReadLines(escrito));
    // Shows that the report being compared does contain the kept product, so the equality above
    // covers that kind of line too.
    EXPECT_TRUE(ReadLines(escrito).join('\n').contains("MANTIDO"));
}

}  // namespace

namespace {

// history --report refuses, before writing anything, what it cannot report.
TEST_F(Historico, HistoryReportRefusesARunItCannotReport)
{
    const QString arquivo = home.path() + "/nada.csv";
    // Three refusals: the file name is missing, the run is not a number, and the run does not
    // exist, since no run is made in this test.
    const struct {
        QStringList Args;
        const char* Erro;
    } casos[] = {
        {{"history", "--report", "1"}, "--report EXECUCAO precisa do arquivo do relatório."},
        {{"history", "--report", "um", arquivo}, "--report espera o número de uma execução do histórico, não \"um\"."},
        {{"history", "--report", "7", arquivo}, "A execução 7 não está no diário de correções."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TCliRun run = Run(c.Args);
        // Status 2 marks a request that was turned down; a run that starts and then fails ends
        // with 1, as another test here shows.
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Err.startsWith(QString::fromUtf8(c.Erro))) << run.Err;
        EXPECT_FALSE(QFile::exists(arquivo));
    }
}

}  // namespace

namespace {

// Sets environment variables for one test, and puts back what they were.
class TAmbiente {
public:
    void Define(const char* nome, const QString& valor)
    {
        // Whether the variable was set is kept apart from its value, because qgetenv gives an
        // empty result both for an unset variable and for an empty one.
        FAntes.push_back({nome, qgetenv(nome), qEnvironmentVariableIsSet(nome)});
        qputenv(nome, valor.toUtf8());
    }
    ~TAmbiente()
    {
        // Restored backwards. If one name was defined twice, the oldest entry is applied last, and
        // that is the one holding the value from before the test.
        for (auto it = FAntes.rbegin(); it != FAntes.rend(); ++it) {
            if (it->Definida)
                qputenv(it->Nome, it->Valor);
            else
                qunsetenv(it->Nome);
        }
    }

private:
    struct TAntes {
        // Keeps the pointer and not a copy, so the name must live as long as this object; a string
        // literal does.
        const char* Nome;
        QByteArray Valor;
        bool Definida;
    };
    std::vector<TAntes> FAntes;
};

// The pane's text of the run at a line of the list.
QString Detalhes(QDialog& h, int linha)
{
    Controle<QTableWidget>(h, "grdExecucoes")->selectRow(linha);
    return Controle<QPlainTextEdit>(h, "txtDetalhes")->toPlainText();
}

}  // namespace

// Runs from the command line and the window, a failed one, one taken back whole and one in
// part: each said in the technician's words, dated dd/mm/aaaa hh:mm, with its details.
TEST_F(Historico, EachRunIsSaidInTheTechniciansWordsWithItsDetails)
{
    TTestDatabase a, b;
    a.SeedProducts({"000001", "000002"});
    a.Db().Close();
    QStringList codigos;
    for (int i = 1; i <= 5; ++i)
        codigos << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    b.SeedProducts(codigos);
    b.Db().Close();

    // 1: the command line, taken back whole by 2.
    ASSERT_EQ(CliRun(a).Status, 0);
    // This moment and the one after the undo enclose its end. The list shows minutes, and the
    // minute may change in between, so either of the two is accepted later.
    const QDateTime antesDaReversao = QDateTime::currentDateTime();
    ASSERT_EQ(Run({"undo", "1"}).Status, 0);
    const QDateTime depoisDaReversao = QDateTime::currentDateTime();
    // 3: from the command line, refused by the database on a product: it fails. (A value
    // no number can be made of is refused before the run, and journals nothing.)
    b.Exec("CREATE EXCEPTION RECUSADO 'produto recusado'");
    // The refusal depends on the product code, so the run is under way when product 000003 makes
    // it fail.
    b.Exec("CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
           "IF (NEW.CODPROD = '000003') THEN EXCEPTION RECUSADO; END");
    // Without "--update-products", and with two values only; the pane must later say "não" for the
    // product table and name just these two.
    const TCliRun falha = Run({"run", "--database", b.ConnectionString(), "--set", "CST=060", "ALIQPIS=1"});
    // Removed again, or the window's run on the same database would fail at the same product.
    b.Exec("DROP TRIGGER RECUSA");
    ASSERT_EQ(falha.Status, 1) << falha.Err;
    // 4: the window; two of its products are edited by hand, and 5 takes back the rest.
    Converte(b);
    b.Exec("UPDATE PRODUTO SET CODTRIBUT00 = '020' WHERE CODPROD <= '000002'");
    boxes.Entries.clear();
    // Yes to the undo, then yes to taking back the others when the two edited products are listed.
    boxes.Answers = {true, true};
    NoHistorico([&](QDialog& h) {
        Controle<QTableWidget>(h, "grdExecucoes")->selectRow(0);
        QTest::mouseClick(Controle<QPushButton>(h, "btnDesfazer"), Qt::LeftButton);
    });
    ASSERT_EQ(boxes.Entries.size(), 3u);
    // The question tells what will be deleted and restored before anything is written. The start
    // of the run is not known to the test, so the date is taken from the text itself, and what is
    // checked is its form and everything around it.
    EXPECT_EQ(
        boxes.Entries[0].Text,
        QString::fromUtf8("Desfazer a correção 4, de %1, no banco %2?\n\nSerão excluídas 5 linhas de PRODUTODETALHE "
                          "que ela inseriu, e 5 linhas de PRODUTO que ela alterou voltarão aos valores de antes, "
                          "numa só transação.")
            .arg(QRegularExpression("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d").match(boxes.Entries[0].Text).captured(0),
                 b.ConnectionString()));

    NoHistorico([&](QDialog& h) {
        // The undo's first attempt found the edited products and wrote nothing (5).
        EXPECT_EQ(Lista(h),
                  (QStringList{QString::fromUtf8("6|reversão de 4|gravada (2 mantidos)|3|3|") + b.ConnectionString(),
                               QString::fromUtf8("5|reversão de 4|falhou (nada gravado)|0|0|") + b.ConnectionString(),
                               QString::fromUtf8("4|correção|desfeita em parte (2 mantidos)|5|5|")
                                   + b.ConnectionString(),
                               QString::fromUtf8("3|correção|falhou (nada gravado)|0|0|") + b.ConnectionString()}));
        auto* grade = Controle<QTableWidget>(h, "grdExecucoes");
        EXPECT_TRUE(
            QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$").match(grade->item(0, 1)->text()).hasMatch())
            << grade->item(0, 1)->text().toStdString();

        // Row 2 holds run 4, below the undo (6) and its refused attempt (5).
        const QString janela = Detalhes(h, 2);
        EXPECT_TRUE(janela.startsWith(QString::fromUtf8("Execução 4: correção, desfeita em parte (2 mantidos).")))
            << janela;
        // The pane gives seconds, while the list stops at minutes.
        EXPECT_TRUE(janela.contains(QRegularExpression(QString::fromUtf8(
            "Início: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\. Fim: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\."))))
            << janela;
        EXPECT_TRUE(janela.contains(QString::fromUtf8("Banco: ") + b.ConnectionString())) << janela;
        EXPECT_TRUE(
            janela.contains(QString::fromUtf8("Servidor: nenhum (arquivo aberto neste computador). Usuário: SYSDBA. "
                                              "Computador: %1.")
                                .arg(QSysInfo::machineHostName())))
            << janela;
        EXPECT_TRUE(
            janela.contains(QString::fromUtf8("Fazer cópia de segurança antes de gravar: nenhuma cópia feita.")))
            << janela;
        EXPECT_TRUE(janela.contains(
            QString::fromUtf8("Lançar valores informados acima também na tabela de PRODUTOS (Ex.: CST): sim.")))
            << janela;
        EXPECT_TRUE(janela.contains(QString::fromUtf8("Gravadas: 5 linhas de PRODUTODETALHE, 5 linhas de PRODUTO.")))
            << janela;
        // Last, each value after its field's caption, in the window's order (kTypical as
        // typed), written out as the window labels its fields.
        EXPECT_TRUE(
            janela.endsWith(QString::fromUtf8("\nValores digitados: CST: 60; Cód. CSOSN: 102; Alíq. ICMS: 7,5; "
                                              "Base ICMS: 100; Alíq. ECF: 18; Subst. Trib.: S; Lucro ST: 35,25; "
                                              "Alíq. ISS: 2; Alíq. PIS Ent.: 1,65; Alíq. PIS Saída: 0,65; "
                                              "Alíq. COFINS Ent.: 7,6; Alíq. COFINS Saída: 3; "
                                              "CST COFINS Ent.: 50; ST COFINS Ent.: 1; CST COFINS Saída: 01; "
                                              "ST COFINS Saída: 2; CST PIS Ent.: 51; ST PIS Ent.: 3; "
                                              "CST PIS Saída: 02; ST PIS Saída: 4.")))
            << janela;
        // The pane shows the captions of the fields; the journal's keys, such as this one, must
        // not reach the technician.
        EXPECT_FALSE(janela.contains(QStringLiteral("ALIQICMS"))) << janela;
        EXPECT_TRUE(janela.contains(QString::fromUtf8("Desfeita pela execução 6, em "))) << janela;
        EXPECT_TRUE(janela.contains(QString::fromUtf8(", que manteve 2 produtos como estavam."))) << janela;

        const QString falhou = Detalhes(h, 3);
        EXPECT_TRUE(falhou.startsWith(QString::fromUtf8("Execução 3: correção, falhou (nada gravado)."))) << falhou;
        EXPECT_TRUE(falhou.contains(
            QString::fromUtf8("Lançar valores informados acima também na tabela de PRODUTOS (Ex.: CST): não.")))
            << falhou;
        EXPECT_TRUE(
            falhou.contains(QString::fromUtf8("Gravadas: nenhuma linha de PRODUTODETALHE, nenhuma linha de PRODUTO.")))
            << falhou;
        // The key ALIQPIS appears under its caption, "Alíq. PIS Saída", and "060" keeps its zero
        // because the value is shown as it was given.
        EXPECT_TRUE(falhou.endsWith(QString::fromUtf8("\nValores digitados: CST: 060; Alíq. PIS Saída: 1."))) << falhou;
        EXPECT_TRUE(
            falhou.contains(QString::fromUtf8("Mensagem: Ocorreu um erro durante a correção dos dados! Motivo: ")))
            << falhou;

        const QString reversao = Detalhes(h, 0);
        EXPECT_TRUE(reversao.startsWith(QString::fromUtf8("Execução 6: reversão da correção 4, gravada (2 mantidos).")))
            << reversao;
        EXPECT_TRUE(
            reversao.contains(QString::fromUtf8("Mantidos como estavam (alterados depois da correção): 2 produtos.")))
            << reversao;
    });
    // Opening a moves the history's filter to that database, so runs 1 and 2 are what is listed
    // now.
    Abre(a);
    NoHistorico([&](QDialog& h) {
        EXPECT_EQ(Lista(h),
                  (QStringList{QString::fromUtf8("2|reversão de 1|gravada|2|2|") + a.ConnectionString(),
                               QString::fromUtf8("1|correção|desfeita em %DATA|2|2|") + a.ConnectionString()}));
        // Taken back at the undo's end, in local time and the technician's form.
        const QString desfeita = Controle<QTableWidget>(h, "grdExecucoes")->item(1, 3)->text();
        EXPECT_TRUE(desfeita == QStringLiteral("desfeita em ") + antesDaReversao.toString("dd/MM/yyyy HH:mm")
                    || desfeita == QStringLiteral("desfeita em ") + depoisDaReversao.toString("dd/MM/yyyy HH:mm"))
            << desfeita.toStdString();
        const QString linha = Detalhes(h, 1);
        EXPECT_TRUE(linha.contains(QString::fromUtf8("Gravadas: 2 linhas de PRODUTODETALHE, 2 linhas de PRODUTO.")))
            << linha;
        EXPECT_TRUE(linha.contains(QString::fromUtf8("Desfeita pela execução 2, em "))) << linha;
        // Run 2 took back everything, so the sentence about products kept must be missing.
        EXPECT_FALSE(linha.contains(QString::fromUtf8("manteve"))) << linha;
    });

    // The command line's history says the same words.
    const TCliRun historico = Run({"history"});
    ASSERT_EQ(historico.Status, 0) << historico.Err;
    const QStringList linhas = historico.Out.split('\n', Qt::SkipEmptyParts);
    // A heading and six runs. The order is oldest first, so the index of a line is the number of
    // its run.
    ASSERT_EQ(linhas.size(), 7) << historico.Out;
    EXPECT_TRUE(linhas[0].startsWith(QString::fromUtf8("Nº   Início"))) << linhas[0];
    EXPECT_TRUE(linhas[1].contains(QString::fromUtf8("correção         desfeita em "))) << linhas[1];
    EXPECT_TRUE(linhas[3].contains(QString::fromUtf8("correção         falhou (nada gravado)"))) << linhas[3];
    EXPECT_TRUE(linhas[4].contains(QString::fromUtf8("correção         desfeita em parte (2 mantidos)"))) << linhas[4];
    EXPECT_TRUE(linhas[6].contains(QString::fromUtf8("reversão de 4    gravada (2 mantidos)"))) << linhas[6];
}

// "Salvar relatório..." proposes a file in a folder that is there: the documents folder,
// or the home folder when there is none; and the report is saved where it proposed.
TEST_F(Historico, TheReportIsProposedInAFolderThatExistsAndSavedThere)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    ASSERT_EQ(CliRun(t).Status, 0);
    QTemporaryDir casa;
    TAmbiente ambiente;
    // On Unix, Qt finds the documents folder from HOME and from the user-dirs file in the
    // configuration folder. With both pointing into casa, the folders of the machine's real user
    // play no part.
    ambiente.Define("HOME", casa.path());
    ambiente.Define("XDG_CONFIG_HOME", casa.path() + "/config");

    // The case without the folder comes first, because "Documents" stays in casa once it has been
    // created.
    for (const bool comDocumentos : {false, true}) {
        SCOPED_TRACE(comDocumentos ? "with Documents" : "without Documents");
        if (comDocumentos) {
            ASSERT_TRUE(QDir(casa.path()).mkdir("Documents"));
        }
        const QString pasta = comDocumentos ? casa.path() + "/Documents" : casa.path();
        // Cleared in each round, so the single suggestion and the single box counted below belong
        // to that round.
        dialogo.Suggested.clear();
        boxes.Entries.clear();
        // The technician takes the proposal as it is.
        dialogo.SaveAnswers = {pasta + "/relatorio-execucao-1.csv"};
        NoHistorico(
            [&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnSalvarRelatorio"), Qt::LeftButton); });
        ASSERT_EQ(dialogo.Suggested.size(), 1u);
        EXPECT_EQ(dialogo.Suggested[0], pasta + "/relatorio-execucao-1.csv");
        ASSERT_EQ(boxes.Entries.size(), 1u);
        EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Information) << boxes.Entries[0].Text.toStdString();
        // A heading and two products: the report was in fact written to the proposed place.
        EXPECT_EQ(ReadLines(pasta + "/relatorio-execucao-1.csv").size(), 3);
    }
}

// Every report carries each PRODUTO row's description beside its code: the run's, the one
// the window saves and history --report writes (asked of the run's database), the undo's.
// When that database cannot be opened the report still comes, its descriptions empty, and
// says so.
TEST_F(Historico, TheReportsCarryEachRowsDescriptionBesideItsCode)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    // The semicolon is also the report's separator, so this description must come out between
    // quotes; the accented letter tests the encoding as well.
    t.Exec(QString::fromUtf8("UPDATE PRODUTO SET DESCRICAO = 'CAFÉ; 500 G' WHERE CODPROD = '000002'"));
    // A second PRODUTO row with the code 000003. The report has a line for each row and not for
    // each code, so both descriptions must appear.
    t.Exec("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000003', 'OUTRA LINHA')");
    t.Db().Close();
    const QString escrito = home.path() + "/run.csv";
    ASSERT_EQ(CliRun(t, {"--report", escrito}).Status, 0);
    const QStringList linhas = ReadLines(escrito);
    // A heading, one line for 000002 and two for 000003; 000001 already had its detail row and is
    // left out.
    ASSERT_EQ(linhas.size(), 4) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas[0].startsWith("CODPROD;DESCRICAO;DETALHE_INSERIDO;")) << linhas[0].toStdString();
    QStringList esperadas = {QString::fromUtf8("000002;\"CAFÉ; 500 G\";S;"), "000003;PRODUTO 000003;S;",
                             "000003;OUTRA LINHA;S;"};
    // Gathers the expected beginnings that were found, whatever their order. After sorting, the
    // lists are equal only if each beginning occurred exactly once.
    QStringList achadas;
    for (const QString& linha : linhas.mid(1))
        for (const QString& e : esperadas)
            if (linha.startsWith(e))
                achadas << e;
    achadas.sort();
    esperadas.sort();
    EXPECT_EQ(achadas, esperadas) << linhas.join('\n').toStdString();

    // The window's and history's, from the journal and the database: the same lines.
    const QString salvo = home.path() + "/salvo.csv";
    dialogo.SaveAnswers = {salvo};
    // No database was opened in this window, so the descriptions come from the database that the
    // run names.
    NoHistorico([&](QDialog& h) { QTest::mouseClick(Controle<QPushButton>(h, "btnSalvarRelatorio"), Qt::LeftButton); });
    EXPECT_EQ(ReadLines(salvo), linhas);
    const QString doHistorico = home.path() + "/historico.csv";
    ASSERT_EQ(Run({"history", "--report", "1", doHistorico}).Status, 0);
    EXPECT_EQ(ReadLines(doHistorico), linhas);

    // The undo's report names the rows it takes back the same way.
    const QString desfeito = home.path() + "/undo.csv";
    ASSERT_EQ(Run({"undo", "1", "--report", desfeito}).Status, 0);
    const QStringList revertidas = ReadLines(desfeito);
    ASSERT_EQ(revertidas.size(), 4);
    EXPECT_TRUE(revertidas[0].startsWith("CODPROD;DESCRICAO;DETALHE_REMOVIDO;")) << revertidas[0].toStdString();
    EXPECT_EQ(revertidas.filter(QString::fromUtf8("000002;\"CAFÉ; 500 G\";S;")).size(), 1)
        << revertidas.join('\n').toStdString();

    // The database gone: the report without descriptions, and a word of it.
    ASSERT_TRUE(QFile::rename(t.FilePath(), t.FilePath() + ".longe"));
    // With the file renamed, the run's database cannot be opened under the name the journal holds.
    const QString semBanco = home.path() + "/sem-banco.csv";
    const TCliRun relatorio = Run({"history", "--report", "1", semBanco});
    // Missing descriptions do not make the command fail: the status stays 0 and the notice goes to
    // the error output.
    EXPECT_EQ(relatorio.Status, 0) << relatorio.Err;
    EXPECT_TRUE(relatorio.Err.contains(QString::fromUtf8("o relatório sai sem as descrições dos produtos")))
        << relatorio.Err;
    const QStringList semDescricao = ReadLines(semBanco).mid(1);
    EXPECT_EQ(semDescricao.size(), linhas.size() - 1);
    // Field 1 is DESCRICAO. It must be empty but present, so that the columns after it keep their
    // places.
    for (const QString& linha : semDescricao)
        EXPECT_TRUE(linha.section(';', 1, 1).isEmpty()) << linha.toStdString();
    boxes.Entries.clear();
    dialogo.SaveAnswers = {home.path() + "/sem-banco-janela.csv"};
    TFPrincipal semAberto{TConnectionSettings{}, dialogo};
    semAberto.SetDiario({true, JournalDir()});
    semAberto.show();
    NoHistorico(semAberto, [&](QDialog& h) {
        auto* grade = Controle<QTableWidget>(h, "grdExecucoes");
        // The last row is the oldest run, number 1; the undo made above is on top and would give a
        // different report.
        grade->selectRow(grade->rowCount() - 1);
        QTest::mouseClick(Controle<QPushButton>(h, "btnSalvarRelatorio"), Qt::LeftButton);
    });
    ASSERT_FALSE(boxes.Entries.empty());
    // A warning and not the usual information box: the report was saved, but without its
    // descriptions.
    EXPECT_EQ(boxes.Entries.back().Kind, TMsgKind::Warning);
    EXPECT_TRUE(boxes.Entries.back().Text.contains(QString::fromUtf8("sem as descrições dos produtos")))
        << boxes.Entries.back().Text.toStdString();
    EXPECT_EQ(ReadLines(home.path() + "/sem-banco-janela.csv"), ReadLines(semBanco));
    // Gives the file back the name that t knows, before t goes out of scope.
    ASSERT_TRUE(QFile::rename(t.FilePath() + ".longe", t.FilePath()));
}
