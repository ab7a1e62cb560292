// A plain path to a store's Firebird 3 file (on-disk structure 12) on a machine whose
// client library is newer (Debian 13: Firebird 4) and which also has Firebird 3's engine:
// the file opens and takes writes, in this process and through the command line, and a
// file of the library's own structure still opens with the library's own engine; the
// backup taken before a run is the one of Firebird 3's services manager, a gbak file.
// A file of a structure no engine of the machine reads is refused saying what it is.

#include <QDir>
#include <QFile>
#include <QProcess>

#include "support/CliSupport.h"
#include "support/ProcessSupport.h"

namespace {

QString Scalar(TIBDatabase& db, const QString& sql)
{
    TIBQuery q(&db);
    q.SQL().SetText(sql);
    q.Open();
    const QString value = q.Fields(0).AsString().trimmed();
    q.Close();
    return value;
}

bool RunTool(const QString& program, const QStringList& args, const QString& root)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class MotoresAntigos : public Cli {
protected:
    void SetUp() override
    {
        banco = std::make_unique<TTestDatabase>();
        banco->SeedProducts({"000001", "000002", "000003"}, {"000003"});
        if (banco->Db().ServerVersion().Major < 4)
            GTEST_SKIP() << "the client library is Firebird 3's, whose engine opens these files itself";
        // Set by the layer when it found an older engine beside the library.
        raiz = qEnvironmentVariable("FIREBIRD");
        gbak = QStringLiteral("/usr/lib/firebird/%1/bin/gbak").arg(InstalledSeries());
        if (raiz.isEmpty() || !QFile::exists(gbak))
            GTEST_SKIP() << "Firebird 3's engine (firebird3.0-server-core) or the library's gbak is missing";
        banco->Db().Close();
        ods12 = FazCopiaOds12();
    }

    // Backed up with the library's own engine, restored through a configuration that
    // offers Firebird 3's engine alone, which writes its own on-disk structure.
    QString FazCopiaOds12()
    {
        const QString pasta = home.path() + QStringLiteral("/firebird3");
        QDir().mkpath(pasta);
        for (const char* entrada : {"plugins.conf", "firebird.msg", "intl"})
            QFile::link(raiz + QLatin1Char('/') + QLatin1String(entrada),
                        pasta + QLatin1Char('/') + QLatin1String(entrada));
        QFile conf(pasta + QStringLiteral("/firebird.conf"));
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral("Providers = Engine12\ninclude %1/firebird.conf\n").arg(raiz).toUtf8());
        conf.close();
        const QString copia = home.path() + QStringLiteral("/copia.fbk");
        const QString destino = home.path() + QStringLiteral("/LOJA3.FB");
        EXPECT_TRUE(RunTool(gbak, {QStringLiteral("-b"), banco->FilePath(), copia}, raiz));
        EXPECT_TRUE(RunTool(gbak, {QStringLiteral("-c"), copia, destino}, pasta));
        return destino;
    }

    std::unique_ptr<TTestDatabase> banco;
    QString raiz;
    QString gbak;
    QString ods12;
};

}  // namespace

TEST_F(MotoresAntigos, Firebird3FileOpensAndTakesWritesWithFirebird3sEngine)
{
    TIBDatabase db;
    db.SetDatabaseName(ods12);
    db.Open();
    EXPECT_EQ(db.ServerVersion().Major, 3);
    EXPECT_EQ(Scalar(db, "SELECT MON$ODS_MAJOR FROM MON$DATABASE"), "12");
    EXPECT_EQ(Scalar(db, "SELECT COUNT(*) FROM PRODUTO"), "3");
    TIBQuery q(&db);
    q.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'AÇÚCAR' WHERE CODPROD = '000001'");
    q.ExecSQL();
    db.DefaultTransaction().Commit();
    db.Close();

    db.Open();
    EXPECT_EQ(Scalar(db, "SELECT DESCRICAO FROM PRODUTO WHERE CODPROD = '000001'"), QString::fromUtf8("AÇÚCAR"));
}

TEST_F(MotoresAntigos, FileOfTheLibrarysOwnStructureStillOpensWithItsEngine)
{
    banco->Db().Open();
    EXPECT_GE(banco->Db().ServerVersion().Major, 4);
    EXPECT_NE(Scalar(banco->Db(), "SELECT MON$ODS_MAJOR FROM MON$DATABASE"), "12");
}

