// The journal: what it keeps of a run, where it lives, and the true state of a run whose
// program was killed around its commit.

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <csignal>
#include <functional>
#include <map>
#include <sys/resource.h>

#include "controllers/CamposParametros.h"
#include "controllers/ColunasImposto.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/Diario.h"
#include "journal/LinhasDiario.h"
#include "journal/Sqlite.h"
#include "journal/TextosHistorico.h"
#include "support/CliSupport.h"

namespace {

using Access = TTestDatabase::Access;

// Only the member that goes with the kind is meant to be given; the others keep their empty or
// zero defaults. A Decimal carries its digits in Text, so "-12.3456" never passes through a
// double.
TFieldValue Valor(TFieldValue::TKind kind, const QString& text = QString(), int64_t integer = 0, double real = 0)
{
    TFieldValue v;
    v.Kind = kind;
    v.Text = text;
    v.Integer = integer;
    v.Float = real;
    return v;
}

TLinhaCorrigida Linha(const char* chave, bool temAntes, bool temDepois, int seed)
{
    using K = TFieldValue::TKind;
    TLinhaCorrigida linha;
    linha.Chave = QByteArray(chave, 8);
    linha.TemAntes = temAntes;
    linha.TemDepois = temDepois;
    const TFieldValue valores[] = {Valor(K::Text, QString::fromUtf8("ção;\"'")),
                                   Valor(K::Null),
                                   Valor(K::Decimal, "-12.3456"),
                                   Valor(K::Integer, QString(), -9007199254740993),
                                   Valor(K::Float, QString(), 0, 0.1 + seed),
                                   Valor(K::Text, QString()),
                                   Valor(K::Float, QString(), 0, -1e-300)};
    for (int i = 0; i < 7; ++i) {
        linha.Antes[i] = temAntes ? valores[(i + seed) % 7] : TFieldValue();
        linha.Depois[i] = temDepois ? valores[(i + seed + 3) % 7] : TFieldValue();
    }
    return linha;
}

// Compares everything a written product should bring back, row by row and in order. The row counts
// are compared first, because the loop indexes both lists by the size of the first.
bool Igual(const TProdutoDiario& a, const TProdutoDiario& b)
{
    if (a.Produto.Numero != b.Produto.Numero || a.Produto.CodProd != b.Produto.CodProd
        || a.Produto.ChaveDetalhe != b.Produto.ChaveDetalhe || a.VersaoDetalhe != b.VersaoDetalhe
        || a.Ignorado != b.Ignorado || a.Produto.Linhas.size() != b.Produto.Linhas.size())
        return false;
    for (std::size_t i = 0; i < a.Produto.Linhas.size(); ++i) {
        const TLinhaCorrigida& x = a.Produto.Linhas[i];
        const TLinhaCorrigida& y = b.Produto.Linhas[i];
        if (x.Chave != y.Chave || x.TemAntes != y.TemAntes || x.TemDepois != y.TemDepois || x.Antes != y.Antes
            || x.Depois != y.Depois)
            return false;
    }
    return true;
}

// A run of a database, as the journal needs one to keep products.
TExecucao UmaExecucao()
{
    TExecucao execucao;
    execucao.Inicio = QDateTime::currentDateTimeUtc();
    execucao.Banco = execucao.Conexao = "/dados/ORVANTA.FB";
    return execucao;
}

TEST(BlocosDoDiario, ProductsComeBackExactlyInWalkOrderOrFromTheLastBlockByBlock)
{
    QTemporaryDir pasta;
    TDiario diario(pasta.path());
    const TExecucao execucao = UmaExecucao();
    std::vector<TProdutoDiario> produtos(4);
    produtos[0].Produto = {1, "000001", QByteArray("\x81\0\0\0\x01\0\0\0", 8), {Linha("AAAAAAAA", true, true, 0)}};
    // Two PRODUTO rows of one code; a row that appeared during the writes, one that vanished.
    produtos[1].Produto = {3,
                           "  12  ",
                           QByteArray("\x81\0\0\0\x02\0\0\0", 8),
                           {Linha("BBBBBBBB", true, true, 1), Linha("CCCCCCCC", false, true, 2),
                            Linha("DDDDDDDD", true, false, 3)}};
    // No PRODUTO row left, and an undo's own marks.
    produtos[2].Produto = {7, QString(), QByteArray("\x81\0\0\0\x03\0\0\0", 8), {}};
    produtos[2].VersaoDetalhe = 123456789012;
    produtos[2].Ignorado = true;
    produtos[3].Produto = {8, QString::fromUtf8("ÀÉÎ"), QByteArray(), {Linha("EEEEEEEE", true, true, 4)}};
    // Where a variable-length number takes one more byte: walk numbers, text lengths and
    // whole numbers (stored zigzagged: -64 is 127, 64 is 128) either side of 128 and 16384.
    for (const int n : {127, 128, 16383, 16384}) {
        TProdutoDiario p;
        p.Produto = {n,
                     QString(n % 256, QLatin1Char('x')),
                     QByteArray(n % 256, '\x81'),
                     {Linha("FFFFFFFF", true, true, n)}};
        p.VersaoDetalhe = n;
        const int64_t inteiros[] = {-64, 64, -8192, 8192, -8193, 8191, n};
        for (int i = 0; i < 7; ++i)
            p.Produto.Linhas[0].Depois[i] = Valor(TFieldValue::TKind::Integer, QString(), inteiros[i]);
        produtos.push_back(p);
    }
    // Enough copies for full blocks, which a run's writer hands to its own thread.
    const std::size_t distintos = produtos.size();
    for (int copia = 0; copia < 80; ++copia)
        produtos.insert(produtos.end(), produtos.begin(), produtos.begin() + distintos);
    for (const bool emSegundoPlano : {false, true}) {
        const int64_t id = diario.Insere(execucao, TStringList());
        {
            // Blocks of another run in between do not mix in.
            TGravadorProdutos gravador = diario.GravadorProdutos(id, emSegundoPlano);
            TGravadorProdutos outro = diario.GravadorProdutos(id + 100, emSegundoPlano);
            for (int bloco = 0; bloco < 2; ++bloco) {
                for (const TProdutoDiario& p : produtos)
                    gravador.Grava(p);
                gravador.Descarrega();
                outro.Grava(produtos[0]);
                outro.Descarrega();
            }
        }

        std::vector<TProdutoDiario> escritos = produtos;
        escritos.insert(escritos.end(), produtos.begin(), produtos.end());
        for (const bool doUltimo : {false, true}) {
            TLeitorProdutos leitor = diario.LeitorProdutos(id, doUltimo);
            std::vector<TProdutoDiario> lidos;
            for (TProdutoDiario p; leitor.Proximo(p);)
                lidos.push_back(p);
            ASSERT_EQ(lidos.size(), escritos.size()) << doUltimo << emSegundoPlano;
            for (std::size_t i = 0; i < escritos.size(); ++i)
                EXPECT_TRUE(Igual(lidos[i], escritos[doUltimo ? escritos.size() - 1 - i : i]))
                    << "product " << i << (doUltimo ? " from the last" : "") << (emSegundoPlano ? ", on a thread" : "");
        }
        EXPECT_EQ(diario.ProdutosDaExecucao(id), int(escritos.size()));
    }
}

// A walk that starts again: the journal keeps only what it is told after, blocks that
// were handed to the writer's thread before included, and another run's blocks stay.
TEST(BlocosDoDiario, AWriterThatStartsAgainKeepsOnlyWhatItIsToldAfter)
{
    QTemporaryDir pasta;
    TDiario diario(pasta.path());
    const TExecucao execucao = UmaExecucao();
    for (const bool emSegundoPlano : {false, true}) {
        const int64_t id = diario.Insere(execucao, TStringList());
        const int64_t outro = diario.Insere(execucao, TStringList());
        std::vector<TProdutoDiario> depois(3);
        {
            TGravadorProdutos gravador = diario.GravadorProdutos(id, emSegundoPlano);
            TGravadorProdutos vizinho = diario.GravadorProdutos(outro, emSegundoPlano);
            TProdutoDiario antes;
            antes.Produto = {1, "000001", QByteArray("\x81\0\0\0\x01\0\0\0", 8), {Linha("AAAAAAAA", true, true, 0)}};
            // Before the other writer's thread has the connection.
            vizinho.Grava(antes);
            vizinho.Descarrega();
            // More than a block: one goes to the thread, the rest waits in the writer.
            for (int n = 1; n <= 700; ++n) {
                antes.Produto.Numero = n;
                gravador.Grava(antes);
            }
            gravador.Recomeca();
            for (int i = 0; i < 3; ++i) {
                depois[i].Produto = {2 * i + 1,
                                     QStringLiteral("00000%1").arg(i),
                                     QByteArray(8, char('a' + i)),
                                     {Linha("BBBBBBBB", true, true, i)}};
                gravador.Grava(depois[i]);
            }
            gravador.Descarrega();
        }
        TLeitorProdutos leitor = diario.LeitorProdutos(id, false);
        std::vector<TProdutoDiario> lidos;
        for (TProdutoDiario p; leitor.Proximo(p);)
            lidos.push_back(p);
        ASSERT_EQ(lidos.size(), depois.size()) << emSegundoPlano;
        for (std::size_t i = 0; i < depois.size(); ++i)
            EXPECT_TRUE(Igual(lidos[i], depois[i])) << "product " << i << (emSegundoPlano ? ", on a thread" : "");
        // The blocks start again at the run's first place, so the checksums hold.
        TLeitorBlocos blocos = diario.LeitorBlocos(id);
        TBlocoArmazenado bloco;
        ASSERT_TRUE(blocos.Proximo(bloco));
        EXPECT_EQ(bloco.Posicao, 0);
        EXPECT_TRUE(bloco.SomaConfere);
        EXPECT_EQ(diario.ProdutosDaExecucao(outro), 1);
    }
}

struct TConfiguracao {
    const char* Name;
    const char* Ini;
    bool Ativo;
    const char* Pasta;  // %DIR: the settings file's folder; nullptr: the default
    bool Aviso;
};

// The rows fix the reading rules: section and key match in any case and with blanks around the
// equals sign, a value that is neither on nor off leaves the journal on and gives a warning, and
// the same keys under another section have no effect.
const TConfiguracao kConfiguracoes[] = {
    {"Default", "", true, nullptr, false},
    {"Off", "[Diario]\nDiario=0\n", false, nullptr, false},
    {"On", "[diario]\ndiario = 1\n", true, nullptr, false},
    {"Nonsense", "[Diario]\nDiario=talvez\n", true, nullptr, true},
    {"AbsoluteFolder", "[Diario]\nJournalDir=/srv/diarios\n", true, "/srv/diarios", false},
    {"RelativeFolder", "[Diario]\nJournalDir=diarios/loja\n", true, "%DIR/diarios/loja", false},
    {"OtherSectionsIgnored", "[Conexao]\nDiario=0\nJournalDir=/x\n", true, nullptr, false},
};

class Configuracao : public ::testing::TestWithParam<TConfiguracao> {};

TEST_P(Configuracao, SectionDiarioTurnsTheJournalOffOrMovesIt)
{
    const TConfiguracao& c = GetParam();
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + "/corrige-detalhes.ini";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.Ini);
    f.close();
    QStringList avisos;

