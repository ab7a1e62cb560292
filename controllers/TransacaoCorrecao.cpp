#include "controllers/TransacaoCorrecao.h"

#include "conversion/classConversao.h"

TTransacaoCorrecao::TTransacaoCorrecao(TConversao& Conversao, TIBTransaction& Transacao)
    : FConversao(Conversao), FTransacao(Transacao)
{
    FConversao.PIniciaTransacao(FTransacao);
}

TTransacaoCorrecao::~TTransacaoCorrecao()
{
    Desfaz();
}

void TTransacaoCorrecao::Confirma()
{
    FConversao.PConfirmaTransacao(FTransacao);
    FEncerrada = true;
}

void TTransacaoCorrecao::Desfaz() noexcept
{
    if (FEncerrada)
        return;
    FEncerrada = true;
    try {
        FConversao.PCancelaTransacao(FTransacao);
    } catch (const std::exception&) {
    }
}
