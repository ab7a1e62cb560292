// The command line checks every value before it opens the database, refuses a code outside
// its official table unless told, and says on standard error what the run will do.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "support/CliSupport.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

namespace {

// Runs the command-line program against seeded test databases and judges each run by its exit
// status, its standard error, the files it leaves and, in one test, the rows in the database. The
// tests that need a database seed it and close their own connection before the program starts.
// Most of them then pass the arguments built by Args, adding options such as a backup path at the
// end. Refused values end with status 2, a read-only database with status 1, and warnings alone
// still give 0.
class CliValores : public Cli {
protected:
    QStringList Args(const TTestDatabase& t) const
    {
        // The assignments come last, after "--set", so whatever a test appends must start with an
        // option of its own, as "--backup" does.
        return QStringList{"run", "--database", t.ConnectionString(), "--update-products", "--set"}
               << TypicalAssignments();
    }
};

// Neither the database nor its folder is looked at: a path that does not exist is not
// even reported as missing.
TEST_F(CliValores, ARefusedValueExitsTwoBeforeTheDatabaseIsLookedAt)
{
    // The folder is never created, so its absence at the end also shows that the backup path was
    // not prepared.
    const QString pasta = home.path() + "/nenhuma";
    // The two bad values use both spellings, "--set X" and "--set=X".
    const TCliRun run = Run({"run", "--database", pasta + "/ORVANTA.FB", "--backup", pasta + "/c.fbk", "--report",
                             home.path() + "/r.csv", "--set", "ALIQPIS=165", "--set=ALIQPISENT=,,"});

    EXPECT_EQ(run.Status, 2);
    // The whole text is compared: both values are reported in one run, ALIQPISENT first although
    // it was given second, with no word about the missing database.
    EXPECT_EQ(run.Err, "ALIQPISENT (Alíq. PIS Ent.): \",,\" não é um número (use a vírgula para os decimais).\n"
                       "ALIQPIS (Alíq. PIS Saída): 165 passa de 100 %.\n")
        << run.Err;
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_FALSE(QFile::exists(home.path() + "/r.csv"));
    EXPECT_FALSE(QDir(pasta).exists());
}

TEST_F(CliValores, AnUnlistedCodeIsWrittenOnlyWithAllowUnlistedCodes)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString aviso = QString::fromUtf8(
        "Cód. CSOSN: 105 não está na tabela do Simples Nacional (101, 102, 103, 201, 202, 203, 300, 400, 500, 900).");

    const QStringList args{"run", "--database", t.ConnectionString(), "--set", "CODCSOSN=105", "CSTPIS=01"};
    const TCliRun recusada = Run(args);
    EXPECT_EQ(recusada.Status, 2) << recusada.Err;
    EXPECT_TRUE(recusada.Err.startsWith(aviso + "\n")) << recusada.Err;
    EXPECT_TRUE(recusada.Err.contains("--allow-unlisted-codes")) << recusada.Err;
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    // The count of zero also proves that the two rows found at the end come from the second run
    // alone.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "0");

    // The arguments are otherwise identical, so the switch alone turns the refusal into a warning
    // with the same text.
    const TCliRun gravada = Run(QStringList(args) << "--allow-unlisted-codes");
    EXPECT_EQ(gravada.Status, 0) << gravada.Err;
    EXPECT_TRUE(gravada.Err.contains("\n\nAtenção:\n" + aviso + "\n")) << gravada.Err;
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE WHERE CODCSOSN = '105'"), "2");
}

TEST_F(CliValores, TheSummaryGoesToStandardErrorBeforeTheRun)
{
    TTestDatabase t;
    // The second list names the products that already have a detail row: three products less one
    // gives the "2 de 3" expected below.
    t.SeedProducts({"000001", "000002", "000003"}, {"000002"});
    t.Db().Close();
    const QString copia = home.path() + "/antes.fbk";

    const TCliRun run = Run(Args(t) << "--backup" << copia);

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Banco: %1\n"
                                                  "2 de 3 produtos receberão a linha de PRODUTODETALHE.\n"
                                                  "PRODUTO: as sete colunas fiscais desses produtos serão gravadas: "
                                                  "CODTRIBUT00 = \"060\", SUBSTRIB = \"S\", LUCROSUBSTRIB = 35,25, "
                                                  "ALIQICMSREG00 = 7,5, BASEICMSREG00 = 100, ALIQICMSPDV = 18, "
                                                  "ALIQISS = 2.\n"
                                                  "Cópia de segurança: antes de gravar, em %2.\n")
                                       .arg(t.ConnectionString(), copia)))
        << run.Err;
    EXPECT_TRUE(QFile::exists(copia));
}

TEST_F(CliValores, NoValueGivenIsAWarningLine)
{
    TTestDatabase t;
    t.SeedProducts({"000001"});
    t.Db().Close();

    // Without "--set" the run goes on and succeeds; the warning comes ahead of the summary.
    const TCliRun run = Run({"run", "--database", t.ConnectionString()});

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Err.startsWith("Aviso: Nenhum valor foi informado: as linhas serão gravadas vazias.\nBanco: "))
        << run.Err;
}

TEST_F(CliValores, WithNothingToWriteNoBackupIsTaken)
{
    TTestDatabase t;
    // The only product already has its detail row, so even with "--update-products" there is
    // nothing to write.
    t.SeedProducts({"000001"}, {"000001"});
    t.Db().Close();
    const QString copia = home.path() + "/antes.fbk";

    const TCliRun run = Run(Args(t) << "--backup" << copia);

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Err.contains("0 de 1 produto receberão a linha de PRODUTODETALHE: nada será gravado, e nenhuma "
                                 "cópia de segurança será feita.\n"))
        << run.Err;
    EXPECT_FALSE(QFile::exists(copia));
}

TEST_F(CliValores, AReadOnlyDatabaseIsRefusedBeforeTheBackup)
{
    TTestDatabase t;
    t.SeedProducts({"000001"});
    t.Db().Close();
    // gfix needs the database to itself to change its mode, hence the close above. A failure stops
    // the test, since the run would otherwise meet a writable database.
    ASSERT_EQ(QProcess::execute("gfix", {"-user", "SYSDBA", "-mode", "read_only", t.FilePath()}), 0);
    const QString copia = home.path() + "/antes.fbk";

    const TCliRun run = Run(Args(t) << "--backup" << copia);

    EXPECT_EQ(run.Status, 1) << run.Err;
    // Equality, not a prefix, shows that the refusal replaces the usual summary.
    EXPECT_EQ(run.Err, "O banco está marcado somente para leitura: a correção não poderá gravar. "
                       "(gfix -mode read_write)\n");
    EXPECT_FALSE(QFile::exists(copia));
}

}  // namespace