TEST_F(MotoresAntigos, CommandLineCountsAndCorrectsAFirebird3File)
{
    // The program finds the older engine itself, as on a technician's machine.
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("FIREBIRD"));
    const TCliRun count = Run({"count", "--database", ods12}, env);
    EXPECT_EQ(count.Status, 0) << count.Err.toStdString();
    EXPECT_EQ(count.Out, "Produtos: 3\nProdutos sem PRODUTODETALHE: 2\n");

    const TCliRun run =
        Run(QStringList{"run", "--database", ods12, "--update-products", "--set"} + TypicalAssignments(), env);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    const TCliRun after = Run({"count", "--database", ods12}, env);
    EXPECT_EQ(after.Out, "Produtos: 3\nProdutos sem PRODUTODETALHE: 0\n");
}

// The configuration folder under the user's cache: a link on the way to the cache is
// resolved (FIREBIRD must be canonical, or the library loses its character sets), and a
// link in the folder's own place, or at a file of it, is refused, never written through;
// the message says why.
TEST_F(MotoresAntigos, ALinkToTheCacheIsResolvedAndOneInTheConfigurationFolderIsRefusedSayingWhy)
{
    const QString pasta = QStringLiteral("corrige-detalhes/firebird-%1").arg(ServerSeries());
    const QString real = home.path() + "/cache-real";
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, home.path() + "/cache"));
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("FIREBIRD"));
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");

    const TCliRun viaLink = Run({"count", "--database", ods12}, env);
    EXPECT_EQ(viaLink.Status, 0) << viaLink.Err.toStdString();
    EXPECT_EQ(viaLink.Out, "Produtos: 3\nProdutos sem PRODUTODETALHE: 2\n");
    EXPECT_TRUE(QFileInfo(real + '/' + pasta + "/firebird.conf").isFile());

    // A link put in the folder's place, and one at a file of it.
    const QString fora = home.path() + "/fora";
    ASSERT_TRUE(QDir().mkpath(fora));
    ASSERT_TRUE(QDir(real + '/' + pasta).removeRecursively());
    ASSERT_TRUE(QFile::link(fora, real + '/' + pasta));
    const TCliRun pastaLink = Run({"count", "--database", ods12}, env);
    EXPECT_EQ(pastaLink.Status, 3);
    EXPECT_TRUE(pastaLink.Err.contains(
        QString::fromUtf8("%1 é um link simbólico, que a ferramenta não segue").arg(real + '/' + pasta)))
        << pastaLink.Err.toStdString();
    EXPECT_TRUE(QDir(fora).isEmpty()) << "written where the link points";

    ASSERT_TRUE(QFile::remove(real + '/' + pasta));
    ASSERT_EQ(Run({"count", "--database", ods12}, env).Status, 0);
    const QString conf = real + '/' + pasta + "/firebird.conf";
    ASSERT_TRUE(QFile::remove(conf));
    const QString alvo = fora + "/alvo.conf";
    QFile(alvo).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(alvo, conf));
    const TCliRun arquivoLink = Run({"count", "--database", ods12}, env);
    EXPECT_EQ(arquivoLink.Status, 3);
    EXPECT_TRUE(arquivoLink.Err.contains(QString::fromUtf8("%1 é um link simbólico").arg(conf)))
        << arquivoLink.Err.toStdString();
    EXPECT_EQ(QFileInfo(alvo).size(), 0) << "written through the link";
}

TEST_F(MotoresAntigos, CommandLineBacksUpAFirebird3FileBeforeCorrectingIt)
{
    // The run holds the file open with Firebird 3's engine while the backup is taken.
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("FIREBIRD"));
    const QString copia = home.path() + QStringLiteral("/antes da correção.fbk");
    const QStringList opcoes = {"run", "--database", ods12, "--update-products", "--backup", copia, "--set"};
    const TCliRun run = Run(opcoes + TypicalAssignments(), env);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("Cópia de segurança concluída: ") + copia)) << run.Err.toStdString();

    QString saida;
    const QString restaurado = home.path() + QStringLiteral("/restaurado.fdb");
    ASSERT_TRUE(RestoreBackup(copia, restaurado, saida)) << saida.toStdString();
    const TCliRun antes = Run({"count", "--database", restaurado}, env);
    EXPECT_EQ(antes.Out, "Produtos: 3\nProdutos sem PRODUTODETALHE: 2\n") << antes.Err.toStdString();
    const TCliRun depois = Run({"count", "--database", ods12}, env);
    EXPECT_EQ(depois.Out, "Produtos: 3\nProdutos sem PRODUTODETALHE: 0\n") << depois.Err.toStdString();
}

