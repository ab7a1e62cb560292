// Every row of the table of explained failures, met for real: a wrong password, files that
// are no databases, rights the server lacks, no server, another engine, a database shut
// down; each through the window's "Abrir" and the command line, which must tell the same
// Portuguese sentences with the server's own text as details.

#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "app/TelaPrincipal.h"
#include "db/FailureMessages.h"
#include "runtime/Errors.h"
#include "support/CliSupport.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

using Access = TTestDatabase::Access;

// A database of the case and how to reach it. The folder of `banco` is one the server may
// enter; a case puts its own files there.
struct TPreparado {
    QString Conexao;
    QString Senha;
};

struct TCasoFalha {
    const char* Nome;
    Access Acesso;
    const char* Linha;  // the row the case must meet
    std::function<TPreparado(TTestDatabase& banco)> Prepara;
};

QString NaPasta(const TTestDatabase& banco, const char* nome, const QByteArray& conteudo, QFileDevice::Permissions modo)
{
    const QString caminho = QFileInfo(banco.FilePath()).absolutePath() + QLatin1Char('/') + QLatin1String(nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size())
        ADD_FAILURE() << "could not write " << caminho.toStdString();
    arquivo.close();
    QFile::setPermissions(caminho, modo);
    return caminho;
}

QByteArray Conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

QByteArray BytesQuaisquer()
{
    QRandomGenerator gerador(40);
    QByteArray bytes(20000, '\0');
    for (char& c : bytes)
        c = char(gerador.bounded(256));
    return bytes;
}

const QFileDevice::Permissions kTodosLeem = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::ReadOther;
const QFileDevice::Permissions kSoODono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kSoLeitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

QString PeloServidor(const QString& caminho)
{
    return QStringLiteral("localhost/%1:%2").arg(ServerPort()).arg(caminho);
}

// The cases' databases that take one statement to prepare. (clang-format 14 would break
// the statement of a lambda in the cases' table over three lines, 19 would not.)
TPreparado BancoComSenhaErrada(TTestDatabase& b)
{
    return TPreparado{b.ConnectionString(), QStringLiteral("errada")};
}

TPreparado BancoSemSenha(TTestDatabase& b)
{
    return TPreparado{b.ConnectionString(), QString()};
}

TPreparado ArquivoVazio(TTestDatabase& b)
{
    return TPreparado{NaPasta(b, "VAZIO.FB", QByteArray(), kTodosLeem), QString()};
}

TPreparado ArquivoDeBytesQuaisquer(TTestDatabase& b)
{
    return TPreparado{NaPasta(b, "BYTES.FB", BytesQuaisquer(), kTodosLeem), QString()};
}

// The fixture's own connection, through the server, holds the file.
TPreparado ArquivoAbertoPeloServidor(TTestDatabase& b)
{
    return TPreparado{b.FilePath(), QString()};
}

// GoogleTest names a case by its name rather than by its bytes.
void PrintTo(const TCasoFalha& caso, std::ostream* os)
{
    *os << caso.Nome;
}

const TCasoFalha kCasos[] = {
    {"SenhaErrada", Access::Server, "login", BancoComSenhaErrada},
    {"SenhaEmBranco", Access::Server, "login", BancoSemSenha},
    {"ArquivoDeTexto", Access::Embedded, "unreadable",
     [](TTestDatabase& b) {
         return TPreparado{NaPasta(b, "TEXTO.FB", "isto nao e um banco de dados\n", kTodosLeem), QString()};
     }},
    {"ArquivoVazio", Access::Embedded, "unreadable", ArquivoVazio},
    {"ArquivoVazioPeloServidor", Access::Server, "unreadable",
     [](TTestDatabase& b) {
         return TPreparado{PeloServidor(NaPasta(b, "VAZIO.FB", QByteArray(), kTodosLeem)), ServerPassword()};
     }},
    {"BytesQuaisquer", Access::Embedded, "not-a-database", ArquivoDeBytesQuaisquer},
    {"BytesQuaisquerPeloServidor", Access::Server, "not-a-database",
     [](TTestDatabase& b) {
         return TPreparado{PeloServidor(NaPasta(b, "BYTES.FB", BytesQuaisquer(), kTodosLeem)), ServerPassword()};
     }},
    {"ServidorNaoPodeLer", Access::Server, "cannot-open",
     [](TTestDatabase& b) {
         b.Db().Close();
         return TPreparado{PeloServidor(NaPasta(b, "PRIVADO.FB", Conteudo(b.FilePath()), kSoODono)), ServerPassword()};
     }},
    {"CaminhoQueOServidorNaoTem", Access::Server, "cannot-open",
     [](TTestDatabase& b) {
         return TPreparado{PeloServidor(QFileInfo(b.FilePath()).absolutePath() + QStringLiteral("/NAO-HA.FB")),
                           ServerPassword()};
     }},
    {"ArquivoQueNaoExiste", Access::Embedded, "missing-file",
     [](TTestDatabase& b) {
         return TPreparado{QFileInfo(b.FilePath()).absolutePath() + QStringLiteral("/NAO-HA.FB"), QString()};
     }},
    {"NadaEscutaNoEndereco", Access::Server, "no-server",
     [](TTestDatabase& b) {
         // Port 1 is never a Firebird server's.
         return TPreparado{QStringLiteral("localhost/1:") + b.FilePath(), ServerPassword()};
     }},
    {"SoLeituraPeloServidor", Access::Server, "read-only",
     [](TTestDatabase& b) {
         b.Db().Close();
         return TPreparado{PeloServidor(NaPasta(b, "LEITURA.FB", Conteudo(b.FilePath()), kSoLeitura)),
                           ServerPassword()};
     }},
    {"AbertoPeloServidor", Access::Server, "other-engine", ArquivoAbertoPeloServidor},
    {"Desligado", Access::Embedded, "shut-down",
     [](TTestDatabase& b) {
         b.Db().Close();
         EXPECT_EQ(QProcess::execute("gfix", {"-user", "SYSDBA", "-shut", "full", "-force", "0", b.FilePath()}), 0);
         return TPreparado{b.FilePath(), QString()};
     }},
};

