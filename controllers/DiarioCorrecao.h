#pragma once

#include <QString>

#include "controllers/ProdutoCorrigido.h"

class TIBDatabase;
class TStringList;

// How a run ended, for its journal.
enum class TFimCorrecao { Confirmada, Desfeita, Simulada };

// What a run tells its journal, in this order: what it is about to do; every product it
// corrects; that it is about to commit, when the journal must hold the whole run safely
// (or raise, which rolls the run back instead); how it ended.
class IDiarioCorrecao : public IProdutosCorrigidos {
public:
    virtual void Comeca(const TIBDatabase& Db, const TStringList& MParams, bool pAtualizaProdutos,
                        bool pSimulacao) = 0;
    virtual void VaiConfirmar(int DetalhesInseridos, int ProdutosAtualizados) = 0;
    // Must not raise: the run's outcome is settled by then.
    virtual void Terminou(TFimCorrecao Fim, const QString& Mensagem) noexcept = 0;
};
