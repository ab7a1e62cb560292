#include "journal/RegistroExecucao.h"

namespace {

TExecucao Iniciada(TDiario& diario, TExecucao execucao, const TStringList& parametros)
{
    execucao.Estado = TEstadoExecucao::Andamento;
    execucao.Id = diario.Insere(execucao, parametros);
    return execucao;
}

}  // namespace

TRegistroExecucao::TRegistroExecucao(TDiario& Diario, const TExecucao& Execucao, const TStringList& Parametros)
    : FDiario(Diario), FExecucao(Iniciada(Diario, Execucao, Parametros)),
      // Blocks are written beside the run when its commit waits for them; a dry run has no
      // commit, so a block that fails must fail it where it is.
      FGravador(FDiario.GravadorProdutos(FExecucao.Id, !FExecucao.Simulacao))
{
}

void TRegistroExecucao::Grava(const TProdutoDiario& Produto)
{
    FGravador.Grava(Produto);
}

void TRegistroExecucao::Recomeca()
{
    FGravador.Recomeca();
}

void TRegistroExecucao::Contagens(const TContagemExecucao& Contagem)
{
    FExecucao.Detalhes = Contagem.Detalhes;
    FExecucao.Produtos = Contagem.Produtos;
    FExecucao.Ignorados = Contagem.Ignorados;
}

void TRegistroExecucao::VaiConfirmar(const TContagemExecucao& Contagem)
{
    Contagens(Contagem);
    FExecucao.Estado = TEstadoExecucao::Pendente;
    FDiario.Termina(FExecucao, &FGravador);
}

void TRegistroExecucao::Terminou(TFimCorrecao Fim, const QString& Mensagem, const TContagemExecucao& Contagem) noexcept
{
    try {
        const bool nadaGravado = Fim == TFimCorrecao::Desfeita;
        FExecucao.Estado = Fim == TFimCorrecao::Confirmada ? TEstadoExecucao::Confirmada
                           : Fim == TFimCorrecao::Simulada ? TEstadoExecucao::Simulada
                                                           : TEstadoExecucao::Desfeita;
        FExecucao.Mensagem = Mensagem;
        FExecucao.Fim = QDateTime::currentDateTimeUtc();
        Contagens(nadaGravado ? TContagemExecucao() : Contagem);
        FDiario.Termina(FExecucao, &FGravador);
    } catch (const std::exception&) {
        // The run stays "andamento" or "pendente"; whoever reads the journal next settles it.
        FFimRegistrado = false;
    }
}
