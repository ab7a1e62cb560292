// The window while its work runs on a thread of its own: it repaints and answers within
// 100 ms while the engine waits for a row another program holds and while a large backup
// runs; the wait is said, naming the product; Cancelar (or Escape) stops the work at each
// moment, nothing of it is kept and the journal says so.

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <thread>

#include "app/TelaHistorico.h"
#include "app/TrabalhoParalelo.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "journal/Diario.h"
#include "runtime/FormatSettings.h"
#include "support/ServerAccount.h"
#include "support/TelaSupport.h"

namespace {

// How late a 10 ms timer of the window's thread fires, at worst, while it runs.
class TAtraso {
public:
    TAtraso()
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const qint64 agora = FRelogio.nsecsElapsed() / 1000000;
            Pior = std::max(Pior, agora - FUltimo - kPeriodo);
            FUltimo = agora;
        });
        FRelogio.start();
        FTimer.start(kPeriodo);
    }
    qint64 Pior = 0;

private:
    static constexpr int kPeriodo = 10;
    QTimer FTimer;
    QElapsedTimer FRelogio;
    qint64 FUltimo = 0;
};

// Runs Acao on the window's thread, once, the first time Quando holds during the work.
class TQuando {
public:
    TQuando(std::function<bool()> quando, std::function<void()> acao)
        : FQuando(std::move(quando)), FAcao(std::move(acao))
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (!Feito && FQuando()) {
                Feito = true;
                FAcao();
            }
        });
        FTimer.start(5);
    }
    bool Feito = false;

private:
    std::function<bool()> FQuando;
    std::function<void()> FAcao;
    QTimer FTimer;
};

// Products 000001 to n, every other one without its detail row.
void Semeia(const TTestDatabase& t, int n)
{
    t.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), "
                          "'PRODUTO DE TESTE COM UMA DESCRICAO LONGA', '000'); "
                          "IF (MOD(I, 2) = 0) THEN INSERT INTO PRODUTODETALHE (CODPROD) VALUES (LPAD(:I, 6, '0')); "
                          "I = I + 1; END END")
               .arg(n));
}

class Cancelamento : public TTelaTest, public ::testing::WithParamInterface<TTestDatabase::Access> {
protected:
    Cancelamento()
    {
        FormatSettings() = BrazilianFormatSettings();
        tela.SetDiario({true, pasta.path()});
        tela.show();
    }
    void Abre(const TTestDatabase& t)
    {
        // The server's account; the embedded engine takes any.
        TTelaPrivada::Banco(tela).SetParam(QStringLiteral("user_name"), ServerUser());
        TTelaPrivada::Banco(tela).SetPassword(SenhaFixa(ServerPassword()));
        dialogo.Answers.push_back(t.ConnectionString());
        QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
        ASSERT_TRUE(mensagens.Entries.empty()) << mensagens.Entries[0].Text.toStdString();
    }
    QString Info() const { return Controle<QLabel>(tela, "lblInfo")->text(); }
    QPushButton* Cancelar() const { return Controle<QPushButton>(tela, "btnCancelar"); }
    // The one journalled run's state.
    TEstadoExecucao Estado() const
    {
        const std::vector<TExecucao> execucoes = TDiario(pasta.path()).Execucoes();
        EXPECT_EQ(execucoes.size(), 1u);
        return execucoes.empty() ? TEstadoExecucao::Desconhecido : execucoes[0].Estado;
    }
    // Saves a picture of the window where SCREENSHOT_DIR asks for one.
    void Foto(const char* nome)
    {
        const QByteArray pasta = qgetenv("SCREENSHOT_DIR");
        if (!pasta.isEmpty())
            tela.grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath(QLatin1String(nome) + ".png"));
    }

    void EsperaNaReversao(bool DuasLinhas);

    TFormatSettingsGuard formatos;
    QTemporaryDir pasta;
};

}  // namespace

