// The real window program ended from outside, as a logout, a closing terminal or a lost
// display end it: it must end within seconds, with a run in progress rolled back, and leave
// the database free for other programs.

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"
#include "support/VirtualDisplay.h"

namespace {

using Access = TTestDatabase::Access;

// "Within a few seconds": at every moment the window ends within two, loaded machine
// included (it takes well under half a second on an idle one).
constexpr int kPrazoMs = 2000;
// An idle window is ended after this rest: a request that came a few seconds after the
// database was opened once left the engine unable to detach.
constexpr int kRepousoMs = 3000;

enum class Momento {
    Aberto,       // the database open, no run
    Executando,   // a run waiting inside a database call for a row another program holds
    CaixaAberta,  // the outcome box of a committed run still open
    Concluida,    // a committed run, its box closed, the window idle
};

const char* NomeDoMomento(Momento m)
{
    switch (m) {
    case Momento::Aberto:
        return "Aberto";
    case Momento::Executando:
        return "Executando";
    case Momento::CaixaAberta:
        return "CaixaAberta";
    case Momento::Concluida:
        return "Concluida";
    }
    return "";
}

void PrintTo(Momento m, std::ostream* os)
{
    *os << NomeDoMomento(m);
}

// What the run writes: detail rows, and the products' tax code with the update ticked.
QString Escrito(const TTestDatabase& t)
{
    return t.Row("SELECT (SELECT COUNT(*) FROM PRODUTODETALHE), "
                 "(SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000') FROM RDB$DATABASE");
}

class Terminacao : public ::testing::Test {
protected:
    // Twenty products without their detail row; a lock holder needs the server, and the
    // idle window uses the embedded engine, whose lock files are shared on the machine.
    void Prepara(Momento momento)
    {
        FMomento = momento;
        FBanco = std::make_unique<TTestDatabase>(Acesso(momento));
        QStringList codigos;
        for (int i = 1; i <= 20; ++i)
            codigos << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        FBanco->SeedProducts(codigos);
        FBanco->Db().Close();
        if (momento == Momento::Executando) {
            FOutroPrograma = FBanco->Connect();
            TIBQuery bloqueio(FOutroPrograma.get());
            bloqueio.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM USO' WHERE CODPROD = '000005'");
            bloqueio.ExecSQL();
        }
    }

    static bool Embarcado(Momento momento) { return momento == Momento::Aberto || momento == Momento::Concluida; }

    static Access Acesso(Momento momento) { return Embarcado(momento) ? Access::Embedded : Access::Server; }

    QProcessEnvironment Ambiente() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", FHome.path());
        env.insert("XDG_CONFIG_HOME", FHome.path() + "/config");
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("ISC_USER", ServerUser());
        env.insert("ISC_PASSWORD", ServerPassword());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // Starts the window and brings it to the moment.
    std::unique_ptr<TProgramProcess> Inicia(const QProcessEnvironment& env)
    {
        auto janela = std::make_unique<TProgramProcess>(QStringLiteral(JANELA_TESTE),
                                                        QStringList{FBanco->ConnectionString(),
                                                                    FMomento == Momento::Aberto      ? "abrir"
                                                                    : FMomento == Momento::Concluida ? "concluir"
                                                                                                     : "converter"},
                                                        env);
        EXPECT_TRUE(janela->WaitForLine("aberto", 30000)) << janela->Err();
        if (FMomento == Momento::Executando) {
            EXPECT_TRUE(WaitForRunningStatement(*FBanco, janela->Pid(), 30000)) << janela->Out();
        }
        if (FMomento == Momento::CaixaAberta) {
            EXPECT_TRUE(janela->WaitForLine(QString::fromUtf8("caixa: Correção concluída com sucesso!"), 30000))
                << janela->Out() << janela->Err();
        }
        if (FMomento == Momento::Concluida) {
            EXPECT_TRUE(janela->WaitForLine(QStringLiteral("caixa fechada"), 30000)) << janela->Out() << janela->Err();
        }
        if (Embarcado(FMomento))
            QThread::msleep(kRepousoMs);
        return janela;
    }