const TFailureRow& LinhaDoCaso(const TCasoFalha& caso)
{
    for (const TFailureRow& linha : FailureRows())
        if (QLatin1String(linha.Name) == QLatin1String(caso.Linha))
            return linha;
    ADD_FAILURE() << "no row for " << caso.Nome;
    return FailureRows().front();
}

// What the layer raises for the database: the server's own text, which goes to the details.
QString TextoDoServidor(const TPreparado& preparado)
{
    TIBDatabase db;
    db.SetDatabaseName(preparado.Conexao);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    db.SetPassword(SenhaFixa(preparado.Senha));
    try {
        db.Open();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    ADD_FAILURE() << "the database opened: " << preparado.Conexao.toStdString();
    return QString();
}

// The cases a server before Firebird 3 (2.5) answers otherwise, and why.
const char* MotivoAntesDo3(const char* caso)
{
    static const std::pair<const char*, const char*> kMotivos[] = {
        {"ArquivoVazioPeloServidor",
         "a Firebird 2.5 server says an empty file is not a database, as of any other bytes"},
        {"AbertoPeloServidor", "a Firebird 2.5 file opened by its path is refused for its on-disk structure first"},
    };
    for (const auto& [nome, motivo] : kMotivos)
        if (QLatin1String(nome) == QLatin1String(caso))
            return motivo;
    return nullptr;
}

class Mensagens : public Cli, public ::testing::WithParamInterface<TCasoFalha> {
protected:
    TTestApplication application;
};

TEST_P(Mensagens, TheWindowAndTheCommandLineTellTheFailureInPortugueseWithTheServersTextAsDetails)
{
    const TCasoFalha& caso = GetParam();
    NEEDS_LOCAL_SERVER(caso.Acesso);
    TTestDatabase banco(caso.Acesso);
    if (const char* motivo = MotivoAntesDo3(caso.Nome);
        motivo && caso.Acesso == Access::Server && !banco.Db().ServerVersion().AtLeast(3, 0))
        GTEST_SKIP() << motivo;
    const TPreparado preparado = caso.Prepara(banco);
    const QString servidor = TextoDoServidor(preparado);
    const QString esperado = FailureRowText(LinhaDoCaso(caso),
                                            {TFailureStep::Open, preparado.Conexao, QStringLiteral("SYSDBA")});

    {
        TFileDialogRecorder dialogo;
        TMessageRecorder caixas;
        TConnectionSettings configuracao;
        configuracao.Password = SenhaFixa(preparado.Senha);
        TFPrincipal tela(configuracao, dialogo);
        dialogo.Answers.push_back(preparado.Conexao);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
        ASSERT_EQ(caixas.Entries.size(), 1u);
        EXPECT_EQ(caixas.Entries[0].Kind, TMsgKind::Error);
        EXPECT_EQ(caixas.Entries[0].Text, esperado);
        EXPECT_EQ(caixas.Entries[0].Details, servidor);
    }

    QProcessEnvironment env = Environment();
    if (!preparado.Senha.isEmpty())
        env.insert("ISC_PASSWORD", preparado.Senha);
    const TCliRun cli = Run({"count", "--database", preparado.Conexao}, env);
    EXPECT_EQ(cli.Status, 3) << cli.Err.toStdString();
    EXPECT_TRUE(cli.EndsWith(esperado + QLatin1Char('\n') + servidor)) << cli.Err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, Mensagens, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCasoFalha>& info) { return info.param.Nome; });

// Each row of the table for opening is met by a case above (the connection lost during a
// run, by test_tela_falhas): a sentence no failure leads to is one nobody has seen.
TEST(TabelaDeFalhas, EveryRowOfOpeningIsProvokedByACase)
{
    for (const TFailureRow& linha : FailureRows()) {
        if (!(linha.Steps & unsigned(TFailureStep::Open)))
            continue;
        bool provocada = false;
        for (const TCasoFalha& caso : kCasos)
            provocada = provocada || QLatin1String(caso.Linha) == QLatin1String(linha.Name);
        EXPECT_TRUE(provocada) << linha.Text;
    }
}

// A failure the table does not know keeps its own text after a Portuguese lead line.
TEST(TabelaDeFalhas, AnUnknownFailureKeepsItsTextAfterALeadLine)
{
    TIBDatabase db;
    db.SetDatabaseName(QStringLiteral("/tmp/X.FB"));
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    const EDatabaseError desconhecida(QStringLiteral("something the table never heard of"), {335544999L});
    const TFailureMessage falha = ExplainOpenFailure(desconhecida, db);
    EXPECT_EQ(falha.Text,
              QStringLiteral("Não foi possível abrir o banco /tmp/X.FB.\nsomething the table never heard of"));
    EXPECT_TRUE(falha.Details.isEmpty());
}

}  // namespace