// A till holds product 000151: the label names it and counts the wait while the window
// goes on answering; Cancelar ends the wait at once and nothing is written.
TEST_P(Cancelamento, AWaitForAHeldRowIsSaidAndCancelarEndsItWritingNothing)
{
    TTestDatabase t(GetParam());
    Semeia(t, 300);
    const std::unique_ptr<TIBDatabase> caixa = t.Connect();
    TIBQuery venda(caixa.get());
    venda.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM VENDA' WHERE CODPROD = '000151'");
    venda.ExecSQL();
    Abre(t);
    Controle<QCheckBox>(tela, "chkAtualizaProdutos")->setChecked(true);
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtCST"), "60");

    EXPECT_FALSE(Cancelar()->isEnabled());
    QStringList rotulos;
    bool cancelarHabilitado = false;
    bool marcouDuranteEspera = false;
    QElapsedTimer desdeOCancelar;
    const TAtraso atraso;
    const TQuando espera([&] { return Info().contains(QStringLiteral("(2 s de 20)")); },
                         [&] {
                             rotulos << Info();
                             cancelarHabilitado = Cancelar()->isEnabled();
                             // The window answers: the check box takes a click at once.
                             QTest::mouseClick(Controle<QCheckBox>(tela, "chkAtualizaProdutos"), Qt::LeftButton);
                             marcouDuranteEspera = !Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isChecked();
                             Foto("janela-aguardando");
                             desdeOCancelar.start();
                             QTest::mouseClick(Cancelar(), Qt::LeftButton);
                         });
    const TQuando registro(
        [&] { return Info().startsWith(QStringLiteral("Corrigindo Produtos - Registro 151 de 300")); },
        [&] { rotulos << Info(); });
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);

    ASSERT_TRUE(espera.Feito) << Info().toStdString();
    EXPECT_LT(desdeOCancelar.elapsed(), 3000);
    EXPECT_LT(atraso.Pior, 100);
    std::cout << "worst lateness of a 10 ms timer while a row was waited for: " << atraso.Pior << " ms\n";
    // The label named the product being written, not the last one fetched: a server sends
    // the answers before it in a batch that is still waiting, so only the embedded engine
    // shows its number before the wait.
    if (GetParam() == TTestDatabase::Access::Embedded) {
        EXPECT_TRUE(registro.Feito);
    }
    EXPECT_EQ(rotulos.value(rotulos.size() - 1),
              QStringLiteral("Aguardando o produto 000151, em uso por outro programa (2 s de 20)..."));
    EXPECT_TRUE(cancelarHabilitado);
    EXPECT_TRUE(marcouDuranteEspera);
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(mensagens.Entries[0].Text, QStringLiteral("Correção cancelada: nada foi gravado."));
    EXPECT_EQ(Info(), QStringLiteral("Correção cancelada: nada foi gravado. Produtos sem detalhe: 150 de 300."));
    EXPECT_FALSE(Cancelar()->isEnabled());
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
    EXPECT_EQ(Estado(), TEstadoExecucao::Desfeita);
    caixa->DefaultTransaction().Rollback();
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "150");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000'"), "0");

    // The connection is as good as before: a run now writes them all.
    mensagens.Entries.clear();
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Text.section('\n', 0, 1),
              QStringLiteral("Correção concluída com sucesso!\n150 produtos corrigidos (execução 2)."));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "300");
}

