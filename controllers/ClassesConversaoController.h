#pragma once

#include <QString>

#include "controllers/ProdutosController.h"
#include "controllers/QuadroExecucao.h"

class IGauge;
class ILabel;
class TIBDatabase;
class TIBTransaction;
class TStringList;

// How a run ended, with the message the user is to read and what it wrote.
using TResultadoCorrecao = TResultadoQuadro;

// Runs one correction in one transaction. Its outcome, failure included, is the result:
// nothing is raised.
class TClassesConversaoController {
public:
    // The window's run: the run, then its message in a box; while the box is up the gauge
    // still shows where the run got to. True when the run committed.
    bool FEfetuaConversao(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& BDDestino,
                          TIBTransaction& Transacao, IGauge& Barra, ILabel& lblInfo,
                          const TOpcoesCorrecao& Opcoes = {});
    // The run, for whoever tells its outcome. A transaction that does not start ends it
    // at once, not concluded, with that error's own text and nothing journalled.
    TResultadoCorrecao ExecutaCorrecao(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& BDDestino,
                                       TIBTransaction& Transacao, IGauge& Barra, ILabel& lblInfo,
                                       const TOpcoesCorrecao& Opcoes);
    // The run's work inside its transaction: the journal told what the run is about to
    // do, then the walk, every product it corrects counted into Contagem and passed on to
    // the journal and to Opcoes.Corrigidos.
    void PConverteProdutos(const TStringList& MParams, TIBDatabase& BDDestino, bool pAtualizaProdutos, IGauge& Barra,
                           ILabel& lblInfo, const TOpcoesCorrecao& Opcoes, TContagemExecucao& Contagem);
};
