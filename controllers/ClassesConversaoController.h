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

// Runs one correction in one transaction and tells the user the outcome.
class TClassesConversaoController {
public:
    // True when the run committed; false when an error was caught and rolled back.
    // An error in starting the transaction is not caught.
    bool FEfetuaConversao(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& BDDestino,
                          TIBTransaction& Transacao, IGauge& Barra, ILabel& lblInfo,
                          const TOpcoesCorrecao& Opcoes = {});
    // The same run without the message box: the window's and the command line's.
    TResultadoCorrecao FExecutaCorrecao(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& BDDestino,
                                        TIBTransaction& Transacao, IGauge& Barra, ILabel& lblInfo,
                                        const TOpcoesCorrecao& Opcoes);
    void PConverteProdutos(const TStringList& MParams, TIBDatabase& BDDestino, bool pAtualizaProdutos,
                           IGauge& Barra, ILabel& lblInfo, const TOpcoesCorrecao& Opcoes = {});
};