    const TConfiguracaoDiario lida = LeConfiguracaoDiario(arquivo, avisos);

    EXPECT_EQ(lida.Ativo, c.Ativo);
    EXPECT_EQ(lida.Pasta, c.Pasta ? QString(c.Pasta).replace("%DIR", pasta.path()) : PastaPadraoDiario());
    EXPECT_EQ(avisos.size(), c.Aviso ? 1 : 0);
    if (c.Aviso) {
        EXPECT_TRUE(avisos[0].contains("Diario=talvez")) << avisos[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Configuracao, ::testing::ValuesIn(kConfiguracoes),
                         [](const ::testing::TestParamInfo<TConfiguracao>& info) { return info.param.Name; });

class Diario : public Cli {
protected:
    QStringList RunArgs(const TTestDatabase& t) const
    {
        QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--set"};
        return args << TypicalAssignments();
    }
    std::vector<TExecucao> Runs() const
    {
        TDiario diario(JournalDir());
        return diario.Execucoes();
    }
    // The journal turned back to its layout before the workstation was recorded.
    void BackToTheLayoutWithoutTheWorkstation() const
    {
        TBancoSqlite journal(TDiario::ArquivoDoDiario(JournalDir()));
        journal.Executa("ALTER TABLE execucao DROP COLUMN estacao");
        journal.Executa("PRAGMA user_version = 2");
    }
    int64_t JournalLayout() const
    {
        TBancoSqlite journal(TDiario::ArquivoDoDiario(JournalDir()));
        TComandoSqlite versao(journal, QStringLiteral("PRAGMA user_version"));
        return versao.Proxima() ? versao.Inteiro(0) : -1;
    }
    void Settings(const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QFile f(SettingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(Diario, KeepsTheRunItsValuesAndEveryProductsColumnsBeforeAndAfterButNoPassword)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, ALIQICMSREG00, BASEICMSREG00, "
           "ALIQICMSPDV, ALIQISS) VALUES ('000002', '040', 'S', 6.5, 7, 8, 9, 10.25)");
    t.Db().Close();
    const std::vector<QStringList> before = TaxRows(t);
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);

    const TCliRun run = Run(RunArgs(t) << "--user" << ServerUser(), ServerEnvironment());

    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<QStringList> after = TaxRows(t);
    const std::vector<TExecucao> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const TExecucao& e = runs[0];
    EXPECT_EQ(e.Tipo, TTipoExecucao::Correcao);
    EXPECT_FALSE(e.Simulacao);
    EXPECT_EQ(e.Estado, TEstadoExecucao::Confirmada);
    EXPECT_EQ(e.Banco, t.ConnectionString());
    EXPECT_EQ(e.Servidor, ServerHost());
    EXPECT_EQ(e.Usuario, ServerUser());
    // The workstation the run was made from, beside the server it wrote to.
    EXPECT_EQ(e.Estacao, QSysInfo::machineHostName());
    EXPECT_FALSE(e.Estacao.isEmpty());
    EXPECT_EQ(e.Conjunto, "WIN1252");
    EXPECT_TRUE(e.AtualizaProdutos);
    EXPECT_EQ(e.Detalhes, 2);
    EXPECT_EQ(e.Produtos, 3);
    EXPECT_GT(e.Transacao, 0);
    EXPECT_TRUE(start <= e.Inicio && e.Inicio <= e.Fim && e.Fim <= QDateTime::currentDateTimeUtc());
    EXPECT_EQ(e.Mensagem, QString::fromUtf8("Correção concluída com sucesso!"));
    TDiario diario(JournalDir());
    const TStringList valores = diario.Parametros(e.Id);
    for (const auto& kv : kTypical)
        EXPECT_EQ(valores.Values(kv[0]), QString::fromUtf8(kv[1]).toUpper()) << kv[0];

    // Every PRODUTO row of the corrected products, as the database had and has it.
    std::multimap<QString, QStringList> expected;
    for (std::size_t r = 1; r < before.size(); ++r)
        expected.insert({before[r][0], before[r].mid(1) + after[r].mid(1)});
    std::multimap<QString, QStringList> journalled;
    TLeitorProdutos leitor = diario.LeitorProdutos(e.Id, false);
    for (TProdutoDiario p; leitor.Proximo(p);) {
        EXPECT_FALSE(p.Produto.ChaveDetalhe.isEmpty());
        for (const TLinhaCorrigida& l : p.Produto.Linhas) {
            QStringList values;
            for (const TFieldValue& v : l.Antes)
                values << v.DisplayText();
            for (const TFieldValue& v : l.Depois)
                values << v.DisplayText();
            journalled.insert({p.Produto.CodProd, values});
        }
    }
    EXPECT_EQ(journalled, expected);

    const QString password = ServerPassword();
    ASSERT_FALSE(password.isEmpty());
    for (const QString& name : QDir(JournalDir()).entryList(QDir::Files)) {
        QFile f(JournalDir() + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(password.toUtf8())) << name.toStdString();
    }
}

// A journal from before the workstation was recorded (its layout as that version made
// it): it opens, lists and undoes its run, the run's workstation not recorded, the
// undo's recorded.
TEST_F(Diario, AJournalFromBeforeTheWorkstationListsAndUndoesItsRunsAndRecordsItFromThen)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const std::vector<QStringList> original = TaxRows(t);
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    BackToTheLayoutWithoutTheWorkstation();

    const TCliRun history = Run({"history"});
    ASSERT_EQ(history.Status, 0) << history.Err;
    EXPECT_TRUE(history.Out.contains(QRegularExpression(QString::fromUtf8("\\n1 .* correção +gravada +2 +2 "))))
        << history.Out;
    const TCliRun undo = Run({"undo", "1"});
    ASSERT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_EQ(TaxRows(t), original);

    const std::vector<TExecucao> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Estado, TEstadoExecucao::Revertida);
    EXPECT_EQ(runs[0].Estacao, QString());
    EXPECT_EQ(runs[0].Usuario, "SYSDBA");
    EXPECT_EQ(runs[1].Estacao, QSysInfo::machineHostName());
    EXPECT_EQ(JournalLayout(), 3);
}