// A till holds product 000151 while an undo from the history writes it back: the
// history's label names it and counts the wait, as the run's does; Cancelar ends the wait
// at once and the undo writes nothing. In a batch, and by itself (a code on two PRODUTO
// rows, which no batch takes).
void Cancelamento::EsperaNaReversao(bool DuasLinhas)
{
    TTestDatabase t(GetParam());
    Semeia(t, 300);
    if (DuasLinhas)
        t.Exec("INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00) VALUES ('000151', 'OUTRA LINHA', '000')");
    Abre(t);
    Controle<QCheckBox>(tela, "chkAtualizaProdutos")->setChecked(true);
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtCST"), "60");
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    ASSERT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QStringLiteral("Correção concluída com sucesso!"));
    const std::unique_ptr<TIBDatabase> caixa = t.Connect();
    TIBQuery venda(caixa.get());
    venda.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM VENDA' WHERE CODPROD = '000151'");
    venda.ExecSQL();
    mensagens.Entries.clear();
    mensagens.Answers.push_back(true);

    TConnectionSettings conta;
    conta.UserName = ServerUser();
    conta.Password = SenhaFixa(ServerPassword());
    TFHistorico historico({true, pasta.path()}, {conta, QString()}, QString(), dialogo, &tela);
    historico.show();
    const auto info = [&] { return Controle<QLabel>(historico, "lblInfo")->text(); };
    QString rotulo;
    QElapsedTimer desdeOCancelar;
    const TAtraso atraso;
    const TQuando espera([&] { return info().contains(QStringLiteral("(2 s de 20)")); },
                         [&] {
                             rotulo = info();
                             const QByteArray fotos = qgetenv("SCREENSHOT_DIR");
                             if (!fotos.isEmpty())
                                 historico.grab().save(QDir(QString::fromLocal8Bit(fotos))
                                                           .filePath(DuasLinhas ? "historico-aguardando-sozinho.png"
                                                                                : "historico-aguardando.png"));
                             desdeOCancelar.start();
                             QTest::mouseClick(Controle<QPushButton>(historico, "btnCancelar"), Qt::LeftButton);
                         });
    QTimer::singleShot(0, &historico, [&] {
        QTest::mouseClick(Controle<QPushButton>(historico, "btnDesfazer"), Qt::LeftButton);
        historico.close();
    });
    historico.exec();

    ASSERT_TRUE(espera.Feito) << info().toStdString();
    EXPECT_EQ(rotulo, QStringLiteral("Aguardando o produto 000151, em uso por outro programa (2 s de 20)..."));
    EXPECT_LT(desdeOCancelar.elapsed(), 3000);
    EXPECT_LT(atraso.Pior, 100);
    ASSERT_EQ(mensagens.Entries.size(), 2u);
    EXPECT_EQ(mensagens.Entries[1].Text, QStringLiteral("Reversão cancelada: nada foi gravado."));
    caixa->DefaultTransaction().Rollback();
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "300");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000'"), DuasLinhas ? "151" : "150");
    const std::vector<TExecucao> execucoes = TDiario(pasta.path()).Execucoes();
    ASSERT_EQ(execucoes.size(), 2u);
    EXPECT_EQ(execucoes[0].Estado, TEstadoExecucao::Confirmada);
    EXPECT_EQ(execucoes[1].Estado, TEstadoExecucao::Desfeita);
    EXPECT_EQ(execucoes[1].Tipo, TTipoExecucao::Reversao);
}

TEST_P(Cancelamento, AnUndoWaitingForAHeldRowInABatchSaysWhichProductAndCancelarEndsIt)
{
    EsperaNaReversao(false);
}

TEST_P(Cancelamento, AnUndoWaitingForAHeldRowOfAProductByItselfSaysWhichProductAndCancelarEndsIt)
{
    EsperaNaReversao(true);
}

INSTANTIATE_TEST_SUITE_P(Acessos, Cancelamento,
                         ::testing::Values(TTestDatabase::Access::Embedded, TTestDatabase::Access::Server),
                         [](const ::testing::TestParamInfo<TTestDatabase::Access>& info) {
                             return std::string(info.param == TTestDatabase::Access::Embedded ? "Embedded" : "Server");
                         });

// Escape in the window, while the walk writes, does what Cancelar does.
TEST_F(Cancelamento, EscapeDuringTheWalkRollsItBack)
{
    TTestDatabase t;
    Semeia(t, 60000);
    Abre(t);
    const TQuando meio([&] { return Controle<QProgressBar>(tela, "Barra")->value() > 1000; },
                       [&] { QTest::keyClick(&tela, Qt::Key_Escape); });
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);

    ASSERT_TRUE(meio.Feito);
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Text, QStringLiteral("Correção cancelada: nada foi gravado."));
    EXPECT_EQ(Estado(), TEstadoExecucao::Desfeita);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "30000");
    EXPECT_EQ(Controle<QProgressBar>(tela, "Barra")->value(), 0);
}

