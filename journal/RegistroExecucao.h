#pragma once

#include "controllers/QuadroExecucao.h"
#include "journal/Diario.h"
#include "journal/LinhasDiario.h"

// One run as the journal keeps it, from its start to its end. Its products are written in
// blocks as they come, each block committed on its own and none synced to disk, so that
// other programs may use the journal meanwhile and the run pays little (a run that will
// commit has them written on a thread of their own, beside its walk); just before the
// run commits, one synced commit writes the last block and makes the whole run "pendente",
// or fails with the first block that could not be written.
class TRegistroExecucao final : public IRegistroQuadro {
public:
    // Journals the run (state Andamento) with its typed values.
    TRegistroExecucao(TDiario& Diario, const TExecucao& Execucao, const TStringList& Parametros);

    int64_t Id() const { return FExecucao.Id; }
    void Grava(const TProdutoDiario& Produto);
    // The walk starts again: the products written so far are dropped.
    void Recomeca();
    // The whole run written and synced with its counts, in state Pendente: the commit may
    // now go ahead.
    void VaiConfirmar(const TContagemExecucao& Contagem) override;
    // The run's end. A run that wrote nothing (rolled back) keeps its record and message
    // but not its products. A failure here leaves the run as it stood, for the journal's
    // next reader to settle, and FimRegistrado() reads false: the caller says so.
    void Terminou(TFimCorrecao Fim, const QString& Mensagem, const TContagemExecucao& Contagem) noexcept override;
    bool FimRegistrado() const { return FFimRegistrado; }

private:
    void Contagens(const TContagemExecucao& Contagem);

    TDiario& FDiario;
    TExecucao FExecucao;
    TGravadorProdutos FGravador;
    bool FFimRegistrado = true;
};
