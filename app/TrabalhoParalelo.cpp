#include "app/TrabalhoParalelo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "runtime/Cancelamento.h"
#include "runtime/Termination.h"

namespace {

// The program is ending (exit() runs its handlers on the window's thread): the work no
// longer waits for the window, which will not turn again.
std::atomic<bool> gSaindo{false};

// The work running, as the program's end must reach it: stopped, and waited for before
// its connection is closed (the last registered closes first).
class TTrabalhoEmCurso final : public IInterruptible {
public:
    TTrabalhoEmCurso(TCancelamento* cancelamento, std::thread& trabalho, const std::atomic<bool>& terminou)
        : FCancelamento(cancelamento), FTrabalho(trabalho), FTerminou(terminou)
    {
        RegisterInterruptible(*this);
    }
    ~TTrabalhoEmCurso() override { UnregisterInterruptible(*this); }
    void CancelPending() noexcept override
    {
        if (FCancelamento)
            FCancelamento->Pede();
    }
    void CloseAtExit() noexcept override
    {
        gSaindo = true;
        CancelPending();
        if (FTrabalho.joinable())
            FTrabalho.join();
    }
    bool StillWorking() const noexcept override { return FCancelamento && !FTerminou; }

private:
    TCancelamento* FCancelamento;
    std::thread& FTrabalho;
    const std::atomic<bool>& FTerminou;
};

// The boxes the work shows, on the window's thread, whose boxes the work borrows meanwhile.
class TCaixasDaJanela final : public IMessageBox {
public:
    explicit TCaixasDaJanela(IMessageBox& caixas) : FCaixas(caixas) {}
    void Show(TMsgKind kind, const QString& text) override
    {
        NaJanela([&] { FCaixas.Show(kind, text); });
    }
    void ShowDetailed(TMsgKind kind, const QString& text, const QString& details) override
    {
        NaJanela([&] { FCaixas.ShowDetailed(kind, text, details); });
    }
    bool Ask(TMsgKind kind, const QString& text, const QString& confirm, const QString& cancel) override
    {
        bool resposta = false;
        NaJanela([&] { resposta = FCaixas.Ask(kind, text, confirm, cancel); });
        return resposta;
    }

private:
    IMessageBox& FCaixas;
};

// The work's pump: the window shows where the work is (Mostra) and lets its pending
// messages through, on its own thread, while the work waits for it a moment.
class TBombaDaJanela final : public IMessagePump {
public:
    TBombaDaJanela(IMessagePump& bomba, const std::function<void()>& mostra) : FBomba(bomba), FMostra(mostra) {}
    void ProcessMessages() override
    {
        if (QThread::currentThread() == qApp->thread()) {
            FBomba.ProcessMessages();
            return;
        }
        NaJanela([this] {
            if (FMostra)
                FMostra();
            FBomba.ProcessMessages();
        });
    }
    int IntervalMs() const override { return FBomba.IntervalMs(); }

private:
    IMessagePump& FBomba;
    const std::function<void()>& FMostra;
};

// Often enough for the gauge and the label to move smoothly, rarely enough to cost nothing.
constexpr int kPeriodoMs = 40;
// How long the work may say nothing, while it writes a product, before the label says
// that it is waiting for that product.
constexpr int kSilencioMs = 1000;
// How often a stop is asked again while the work has not ended.
constexpr int kInsistenciaMs = 200;

}  // namespace

void NaJanela(const std::function<void()>& Funcao)
{
    if (QThread::currentThread() == qApp->thread()) {
        Funcao();
        return;
    }
    // What the window's thread runs, and whether it ran; dropped when the program ends first.
    struct TPedido {
        std::mutex Mutex;
        std::condition_variable Feito;
        bool Pronto = false;
        bool Abandonado = false;
    };
    const auto pedido = std::make_shared<TPedido>();
    QMetaObject::invokeMethod(qApp, [pedido, &Funcao] {
        std::unique_lock<std::mutex> trava(pedido->Mutex);
        if (pedido->Abandonado)
            return;
        trava.unlock();
        Funcao();
        trava.lock();
        pedido->Pronto = true;
        pedido->Feito.notify_all();
    });
    std::unique_lock<std::mutex> trava(pedido->Mutex);
    while (!pedido->Pronto && !gSaindo)
        pedido->Feito.wait_for(trava, std::chrono::milliseconds(50));
    pedido->Abandonado = !pedido->Pronto;
}