// The same journal on a disk that takes no more bytes: it cannot gain the column yet, and
// still lists its runs, as a journal of the present layout on a full disk does; a new run is
// refused saying why; once the disk takes bytes again, the next opening brings it up to date.
TEST_F(Diario, AJournalFromBeforeTheWorkstationOnAFullDiskListsItsRunsAndGainsTheColumnLater)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    BackToTheLayoutWithoutTheWorkstation();
    auto journal = std::make_unique<TBancoSqlite>(TDiario::ArquivoDoDiario(JournalDir()));
    // Having read, this connection keeps the journal's shared memory in place, which a
    // program that may not grow a file could not make.
    journal->Executa("SELECT COUNT(*) FROM execucao");

    const TCliRun history = RunOnAFullDisk({"history"}, ServerEnvironment());
    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_TRUE(history.Out.contains(QRegularExpression(QString::fromUtf8("\\n1 .* correção +gravada +2 +2 "))))
        << history.Out;
    {
        // A run asks the journal for its number first: refused, nothing of it is written.
        const rlimit before = [] {
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            return r;
        }();
        struct TLimite {
            rlimit Antes;
            ~TLimite() { ::setrlimit(RLIMIT_FSIZE, &Antes); }
        } limite{before};
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, before.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
        TDiario cheio(JournalDir());
        const std::vector<TExecucao> runs = cheio.Execucoes(QString());
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Estacao, QString());
        TExecucao nova = runs[0];
        nova.Id = 0;
        try {
            cheio.Insere(nova, TStringList());
            ADD_FAILURE() << "a run was journalled in a journal of the older layout";
        } catch (const EDiario& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8("não pôde ser atualizado para esta versão")))
                << e.Message();
        }
        EXPECT_EQ(cheio.Execucoes(QString()).size(), 1u);
    }

    journal.reset();
    const TCliRun later = Run({"history"});
    ASSERT_EQ(later.Status, 0) << later.Err;
    EXPECT_EQ(JournalLayout(), 3);
}

