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
        TBancoSqlite diario(TDiario::FArquivoDoDiario(JournalDir()));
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
    TBancoSqlite diario(TDiario::FArquivoDoDiario(JournalDir()));
    diario.Executa("CREATE TRIGGER sem_fim BEFORE UPDATE ON execucao WHEN NEW.fim IS NOT NULL "
                   "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");

    const TCliRun run = Run(QStringList{"run", "--database", t.ConnectionString(), "--dry-run", "--set"}
                            + TypicalAssignments());

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.EndsWith(QString::fromUtf8("Simulação concluída: nada foi gravado."))) << run.Err;
    EXPECT_FALSE(run.Err.contains(QString::fromUtf8("foi gravada no banco"))) << run.Err;
    EXPECT_EQ(Database(t), antes);
}

} // namespace