void ExecutaEmParalelo(const std::function<void()>& Trabalho, const std::function<void()>& Periodico,
                       TCancelamento* Cancelamento)
{
    TCaixasDaJanela caixas(MessageBoxes());
    TBombaDaJanela bomba(MessagePump(), Periodico);
    const TUiInstallation instalacao(caixas, bomba);
    QEventLoop laco;
    QTimer relogio;
    if (Periodico)
        QObject::connect(&relogio, &QTimer::timeout, &laco, Periodico);
    relogio.start(kPeriodoMs);
    // A stop that came just before the work entered its call found nothing to stop: asked
    // again until the work has ended.
    QTimer insistencia;
    if (Cancelamento)
        QObject::connect(&insistencia, &QTimer::timeout, &laco, [Cancelamento] {
            if (Cancelamento->Pedido())
                Cancelamento->Pede();
        });
    insistencia.start(kInsistenciaMs);
    std::exception_ptr erro;
    std::atomic<bool> terminou{false};
    std::thread trabalho([&] {
        try {
            Trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        terminou = true;
        QMetaObject::invokeMethod(&laco, "quit", Qt::QueuedConnection);
    });
    const TTrabalhoEmCurso emCurso(Cancelamento, trabalho, terminou);
    // The program asked to end (the display lost, a signal) ends every event loop: this
    // one turns on until the work has ended, for the work may be waiting for it.
    while (!terminou)
        laco.exec();
    trabalho.join();
    relogio.stop();
    insistencia.stop();
    if (Periodico)
        Periodico();
    if (erro)
        std::rethrow_exception(erro);
}

int TAndamentoParalelo::Position() const
{
    const std::lock_guard<std::mutex> trava(FMutex);
    return FPosicao;
}

void TAndamentoParalelo::SetPosition(int value)
{
    const std::lock_guard<std::mutex> trava(FMutex);
    FPosicao = qBound(0, value, FMax);
    FUltimaNovidade.restart();
}

int TAndamentoParalelo::Max() const
{
    const std::lock_guard<std::mutex> trava(FMutex);
    return FMax;
}

void TAndamentoParalelo::SetMax(int value)
{
    const std::lock_guard<std::mutex> trava(FMutex);
    FMax = qMax(0, value);
    FPosicao = qMin(FPosicao, FMax);
    FUltimaNovidade.restart();
}

QString TAndamentoParalelo::Caption() const
{
    const std::lock_guard<std::mutex> trava(FMutex);
    return FTexto;
}

void TAndamentoParalelo::SetCaption(const QString& text)
{
    const std::lock_guard<std::mutex> trava(FMutex);
    FTexto = text;
    FUltimaNovidade.restart();
}

void TAndamentoParalelo::ProdutoEmEscrita(const QString& CodProd)
{
    const std::lock_guard<std::mutex> trava(FMutex);
    FEmEscrita = CodProd;
    FUltimaNovidade.restart();
}

void TAndamentoParalelo::ProdutoAguardado(const QString& CodProd)
{
    const std::lock_guard<std::mutex> trava(FMutex);
    FEmEscrita = CodProd;
}

void TAndamentoParalelo::Aplica(IGauge& Barra, ILabel& Rotulo)
{
    const std::lock_guard<std::mutex> trava(FMutex);
    if (Barra.Max() != FMax)
        Barra.SetMax(FMax);
    if (Barra.Position() != FPosicao)
        Barra.SetPosition(FPosicao);
    const qint64 silencio = FUltimaNovidade.elapsed();
    const QString texto = !FEmEscrita.isEmpty() && silencio >= kSilencioMs
                              ? TextoAguardando(FEmEscrita, int(silencio / 1000), FEsperaBloqueio)
                              : FTexto;
    if (Rotulo.Caption() != texto)
        Rotulo.SetCaption(texto);
}

TLeSenha SenhaLidaNaJanela(TLeSenha Le)
{
    if (!Le)
        return Le;
    return [Le = std::move(Le)] {
        TSegredo lida;
        NaJanela([&] { lida = Le(); });
        return lida;
    };
}

QString TextoAguardando(const QString& CodProd, int Segundos, int EsperaBloqueio)
{
    const QString tempo = EsperaBloqueio > 0 ? QStringLiteral("%1 s de %2").arg(Segundos).arg(EsperaBloqueio)
                                             : QStringLiteral("%1 s").arg(Segundos);
    return QStringLiteral("Aguardando o produto %1, em uso por outro programa (%2)...").arg(CodProd, tempo);
}
