#pragma once

#include <QString>
#include <cstdint>

#include "journal/Diario.h"
#include "journal/TextosHistorico.h"

// Why a run cannot be undone, known from the journal alone.
struct TRecusaReversao {
    enum class TMotivo {
        ForaDoDiario,         // no such run in the journal
        EReversao,            // an undo itself
        Simulacao,            // a dry run: it wrote nothing
        JaRevertida,          // taken back already, by Outra
        Falhou,               // rolled back: it wrote nothing
        Incerta,              // Estado: not known yet whether it committed
        ReversaoAberta,       // the undo Outra of it is in Estado
        ProdutosIncompletos,  // the journal's record of its products is not whole: Problema
    };
    TMotivo Motivo = TMotivo::ForaDoDiario;
    int64_t Execucao = 0;
    int64_t Outra = 0;
    TEstadoExecucao Estado = TEstadoExecucao::Desconhecido;
    QString Problema;
};

// The refusal in a front end's words: the same sentences in the window and on the
// command line, each naming its own way to what the technician can do.
QString TextoDaRecusa(const TRecusaReversao& Recusa, const TPalavrasFrente& Palavras);

// "1 produto mudou depois da correção 7 e nada foi gravado", and its plural.
QString TextoAlterados(int64_t Correcao, int Alterados);

// The undo's message when products changed since the run refused it; with the front
// end's way of taking back the rest, when it has one.
QString TextoRecusaPorAlterados(int64_t Correcao, int Alterados, const TPalavrasFrente& Palavras);