    // The window ended in time, by itself; the database holds the whole run or none of it,
    // and another program can use it at once.
    void VerificaFim(TProgramProcess& janela, double segundos)
    {
        std::printf("[ medida  ] %s: fim %.3f s depois\n", NomeDoMomento(FMomento), segundos);
        EXPECT_GE(segundos, 0) << "still running " << kPrazoMs << " ms later";
        EXPECT_TRUE(janela.ExitedWith(1)) << janela.Err();
        if (FOutroPrograma) {
            EXPECT_EQ(FBanco->Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "0") << "written past the lock";
            FOutroPrograma->DefaultTransaction().Rollback();
        }
        const bool commitado = FMomento == Momento::CaixaAberta || FMomento == Momento::Concluida;
        EXPECT_EQ(Escrito(*FBanco), commitado ? "20|20" : "0|0");
        EXPECT_TRUE(AnotherProgramCanUseTheDatabase(*FBanco, 20000));
    }

    QTemporaryDir FHome;
    Momento FMomento = Momento::Aberto;
    std::unique_ptr<TTestDatabase> FBanco;
    std::unique_ptr<TIBDatabase> FOutroPrograma;
};

struct TSinal {
    const char* Nome;
    int Numero;
    Momento Quando;
};

void PrintTo(const TSinal& c, std::ostream* os)
{
    *os << c.Nome;
}

class Sinal : public Terminacao, public ::testing::WithParamInterface<TSinal> {};

TEST_P(Sinal, EndsTheWindowAndLeavesNothingHalfWritten)
{
    const TSinal& c = GetParam();
    NEEDS_LOCAL_SERVER(Acesso(c.Quando));
    Prepara(c.Quando);
    const std::unique_ptr<TProgramProcess> janela = Inicia(Ambiente());
    ASSERT_FALSE(HasFailure());

    VerificaFim(*janela, janela->Signal(c.Numero, kPrazoMs));
}

INSTANTIATE_TEST_SUITE_P(Casos, Sinal,
                         ::testing::Values(TSinal{"TermAberto", SIGTERM, Momento::Aberto},
                                           TSinal{"IntAberto", SIGINT, Momento::Aberto},
                                           TSinal{"HupAberto", SIGHUP, Momento::Aberto},
                                           TSinal{"TermExecutando", SIGTERM, Momento::Executando},
                                           TSinal{"IntExecutando", SIGINT, Momento::Executando},
                                           TSinal{"HupExecutando", SIGHUP, Momento::Executando},
                                           TSinal{"TermCaixaAberta", SIGTERM, Momento::CaixaAberta},
                                           TSinal{"IntCaixaAberta", SIGINT, Momento::CaixaAberta},
                                           TSinal{"HupCaixaAberta", SIGHUP, Momento::CaixaAberta},
                                           TSinal{"TermConcluida", SIGTERM, Momento::Concluida},
                                           TSinal{"IntConcluida", SIGINT, Momento::Concluida},
                                           TSinal{"HupConcluida", SIGHUP, Momento::Concluida}),
                         [](const ::testing::TestParamInfo<TSinal>& info) { return std::string(info.param.Nome); });

class TelaPerdida : public Terminacao, public ::testing::WithParamInterface<Momento> {};

TEST_P(TelaPerdida, EndsTheWindowAndLeavesNothingHalfWritten)
{
    NEEDS_LOCAL_SERVER(Acesso(GetParam()));
    TVirtualDisplay tela;
    ASSERT_FALSE(tela.Name().isEmpty()) << "Xvfb did not start";
    Prepara(GetParam());
    QProcessEnvironment env = Ambiente();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", tela.Name());
    const std::unique_ptr<TProgramProcess> janela = Inicia(env);
    ASSERT_FALSE(HasFailure());

    tela.Kill();
    VerificaFim(*janela, janela->WaitForEnd(kPrazoMs));
}

INSTANTIATE_TEST_SUITE_P(Casos, TelaPerdida,
                         ::testing::Values(Momento::Aberto, Momento::Executando, Momento::Concluida),
                         [](const ::testing::TestParamInfo<Momento>& info) {
                             return std::string(NomeDoMomento(info.param));
                         });

}  // namespace