TEST_F(Diario, ADryRunIsJournalledAsSuchAndARunThatFailedAsRolledBackWithoutProducts)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"});
    t.Exec("CREATE EXCEPTION RECUSADO 'Produto não é válido: 000003'");
    t.Exec("CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
           "IF (NEW.CODPROD = '000003') THEN EXCEPTION RECUSADO; END");
    t.Db().Close();
    const TCliRun dry = Run(RunArgs(t) << "--dry-run");
    // A run the database refuses on its last product (a value that cannot convert is
    // refused before the run, and journals nothing).
    const TCliRun failed = Run(RunArgs(t));
    t.Exec("DROP TRIGGER RECUSA");
    ASSERT_EQ(dry.Status, 1) << dry.Err;
    ASSERT_EQ(failed.Status, 1) << failed.Err;
    const TCliRun simulated = Run(RunArgs(t) << "--dry-run");
    ASSERT_EQ(simulated.Status, 0) << simulated.Err;

    const std::vector<TExecucao> runs = Runs();

    ASSERT_EQ(runs.size(), 3u);
    TDiario diario(JournalDir());
    for (const TExecucao& e : {runs[0], runs[1]}) {
        EXPECT_EQ(e.Estado, TEstadoExecucao::Desfeita);
        EXPECT_EQ(e.Detalhes, 0);
        EXPECT_EQ(diario.ProdutosDaExecucao(e.Id), 0);
    }
    EXPECT_TRUE(runs[0].Simulacao);
    EXPECT_TRUE(runs[0].Mensagem.contains(QString::fromUtf8("Produto não é válido: 000003"))) << runs[0].Mensagem;
    EXPECT_FALSE(runs[1].Simulacao);
    EXPECT_TRUE(runs[1].Mensagem.startsWith(QString::fromUtf8("Ocorreu um erro durante a correção")))
        << runs[1].Mensagem;
    EXPECT_TRUE(runs[2].Simulacao);
    EXPECT_EQ(runs[2].Estado, TEstadoExecucao::Simulada);
    EXPECT_EQ(runs[2].Detalhes, 3);
    EXPECT_EQ(runs[2].Produtos, 3);
    EXPECT_EQ(diario.ProdutosDaExecucao(runs[2].Id), 3);
}

// The journal refuses a block of a run's products, as a full disk would: whether
// its blocks are written beside the run (a run, an undo) or as it goes (a dry run), the
// run stops with the journal's words, nothing of it stays in the database, and the journal
// keeps it as rolled back without products.
TEST_F(Diario, ABlockTheJournalCannotWriteStopsTheRunAndTheUndoAndNothingStays)
{
    TTestDatabase t;
    t.Exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
           "INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), '000'); I = I + 1; END END");
    t.Db().Close();
    const QString before = Database(t);
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    const QString corrected = Database(t);
    {
        TBancoSqlite journal(TDiario::ArquivoDoDiario(JournalDir()));
        // The third, the last full one: nothing the run hands the journal after it can
        // bring its failure back, only the end of the run.
        journal.Executa("CREATE TRIGGER cheio BEFORE INSERT ON produtos WHEN (NEW.id & 4294967295) = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    }
    const TCliRun undo = Run({"undo", "1"});
    EXPECT_EQ(Database(t), corrected);
    ASSERT_EQ(Run({"undo", "1", "--skip-changed"}).Status, 1);
    // The correction again, on the database as it was.
    t.Exec("DELETE FROM PRODUTODETALHE");
    t.Exec("UPDATE PRODUTO SET CODTRIBUT00 = '000', SUBSTRIB = NULL, LUCROSUBSTRIB = NULL, ALIQICMSREG00 = NULL, "
           "BASEICMSREG00 = NULL, ALIQICMSPDV = NULL, ALIQISS = NULL");
    t.Db().Close();
    ASSERT_EQ(Database(t), before);
    const TCliRun run = Run(RunArgs(t));
    const TCliRun dry = Run(RunArgs(t) << "--dry-run");

    for (const TCliRun* r : {&undo, &run, &dry}) {
        EXPECT_EQ(r->Status, 1) << r->Err;
        EXPECT_TRUE(r->Err.contains(QStringLiteral("disco cheio"))) << r->Err;
    }
    EXPECT_EQ(Database(t), before);
    const std::vector<TExecucao> runs = Runs();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].Estado, TEstadoExecucao::Confirmada);
    TDiario diario(JournalDir());
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Estado, TEstadoExecucao::Desfeita) << i;
        EXPECT_EQ(runs[i].Detalhes, 0) << i;
        EXPECT_EQ(diario.ProdutosDaExecucao(runs[i].Id), 0) << i;
        EXPECT_TRUE(runs[i].Mensagem.contains(QStringLiteral("disco cheio"))) << runs[i].Mensagem;
    }
}

