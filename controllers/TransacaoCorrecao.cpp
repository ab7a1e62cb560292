#include "controllers/TransacaoCorrecao.h"

#include <exception>

#include "db/IBTransaction.h"

TTransacaoCorrecao::TTransacaoCorrecao(TIBTransaction& Transacao) : FTransacao(Transacao)
{
    // One already open (the window's, since "Abrir") is the run's, its work kept.
    FTransacao.SetActive(true);
}

TTransacaoCorrecao::~TTransacaoCorrecao()
{
    Desfaz();
}

void TTransacaoCorrecao::Confirma()
{
    if (FTransacao.Active())
        FTransacao.Commit();
    FEncerrada = true;
}

void TTransacaoCorrecao::Desfaz() noexcept
{
    if (FEncerrada)
        return;
    FEncerrada = true;
    try {
        FTransacao.SetActive(false);
    } catch (const std::exception&) {
    }
}
