// What the journal must keep true that no other test pinned: a report is never written
// from a block whose checksum fails, and a dry run whose end the journal cannot record
// still ends as a dry run: status 0, nothing written.

#include "journal/Diario.h"
#include "journal/Sqlite.h"
#include "support/CliSupport.h"

namespace {

class DiarioFixado : public Cli {
protected:
    // A run of three products, journalled as run 1, whose one block then says it starts at
    // another place of the walk: its bytes and count still agree, only the checksum tells.
    void RunAndDamageItsBlock(TTestDatabase& t)
    {
        t.SeedProducts({"000001", "000002", "000003"});
        t.Db().Close();
        ASSERT_EQ(Run(QStringList{"run", "--database", t.ConnectionString(), "--update-products", "--set"}
                      + TypicalAssignments())
                      .Status,
                  0);
        TBancoSqlite diario(TDiario::ArquivoDoDiario(JournalDir()));
        diario.Executa("UPDATE produtos SET primeiro = primeiro + 1");
    }
};

TEST_F(DiarioFixado, HistoryReportRefusesABlockWhoseChecksumFailsAndWritesNoFile)
{
    TTestDatabase t;
    RunAndDamageItsBlock(t);
    const QString relatorio = home.path() + "/r.csv";

    const TCliRun run = Run({"history", "--report", "1", relatorio});

    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("Um bloco do diário de correções está danificado."))) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(QFile::exists(relatorio));
    EXPECT_TRUE(QDir(home.path()).entryList({"r.csv*"}).isEmpty()) << "a partial report left behind";
}

TEST_F(DiarioFixado, ADryRunWhoseEndTheJournalCannotRecordExitsZeroAndSaysNothingWasWritten)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString antes = Database(t);
    TDiario{JournalDir()};
    TBancoSqlite diario(TDiario::ArquivoDoDiario(JournalDir()));
    diario.Executa("CREATE TRIGGER sem_fim BEFORE UPDATE ON execucao WHEN NEW.fim IS NOT NULL "
                   "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");

    const TCliRun run =
        Run(QStringList{"run", "--database", t.ConnectionString(), "--dry-run", "--set"} + TypicalAssignments());

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.EndsWith(QString::fromUtf8("Simulação concluída: nada foi gravado."))) << run.Err;
    EXPECT_FALSE(run.Err.contains(QString::fromUtf8("foi gravada no banco"))) << run.Err;
    EXPECT_EQ(Database(t), antes);
}

// A PRODUTO trigger that writes a value of its own on each row: the journal keeps the
// values the database holds after the run, not those the run sent, so its report says them
// and the undo finds every row as the run left it and goes through.
TEST_F(DiarioFixado, AfterValuesAreTheDatabasesWhereATriggerWritesItsOwnAndTheUndoGoesThrough)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"});
    t.Exec("CREATE TRIGGER ISS_DA_LOJA FOR PRODUTO BEFORE UPDATE AS BEGIN "
           "NEW.ALIQISS = CAST(SUBSTRING(NEW.CODPROD FROM 6 FOR 1) AS INTEGER) + 0.25; END");
    t.Db().Close();
    const QString antes = Database(t);
    const QString relatorio = home.path() + "/r.csv";
    ASSERT_EQ(Run(QStringList{"run", "--database", t.ConnectionString(), "--update-products", "--set"}
                  + TypicalAssignments())
                  .Status,
              0);
    const TCliRun historico = Run({"history", "--report", "1", relatorio});
    ASSERT_EQ(historico.Status, 0) << historico.Err;

    const QStringList linhas = ReadLines(relatorio);
    ASSERT_EQ(linhas.size(), 4);
    const int coluna = linhas[0].split(';').indexOf("ALIQISS_DEPOIS");
    ASSERT_GT(coluna, 0) << linhas[0];
    QStringList depois;
    for (const QString& linha : linhas.mid(1))
        depois << linha.section(';', 0, 0) + '=' + linha.section(';', coluna, coluna);
    EXPECT_EQ(depois, (QStringList{"000001=1,25", "000002=2,25", "000003=3,25"}));

    const TCliRun undo = Run({"undo", "1"});

    EXPECT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_EQ(Number(undo.Out, QString::fromUtf8("Produtos mantidos por terem mudado depois da correção")), 0);
    EXPECT_EQ(Number(undo.Out, QString::fromUtf8("Produtos restaurados")), 3);
    EXPECT_EQ(Table(t, "PRODUTODETALHE"), antes.section("\n--\n", 1, 1));
    // The trigger writes its own value on the undo's update too; the other columns are back.
    EXPECT_EQ(t.Row("SELECT LIST(CODTRIBUT00 || SUBSTRIB, ' ') FROM PRODUTO"), "000N 000N 000N");
}

// A correction journalled "andamento" whose product blocks the journal lost (its last
// writes cut short): the rows its transaction wrote in the database settle it as committed,
// not as "nothing written"; with the embedded engine, no server needed.
TEST_F(DiarioFixado, ARunWhoseBlocksTheJournalLostIsSettledByTheRowsItsTransactionWrote)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Db().Close();
    ASSERT_EQ(Run(QStringList{"run", "--database", t.ConnectionString(), "--set"} + TypicalAssignments()).Status, 0);
    {
        TBancoSqlite diario(TDiario::ArquivoDoDiario(JournalDir()));
        diario.Executa("UPDATE execucao SET estado = 'andamento', fim = NULL");
        diario.Executa("DELETE FROM produtos");
    }

    const TCliRun historico = Run({"history"});

    EXPECT_EQ(historico.Status, 0) << historico.Err;
    EXPECT_EQ(historico.Err, "");
    const std::vector<TExecucao> execucoes = TDiario(JournalDir()).Execucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    EXPECT_EQ(execucoes[0].Estado, TEstadoExecucao::Confirmada) << execucoes[0].Mensagem;
    EXPECT_EQ(execucoes[0].Mensagem, QString::fromUtf8("O programa terminou sem registrar o fim; o banco mostra que a "
                                                       "transação foi confirmada."));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
}

}  // namespace
