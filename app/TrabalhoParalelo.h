#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <mutex>

#include "controllers/ProdutosController.h"
#include "runtime/Segredo.h"
#include "runtime/Ui.h"

class TCancelamento;

// Runs Trabalho (database work: a run, a backup, an undo, the counts) on a thread of its
// own while the window's thread goes on turning its event loop, so the window repaints and
// answers (Cancelar, the close box) whatever the work waits for; returns when the work has
// ended, and raises here what it raised. Message boxes the work shows come up on the
// window's thread, the work waiting for them. Periodico (showing where the work is) runs
// on the window's thread every few dozen milliseconds, and whenever the work lets the
// window's messages through (IMessagePump), which it then does on the window's thread.
// Cancelamento, when given, is also requested when the program is asked to end.
void ExecutaEmParalelo(const std::function<void()>& Trabalho, const std::function<void()>& Periodico = {},
                       TCancelamento* Cancelamento = nullptr);

// From the work's thread: runs Funcao on the window's thread and waits for it (at once on
// the window's thread). Once the program is ending, it waits no more.
void NaJanela(const std::function<void()>& Funcao);
// Le, read on the window's thread whichever thread asks: the system's keyring answers
// there. Empty when Le is.
TLeSenha SenhaLidaNaJanela(TLeSenha Le);

// The gauge, the label and the product being written, as the work on its thread sets them;
// the window's thread reads them (Aplica) and shows them on its own gauge and label.
class TAndamentoParalelo final : public IGauge, public ILabel, public IProdutoEmEscrita {
public:
    // EsperaBloqueio: the connection's wait for a held row, in seconds (0: no limit).
    explicit TAndamentoParalelo(int EsperaBloqueio) : FEsperaBloqueio(EsperaBloqueio) { FUltimaNovidade.start(); }

    int Position() const override;
    void SetPosition(int value) override;
    int Max() const override;
    void SetMax(int value) override;
    QString Caption() const override;
    void SetCaption(const QString& text) override;
    void ProdutoEmEscrita(const QString& CodProd) override;
    void ProdutoAguardado(const QString& CodProd) override;

    // On the window's thread: what the work set, onto the window's gauge and label. While
    // the work has said nothing for a second since a product began to be written, the
    // label says that the product is waited for.
    void Aplica(IGauge& Barra, ILabel& Rotulo);

private:
    const int FEsperaBloqueio;
    mutable std::mutex FMutex;
    int FPosicao = 0;
    int FMax = 0;
    QString FTexto;
    QString FEmEscrita;
    QElapsedTimer FUltimaNovidade;
};

// What the label says while a product's rows wait for another program.
QString TextoAguardando(const QString& CodProd, int Segundos, int EsperaBloqueio);
