#pragma once

#include "controllers/ProdutoCorrigido.h"
#include "controllers/QuadroExecucao.h"

class TIBDatabase;
class TStringList;

// What a run tells its journal, in this order: what it is about to do; every product it
// corrects; that it is about to commit, when the journal must hold the whole run safely
// (or raise, which rolls the run back instead); how it ended.
class IDiarioCorrecao : public IProdutosCorrigidos, public IRegistroQuadro {
public:
    virtual void Comeca(const TIBDatabase& Db, const TStringList& MParams, bool pAtualizaProdutos, bool pSimulacao) = 0;
};