namespace {

// A file of a structure no engine of this machine reads: whatever engine or server the
// library tried last, the message says what the file is and where it opens.
struct TEstrutura {
    int Major;
    int Minor;
    int MinorAt;  // where the header of that structure keeps its minor version
    const char* Diz;
    bool SemMarca = false;  // without Firebird's mark on the version: an InterBase header
};

const TEstrutura kEstruturas[] = {
    {11, 2, 62,
     "o arquivo é um banco de dados do Firebird 2.5 (estrutura em disco 11.2), que nenhum motor Firebird "
     "deste computador abre. Abra-o por um servidor Firebird 2.5, na forma servidor:caminho."},
    {13, 1, 64, "do Firebird 5.0 (estrutura em disco 13.1)"},
    {14, 0, 20, "do Firebird 6.0 (estrutura em disco 14.0)"},
    {15, 3, 20,
     "o arquivo tem a estrutura em disco 15.3, de uma versão do Firebird que nenhum motor deste computador "
     "abre. Abra-o por um servidor Firebird dessa versão, na forma servidor:caminho."},
    {11, 0, 62,
     "o arquivo parece ser um banco de dados do InterBase (estrutura em disco 11, sem a marca do Firebird), "
     "que nenhum motor Firebird abre. Faça uma cópia dele com o gbak do InterBase e restaure-a com o gbak "
     "do Firebird.",
     true},
};

void PrintTo(const TEstrutura& e, std::ostream* os)
{
    *os << e.Major << '.' << e.Minor;
}

void Escreve(QFile& arquivo, qint64 onde, uint16_t valor)
{
    const char bytes[2] = {static_cast<char>(valor & 0xFF), static_cast<char>(valor >> 8)};
    arquivo.seek(onde);
    arquivo.write(bytes, 2);
}

class OutraEstrutura : public Cli, public ::testing::WithParamInterface<TEstrutura> {
protected:
    void SetUp() override
    {
        TTestDatabase banco;
        banco.Db().Close();
        // In a folder closed to the server's user, as a technician's copy often is.
        caminho = home.path() + QStringLiteral("/LOJA.FB");
        ASSERT_TRUE(QFile::copy(banco.FilePath(), caminho));
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        Escreve(arquivo, 18, static_cast<uint16_t>((GetParam().SemMarca ? 0 : 0x8000) | GetParam().Major));
        // Another minor at the places other structures keep it: only the structure's own is read.
        for (const int lugar : {20, 60, 62, 64})
            Escreve(arquivo, lugar, static_cast<uint16_t>(lugar == GetParam().MinorAt ? GetParam().Minor : 7));
    }

    QString caminho;
};

TEST_P(OutraEstrutura, SaysWhatTheFileIsAndWhereItOpensNotTheLibrarysText)
{
    TIBDatabase db;
    db.SetDatabaseName(caminho);
    try {
        db.Open();
        FAIL() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().Diz))) << e.Message().toStdString();
    }

    const TCliRun count = Run({"count", "--database", caminho}, Environment());
    EXPECT_EQ(count.Status, 3);
    EXPECT_EQ(count.Out, "");
    EXPECT_TRUE(count.Err.contains(QString::fromUtf8(GetParam().Diz))) << count.Err.toStdString();
    EXPECT_FALSE(count.Err.contains("network")) << count.Err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Estruturas, OutraEstrutura, ::testing::ValuesIn(kEstruturas));

}  // namespace

namespace {

// Only the library's own engine on the machine (Debian 12: Firebird 3's client and
// engine): the program makes no configuration folder of its own and leaves FIREBIRD to
// the library's defaults.
TEST_F(Cli, WithOnlyTheLibrarysOwnEngineNoConfigurationFolderIsWrittenNorFirebirdSet)
{
    TTestDatabase banco;
    banco.SeedProducts({"000001"});
    if (banco.Db().ServerVersion().Major >= 4)
        GTEST_SKIP() << "the client library is newer than Firebird 3: an older engine may be installed beside it";
    banco.Db().Close();
    ASSERT_FALSE(QProcessEnvironment::systemEnvironment().contains("FIREBIRD")) << "set before the test";
    QProcessEnvironment env = Environment();
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");

    const TCliRun count = Run({"count", "--database", banco.ConnectionString()}, env);

    EXPECT_EQ(count.Status, 0) << count.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/cache/corrige-detalhes"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD")) << "set by this process's own first call";
}

}  // namespace