struct TPasta {
    const char* Name;
    const char* Ini;      // %DIR: the test's home
    const char* Journal;  // where the journal lands; nullptr: nowhere
};

// The last row gives a folder and also turns the journal off: Diario=0 wins, and no journal may
// appear in that folder or in the default one.
const TPasta kPastas[] = {
    {"Default", nullptr, "%DIR/data/corrige-detalhes"},
    {"Moved", "[Diario]\nJournalDir=%DIR/outro lugar/diário\n", "%DIR/outro lugar/diário"},
    {"Off", "[Diario]\nDiario=0\nJournalDir=%DIR/nunca\n", nullptr},
};

class Pasta : public Diario, public ::testing::WithParamInterface<TPasta> {};

TEST_P(Pasta, TheSettingsMoveTheJournalOrTurnItOff)
{
    const TPasta& c = GetParam();
    if (c.Ini)
        Settings(QString::fromUtf8(c.Ini).replace("%DIR", home.path()).toUtf8());
    TTestDatabase t;
    t.SeedProducts({"000001"});
    t.Db().Close();

    const TCliRun run = Run(RunArgs(t));

    ASSERT_EQ(run.Status, 0) << run.Err;
    QStringList journals;
    QDirIterator it(home.path(), {"diario.sqlite"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        journals << QFileInfo(it.next()).absolutePath();
    EXPECT_EQ(journals,
              c.Journal ? QStringList{QString::fromUtf8(c.Journal).replace("%DIR", home.path())} : QStringList());
    EXPECT_EQ(run.Out.contains(QString::fromUtf8("Execução no diário: 1")), c.Journal != nullptr) << run.Out;
    const TCliRun history = Run({"history"});
    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_EQ(history.Out.contains(t.ConnectionString()), c.Journal != nullptr) << history.Out;
    EXPECT_EQ(history.Out.contains(
                  QString::fromUtf8("O diário de correções está desligado (Diario=0 em %1)").arg(SettingsFile())),
              c.Journal == nullptr)
        << history.Out;
}

INSTANTIATE_TEST_SUITE_P(Casos, Pasta, ::testing::ValuesIn(kPastas),
                         [](const ::testing::TestParamInfo<TPasta>& info) { return info.param.Name; });

TEST_F(Diario, TurnedOffItIsNeitherReadNorWrittenAndUndoSaysItNeedsIt)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const TCliRun run = Run(RunArgs(t));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QString corrected = Database(t);
    // Every byte of the journal's files, as the run left them.
    const auto journalFiles = [this] {
        QStringList files;
        for (const QString& name : QDir(JournalDir()).entryList(QDir::Files)) {
            QFile f(JournalDir() + '/' + name);
            files << name + ':' + (f.open(QIODevice::ReadOnly) ? f.readAll().toBase64() : QByteArray("?"));
        }
        return files;
    };
    const QStringList journal = journalFiles();
    Settings("[Diario]\nDiario=0\n");

    const TCliRun history = Run({"history"});
    const TCliRun undo = Run({"undo", "1"});

    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_EQ(history.Out, QString::fromUtf8("O diário de correções está desligado (Diario=0 em %1): nada é guardado "
                                             "nem mostrado, e nada pode ser revertido.\n")
                               .arg(SettingsFile()));
    EXPECT_EQ(undo.Status, 2) << undo.Err;
    EXPECT_TRUE(undo.EndsWith(QString::fromUtf8("A execução 1 não pode ser revertida: o diário de correções está "
                                                "desligado (Diario=0 em %1), e a reversão precisa dele. Para reverter "
                                                "uma execução guardada antes, volte a ligá-lo (Diario=1).")
                                  .arg(SettingsFile())))
        << undo.Err;
    EXPECT_EQ(undo.Out, "");
    EXPECT_EQ(Database(t), corrected);
    EXPECT_EQ(journalFiles(), journal);
}

TEST_F(Diario, AJournalThatCannotBeWrittenStopsTheRunBeforeAnythingIsWritten)
{
    // A file where the journal's folder should be.
    const QString blocker = File("ocupado", "não é uma pasta");
    Settings(QStringLiteral("[Diario]\nJournalDir=%1/sub\n").arg(blocker).toUtf8());
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString before = Database(t);

    const TCliRun run = Run(RunArgs(t));

    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_TRUE(
        run.Err.contains(QString::fromUtf8("A pasta do diário de correções %1/sub não pôde ser criada.").arg(blocker)))
        << run.Err;
    EXPECT_EQ(Database(t), before);
}

TEST_F(Diario, HistoryListsRunsOfOneDatabaseWhenAskedAndSaysWhenItIsEmpty)
{
    const TCliRun empty = Run({"history"});
    EXPECT_EQ(empty.Status, 0) << empty.Err;
    EXPECT_EQ(empty.Out, QString::fromUtf8("O diário de correções está vazio.\n"));
    TTestDatabase a;
    TTestDatabase b;
    for (TTestDatabase* t : {&a, &b}) {
        t->SeedProducts({"000001", "000002"});
        t->Db().Close();
        ASSERT_EQ(Run(RunArgs(*t)).Status, 0);
    }

    const TCliRun all = Run({"history"});
    const TCliRun onlyB = Run({"history", "--database", b.ConnectionString()});

    EXPECT_EQ(all.Out.count('\n'), 3) << all.Out;
    EXPECT_EQ(onlyB.Out.count('\n'), 2) << onlyB.Out;
    const QString line = onlyB.Out.split('\n')[1].simplified();
    EXPECT_TRUE(line.startsWith("2 ")) << line;
    EXPECT_TRUE(line.endsWith(QString::fromUtf8("correção gravada 2 2 ") + b.ConnectionString())) << line;
}

TEST_F(Diario, HistoryShowsEveryRunItCanReadAndFlagsAStateItDoesNotKnow)
{
    TTestDatabase t;
    t.SeedProducts({"000001"});
    t.Db().Close();
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    {
        TBancoSqlite journal(TDiario::ArquivoDoDiario(JournalDir()));
        journal.Executa("UPDATE execucao SET estado = 'arquivada' WHERE id = 1");
    }

    const TCliRun history = Run({"history"});

    EXPECT_EQ(history.Status, 0) << history.Err;
    const QStringList lines = history.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << history.Out;
    EXPECT_TRUE(lines[1].simplified().contains(QString::fromUtf8("correção desconhecida (arquivada) 1 1"))) << lines[1];
    EXPECT_TRUE(lines[2].simplified().contains(QString::fromUtf8("correção gravada 0 0"))) << lines[2];
    EXPECT_TRUE(history.Err.contains(QString::fromUtf8("Aviso: a execução 1 tem no diário um estado que esta versão da "
                                                       "ferramenta não conhece: \"arquivada\".")))
        << history.Err;
}

// A journal that lost its last writes (its write-ahead log cut short by a crash) reads a
// run as it stood before them: the database says how it ended.
TEST_F(Diario, ARunReadInProgressIsSettledByItsDatabase)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Db().Close();
    ASSERT_EQ(Run(RunArgs(t) << "--dry-run").Status, 0);
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    {
        TBancoSqlite journal(TDiario::ArquivoDoDiario(JournalDir()));
        journal.Executa("UPDATE execucao SET estado = 'andamento', fim = NULL");
    }

    const TCliRun history = Run({"history"});

    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_EQ(history.Err, "");
    const std::vector<TExecucao> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Estado, TEstadoExecucao::Desfeita);
    EXPECT_EQ(runs[1].Estado, TEstadoExecucao::Confirmada);
    EXPECT_EQ(Run({"undo", "2"}).Status, 0);
}