// A large backup: the window answers throughout; Cancelar stops it, its file is gone and
// the run never starts. gbak's copy, which the engine stops halfway; it is written in its
// partial folder.
TEST_F(Cancelamento, CancelarStopsALargeBackupAndRemovesItsFile)
{
    TTestDatabase t;
    Semeia(t, 200000);
    Abre(t);
    Controle<QCheckBox>(tela, "chkCopiaSeguranca")->setChecked(true);
    TTelaPrivada::SetTipoCopia(tela, TTipoCopia::Portatil);
    const QDir pastaDoBanco = QFileInfo(t.FilePath()).dir();
    const auto copias = [&] {
        QStringList achadas = pastaDoBanco.entryList({QStringLiteral("*.fbk")}, QDir::Files);
        for (const QString& parcial : pastaDoBanco.entryList({QStringLiteral("*.parcial")}, QDir::Dirs))
            for (const QString& arquivo : QDir(pastaDoBanco.filePath(parcial)).entryList({QStringLiteral("*.fbk")}))
                achadas << parcial + QLatin1Char('/') + arquivo;
        return achadas;
    };

    QStringList durante;
    const TAtraso atraso;
    const TQuando copiando(
        [&] {
            return Info().startsWith(QStringLiteral("Cópia de segurança de")) && !copias().isEmpty()
                   && QFileInfo(pastaDoBanco.filePath(copias()[0])).size() > 0;
        },
        [&] {
            durante = copias();
            Foto("janela-copiando");
            QTest::mouseClick(Cancelar(), Qt::LeftButton);
        });
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);

    ASSERT_TRUE(copiando.Feito) << Info().toStdString();
    EXPECT_EQ(durante.size(), 1u);
    EXPECT_TRUE(copias().isEmpty()) << copias().join(' ').toStdString();
    EXPECT_TRUE(pastaDoBanco.entryList({QStringLiteral("*.parcial")}, QDir::Dirs).isEmpty());
    EXPECT_LT(atraso.Pior, 100);
    std::cout << "worst lateness of a 10 ms timer during the backup: " << atraso.Pior << " ms\n";
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Text, QStringLiteral("Correção cancelada: nada foi gravado."));
    EXPECT_TRUE(TDiario(pasta.path()).Execucoes().empty());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "100000");
}

// Cancelar in the history's window, while an undo writes: the undo is rolled back, the run
// stays as it was and the journal says so.
TEST_F(Cancelamento, CancelarStopsAnUndoWritingNothing)
{
    TTestDatabase t;
    Semeia(t, 60000);
    Abre(t);
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    ASSERT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QStringLiteral("Correção concluída com sucesso!"));
    mensagens.Entries.clear();
    mensagens.Answers.push_back(true);

    TFHistorico historico({true, pasta.path()}, {TConnectionSettings{}, QString()}, QString(), dialogo, &tela);
    bool cancelarHabilitado = false;
    const TQuando meio([&] { return Controle<QProgressBar>(historico, "Barra")->value() > 1000; },
                       [&] {
                           cancelarHabilitado = Controle<QPushButton>(historico, "btnCancelar")->isEnabled();
                           QTest::keyClick(&historico, Qt::Key_Escape);
                       });
    QTimer::singleShot(0, &historico, [&] {
        QTest::mouseClick(Controle<QPushButton>(historico, "btnDesfazer"), Qt::LeftButton);
        historico.close();
    });
    historico.exec();

    ASSERT_TRUE(meio.Feito);
    EXPECT_TRUE(cancelarHabilitado);
    EXPECT_FALSE(Controle<QPushButton>(historico, "btnCancelar")->isEnabled());
    ASSERT_EQ(mensagens.Entries.size(), 2u);
    EXPECT_EQ(mensagens.Entries[1].Text, QStringLiteral("Reversão cancelada: nada foi gravado."));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "60000");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '000'"), "60000");
    const std::vector<TExecucao> execucoes = TDiario(pasta.path()).Execucoes();
    ASSERT_EQ(execucoes.size(), 2u);
    EXPECT_EQ(execucoes[0].Estado, TEstadoExecucao::Confirmada);
    EXPECT_EQ(execucoes[1].Estado, TEstadoExecucao::Desfeita);
    EXPECT_EQ(execucoes[1].Tipo, TTipoExecucao::Reversao);
}