// A pending run whose database file was then replaced by a copy from before it: the same
// correction run again on the copy gets the same transaction number and writes the same
// rows, which cannot tell whose they are.
TEST_F(Diario, APendingRunWhoseTransactionNumberCameBackStaysUnsettledSayingWhy)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString copy = home.path() + "/antes.fb";
    ASSERT_TRUE(QFile::copy(t.FilePath(), copy));
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    ASSERT_TRUE(QFile::remove(t.FilePath()));
    ASSERT_TRUE(QFile::copy(copy, t.FilePath()));
    ASSERT_EQ(Run(RunArgs(t)).Status, 0);
    const std::vector<TExecucao> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].Transacao, runs[1].Transacao);
    {
        TBancoSqlite journal(TDiario::ArquivoDoDiario(JournalDir()));
        journal.Executa("UPDATE execucao SET estado = 'pendente', fim = NULL WHERE id = 1");
    }

    const TCliRun history = Run({"history"});
    const TCliRun undo = Run({"undo", "1"});

    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_TRUE(history.Err.contains(QString::fromUtf8("Aviso: a situação da execução 1 não pôde ser apurada: a "
                                                       "execução 2 teve no mesmo banco o mesmo número de transação")))
        << history.Err;
    EXPECT_EQ(Runs()[0].Estado, TEstadoExecucao::Pendente);
    EXPECT_EQ(undo.Status, 2) << undo.Err;
}

// A server before Firebird 3 (2.5) keeps no RDB$RECORD_VERSION: a pending run on it is not
// guessed settled either way; history says why and the undo is refused.
TEST_F(Diario, APendingRunOnAServerBeforeFirebird3StaysUnsettledSayingWhy)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    if (t.Db().ServerVersion().AtLeast(3, 0))
        GTEST_SKIP() << "a Firebird " << ServerSeries() << " server tells which transaction wrote each row";
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    ASSERT_EQ(Run(RunArgs(t) << "--user" << ServerUser(), ServerEnvironment()).Status, 0);
    {
        TBancoSqlite journal(TDiario::ArquivoDoDiario(JournalDir()));
        journal.Executa("UPDATE execucao SET estado = 'pendente', fim = NULL WHERE id = 1");
    }

    const TCliRun history = Run({"history"}, ServerEnvironment());
    const TCliRun undo = Run({"undo", "1", "--user", ServerUser()}, ServerEnvironment());

    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_TRUE(
        history.Err.contains(QString::fromUtf8("Aviso: a situação da execução 1 não pôde ser apurada: o servidor "
                                               "do banco %1 é anterior ao Firebird 3.0 e não diz qual transação "
                                               "gravou cada linha")
                                 .arg(t.ConnectionString())))
        << history.Err;
    EXPECT_EQ(Runs()[0].Estado, TEstadoExecucao::Pendente);
    EXPECT_EQ(undo.Status, 2) << undo.Err;
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "2");
}

// Kills the program at two points of its commit and asks history afterwards: a
// correction, or the undo of one. The database holds the commit: a trigger ON TRANSACTION
// COMMIT, only for the program's transaction (the one that inserted detail rows, or the
// one that removed 000002's), waits for a row the test keeps locked. Released by the
// test's commit, the trigger's update conflicts and the commit fails: the program was
// killed before its commit. Released by the test's rollback, the commit goes through while
// the test holds the journal locked, so the program cannot mark its run: it is killed
// after its commit. A third case is not killed: its journal fills up (no file may grow)
// just after the commit, and the program says so itself.
struct TMorte {
    const char* Name;
    bool Undo;
    bool Committed;
    const char* State;     // history's line of the program's run
    const char* RunState;  // an undo: the line of the run it takes back
    // Has an effect only together with Committed, as the limit on file growth is set in that
    // branch. The default lets the other cases leave it out.
    bool JournalFull = false;
};

class Morte : public Diario, public ::testing::WithParamInterface<TMorte> {
protected:
    // Checks the condition at once and then every 100 ms. The limit is looked at only after a
    // failed check, so the condition runs at least once, and a slow one can take the wait beyond
    // ms. The condition may have effects: here it mostly starts the program's history, which also
    // settles runs.
    static bool Eventually(const std::function<bool()>& condition, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms)
                return false;
            QThread::msleep(100);
        }
        return true;
    }
    // History's line of a run, blanks folded, and what it says on standard error.
    QString HistoryOfTheRun(QString* err = nullptr, int run = 0) const
    {
        const TCliRun history = Run({"history"}, ServerEnvironment());
        if (err)
            *err = history.Err;
        const QStringList lines = history.Out.split('\n');
        const int line = run > 0 ? run : GetParam().Undo ? 2 : 1;
        return lines.size() > line ? lines[line].simplified() : QString();
    }
};

TEST_P(Morte, AroundItsCommitHistoryShowsTheRunsTrueState)
{
    const TMorte& c = GetParam();
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    if (!t.Db().ServerVersion().AtLeast(3, 0))
        GTEST_SKIP() << "a Firebird " << ServerSeries()
                     << " server has no RDB$RECORD_VERSION, by which the journal "
                        "tells whether a run killed around its commit committed";
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Exec("CREATE TABLE PORTAO (N INTEGER)");
    t.Exec("INSERT INTO PORTAO VALUES (0)");
    t.Db().Close();
    const QString before = Database(t);
    QStringList args = RunArgs(t);
    const QString kind = c.Undo ? QString::fromUtf8("reversão de 1") : QString::fromUtf8("correção");
    if (c.Undo) {
        ASSERT_EQ(Run(args << "--user" << ServerUser(), ServerEnvironment()).Status, 0);
        args = QStringList{"undo", "1"};
    }
    const QString corrected = Database(t);
    t.Exec(QStringLiteral("CREATE TRIGGER PORTAO_NO_COMMIT ON TRANSACTION COMMIT AS BEGIN IF (%1) THEN "
                          "UPDATE PORTAO SET N = N + 1; END")
               .arg(c.Undo ? "NOT EXISTS (SELECT 1 FROM PRODUTODETALHE WHERE CODPROD = '000002')"
                           : "EXISTS (SELECT 1 FROM PRODUTODETALHE WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION)"));
    const std::unique_ptr<TIBDatabase> gate = t.Connect();
    TIBQuery hold(gate.get());
    hold.SQL().SetText("UPDATE PORTAO SET N = -1");
    hold.ExecSQL();
    // A product another program holds stops the program in its walk.
    const std::unique_ptr<TIBDatabase> till = t.Connect();
    TIBQuery sale(till.get());
    sale.SQL().SetText("UPDATE PRODUTO SET ALIQISS = ALIQISS WHERE CODPROD = '000003'");
    sale.ExecSQL();

    QProcess cli;
    cli.setProcessEnvironment(ServerEnvironment());
    // A file that may not grow fails the write instead of ending the program.
    cli.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_IGN); });
    cli.start(QStringLiteral(CLI_EXECUTABLE), args + QStringList{"--user", ServerUser(), "--lock-timeout", "0"});
    ASSERT_TRUE(cli.waitForStarted());
    // Walking, journalled "andamento" and not yet pending; history's listing may follow
    // the program's start by a moment its settling missed.
    QString err;
    EXPECT_TRUE(Eventually(
        [&] {
            return HistoryOfTheRun(&err).contains(kind + QString::fromUtf8(" em andamento"))
                   && err.contains(QString::fromUtf8("a transação ainda está aberta no servidor"));
        },
        60000))
        << HistoryOfTheRun() << err << QString::fromUtf8(cli.readAllStandardError());
    till->DefaultTransaction().Rollback();
    // Journalled "pendente" and still in its transaction: history leaves it as it is, and
    // the correction cannot be undone while the outcome is unknown.
    ASSERT_TRUE(
        Eventually([&] { return HistoryOfTheRun(&err).contains(kind + QString::fromUtf8(" pendente")); }, 60000))
        << HistoryOfTheRun() << QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains(QString::fromUtf8("a transação ainda está aberta no servidor"))) << err;
    const TCliRun early = Run({"undo", "1", "--user", ServerUser()}, ServerEnvironment());
    EXPECT_EQ(early.Status, 2) << early.Err;
    EXPECT_TRUE(early.Err.contains(c.Undo ? QString::fromUtf8("A reversão 2 da correção 1 está pendente.")
                                          : QString::fromUtf8("A correção 1 está pendente: ainda não se sabe se foi "
                                                              "gravada.")))
        << early.Err;

    std::unique_ptr<TBancoSqlite> journalLock;
    if (c.Committed) {
        journalLock = std::make_unique<TBancoSqlite>(TDiario::ArquivoDoDiario(JournalDir()));
        if (c.JournalFull) {
            const rlimit none{0, 0};
            ASSERT_EQ(::prlimit(cli.processId(), RLIMIT_FSIZE, &none, nullptr), 0);
        } else {
            journalLock->Executa("BEGIN IMMEDIATE");
        }
        gate->DefaultTransaction().Rollback();
        ASSERT_TRUE(Eventually(
            [&] { return c.Undo ? Database(t) == before : t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE") == "3"; },
            30000));
    }
    if (c.JournalFull) {
        ASSERT_TRUE(cli.waitForFinished(60000));
        const QString cliErr = QString::fromUtf8(cli.readAllStandardError());
        EXPECT_EQ(cli.exitCode(), 4) << cliErr;
        EXPECT_TRUE(('\n' + cliErr)
                        .endsWith(QString::fromUtf8("\nA execução 1 foi gravada no banco, mas o diário de "
                                                    "correções não pôde registrar o seu fim: ela fica "
                                                    "pendente no diário até que o histórico (history) a "
                                                    "confira com o banco.\n")))
            << cliErr;
        // History on the full journal lists the run as it reads and says why it could not
        // settle it. This test's connection, having read, keeps the journal's shared memory
        // in place, which a program that may not grow a file could not make.
        journalLock->Executa("SELECT COUNT(*) FROM execucao");
        const TCliRun full = RunOnAFullDisk({"history"}, ServerEnvironment());
        const QString& fullOut = full.Out;
        const QString& fullErr = full.Err;
        EXPECT_EQ(full.Status, 0) << fullErr;
        EXPECT_TRUE(
            fullOut.simplified().contains(QString::fromUtf8("correção pendente (conferida quando o banco abrir) 2 2")))
            << fullOut;
        EXPECT_TRUE(fullErr.contains(QString::fromUtf8("Aviso: a situação da execução 1 não pôde ser apurada: Erro no "
                                                       "diário de correções")))
            << fullErr;
    } else {
        ASSERT_FALSE(cli.waitForFinished(200))
            << "the program ended: " << QString::fromUtf8(cli.readAllStandardError());
        cli.kill();
        ASSERT_TRUE(cli.waitForFinished(10000));
    }
    if (c.Committed)
        journalLock.reset();
    else
        gate->DefaultTransaction().Commit();

    EXPECT_TRUE(Eventually([&] { return !HistoryOfTheRun().contains(QString::fromUtf8("pendente")); }, 30000))
        << HistoryOfTheRun();
    EXPECT_TRUE(HistoryOfTheRun().contains(QString::fromUtf8(c.State))) << HistoryOfTheRun();
    if (c.Undo) {
        // RunState is a pattern: a correction taken back says when.
        EXPECT_TRUE(HistoryOfTheRun(nullptr, 1).contains(QRegularExpression(QString::fromUtf8(c.RunState))))
            << HistoryOfTheRun(nullptr, 1);
        EXPECT_EQ(Database(t), c.Committed ? before : corrected);
        return;
    }
    if (!c.Committed) {
        EXPECT_EQ(Database(t), before);
    }
    const std::vector<TExecucao> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    TDiario diario(JournalDir());
    EXPECT_EQ(diario.ProdutosDaExecucao(runs[0].Id), c.Committed ? 2 : 0);
    // Settled as committed, the run can be undone.
    if (c.Committed) {
        const TCliRun undo = Run({"undo", "1", "--user", ServerUser()}, ServerEnvironment());
        EXPECT_EQ(undo.Status, 0) << undo.Err;
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Morte,
                         ::testing::Values(TMorte{"BetweenTheJournalAndTheCommit", false, false,
                                                  "correção falhou (nada gravado) 0 0", nullptr},
                                           TMorte{"AfterTheCommit", false, true, "correção gravada 2 2", nullptr},
                                           TMorte{"JournalFullAfterTheCommit", false, true, "correção gravada 2 2",
                                                  nullptr, true},
                                           TMorte{"UndoBetweenTheJournalAndTheCommit", true, false,
                                                  "reversão de 1 falhou (nada gravado) 0 0", "correção gravada 2 2"},
                                           TMorte{"UndoAfterTheCommit", true, true, "reversão de 1 gravada 2 2",
                                                  "correção desfeita em \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d 2 2"}),
                         [](const ::testing::TestParamInfo<TMorte>& info) { return info.param.Name; });

// The same kills on the embedded engine, which no other process may open while the
// program runs: a trigger that keeps the program busy (a minute at most) where the test
// kills it, in its walk or in its commit, once the journal shows it there.
struct TMorteEmbutida {
    const char* Name;
    const char* Trigger;
    const char* WhileRunning;
};

class MorteEmbutida : public Diario, public ::testing::WithParamInterface<TMorteEmbutida> {};

TEST_P(MorteEmbutida, WalkingOrPendingTheRunIsSettledAsRolledBack)
{
    const TMorteEmbutida& c = GetParam();
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Exec(QString::fromUtf8(c.Trigger).replace(
        "%WAIT", "DECLARE T0 TIMESTAMP; BEGIN T0 = CAST('NOW' AS TIMESTAMP); "
                 "IF (EXISTS (SELECT 1 FROM PRODUTODETALHE WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION)) THEN "
                 "WHILE (DATEDIFF(MILLISECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) < 60000) DO T0 = T0;"));
    t.Db().Close();
    const QString before = Database(t);

    QProcess cli;
    cli.setProcessEnvironment(Environment());
    cli.start(QStringLiteral(CLI_EXECUTABLE), RunArgs(t));
    ASSERT_TRUE(cli.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    std::vector<TExecucao> runs;
    while (timer.elapsed() < 30000) {
        if (QFile::exists(TDiario::ArquivoDoDiario(JournalDir())) && !(runs = Runs()).empty()
            && PalavraEstado(runs[0].Estado) == QString::fromUtf8(c.WhileRunning))
            break;
        QThread::msleep(50);
    }
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(PalavraEstado(runs[0].Estado), QString::fromUtf8(c.WhileRunning));
    EXPECT_FALSE(cli.waitForFinished(200)) << QString::fromUtf8(cli.readAllStandardError());
    cli.kill();
    ASSERT_TRUE(cli.waitForFinished(10000));

    const TCliRun history = Run({"history"});

    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_EQ(history.Err, "");
    EXPECT_TRUE(
        history.Out.split('\n').value(1).simplified().contains(QString::fromUtf8("correção falhou (nada gravado) 0 0")))
        << history.Out;
    EXPECT_EQ(Database(t), before);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MorteEmbutida,
    ::testing::Values(
        TMorteEmbutida{"InItsWalk", "CREATE TRIGGER DEVAGAR FOR PRODUTODETALHE BEFORE INSERT AS %WAIT END",
                       "em andamento"},
        TMorteEmbutida{"InItsCommit", "CREATE TRIGGER DEVAGAR ON TRANSACTION COMMIT AS %WAIT END", "pendente"}),
    [](const ::testing::TestParamInfo<TMorteEmbutida>& info) { return info.param.Name; });

}  // namespace