// "Abrir" on a store whose counts take long (its detail table has lost its key, so each
// product's search reads the whole table): Cancelar, and Escape on the next "Abrir", stop
// them at once; the window says so, the database stays open with no transaction, nothing
// is written, and once the key is back "Abrir" counts to the end.
TEST_P(Cancelamento, CancelarOrEscapeStopsTheCountsAtAbrirLeavingTheDatabaseOpenAndUnchanged)
{
    TTestDatabase t(GetParam());
    Semeia(t, 20000);
    t.Exec("ALTER TABLE PRODUTODETALHE DROP CONSTRAINT PK_PRODUTODETALHE");
    for (const bool porEscape : {false, true}) {
        SCOPED_TRACE(porEscape ? "Escape" : "Cancelar");
        QElapsedTimer desdeOInicio, desdeOCancelar;
        bool cancelarHabilitado = false;
        bool converterHabilitado = true;
        const TAtraso atraso;
        // Well into the counts: a second after they began.
        const TQuando contando([&] { return Cancelar()->isEnabled() && desdeOInicio.elapsed() > 1000; },
                               [&] {
                                   cancelarHabilitado = Cancelar()->isEnabled();
                                   converterHabilitado = Controle<QPushButton>(tela, "btnConverter")->isEnabled();
                                   desdeOCancelar.start();
                                   if (porEscape)
                                       QTest::keyClick(&tela, Qt::Key_Escape);
                                   else
                                       QTest::mouseClick(Cancelar(), Qt::LeftButton);
                               });
        desdeOInicio.start();
        Abre(t);

        ASSERT_TRUE(contando.Feito) << "the counts ended before a second: " << desdeOInicio.elapsed() << " ms";
        EXPECT_LT(desdeOCancelar.elapsed(), 2000);
        EXPECT_LT(atraso.Pior, 100);
        EXPECT_TRUE(cancelarHabilitado);
        EXPECT_FALSE(converterHabilitado);
        EXPECT_EQ(Info(), QString::fromUtf8("Contagem cancelada: os produtos sem detalhe não foram contados"));
        EXPECT_FALSE(Cancelar()->isEnabled());
        EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
        EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), t.ConnectionString());
        EXPECT_TRUE(TTelaPrivada::Banco(tela).Connected());
        EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
        Foto("janela-contagem-cancelada");
    }
    EXPECT_TRUE(TDiario(pasta.path()).Execucoes().empty());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "10000");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000'"), "0");

    t.Exec("ALTER TABLE PRODUTODETALHE ADD CONSTRAINT PK_PRODUTODETALHE PRIMARY KEY (CODPROD)");
    Abre(t);
    EXPECT_EQ(Info(), QStringLiteral("Produtos sem detalhe: 10.000 de 20.000"));
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
}

TEST(TextoAguardando, SaysTheProductAndTheWait)
{
    EXPECT_EQ(TextoAguardando(QStringLiteral("000150"), 12, 20),
              QStringLiteral("Aguardando o produto 000150, em uso por outro programa (12 s de 20)..."));
    // No limit: only how long so far.
    EXPECT_EQ(TextoAguardando(QStringLiteral("000150"), 75, 0),
              QStringLiteral("Aguardando o produto 000150, em uso por outro programa (75 s)..."));
}

// The work's connections and backups read the password on the window's thread, where the
// system's keyring answers, whichever thread asks for it.
TEST(SenhaNaJanela, IsReadOnTheWindowsThreadWhenTheWorkAsks)
{
    const TTestApplication application;
    QThread* lidaEm = nullptr;
    const TLeSenha le = SenhaLidaNaJanela([&lidaEm] {
        lidaEm = QThread::currentThread();
        return TSegredo("s3nha", 5);
    });
    std::string lida;
    std::thread::id pedidaEm;
    ExecutaEmParalelo([&] {
        pedidaEm = std::this_thread::get_id();
        lida = std::string(le().Bytes());
    });
    EXPECT_NE(pedidaEm, std::this_thread::get_id());
    EXPECT_EQ(lidaEm, qApp->thread());
    EXPECT_EQ(lida, "s3nha");
    EXPECT_FALSE(SenhaLidaNaJanela(TLeSenha()));
}
