#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "records/ValorColuna.h"

class TIBDatabase;
class TStringList;

// What a run is about to do, asked of the database just before it: the counts, and what
// the product rows would receive.
struct TPlanoCorrecao {
    QString Banco;  // the path, or servidor:caminho
    int SemDetalhe = 0;
    int Produtos = 0;
    bool AtualizaProdutos = false;
    QString Copia;                             // where the backup goes; empty when none is taken
    std::vector<TValorColuna> ColunasProduto;  // the seven columns' values, when written
};

// Counts the products now, in a short read-only transaction of their own, and reads the
// values as the run will write them; the backup is the caller's to say. Raises the database's error;
// the values must have passed ProblemasValores.
TPlanoCorrecao PlanoCorrecao(TIBDatabase& Banco, const TStringList& MParams, bool pAtualizaProdutos);

// The summary the technician reads before the run writes (the window's confirmation, the
// command line's standard error).
struct TResumoCorrecao {
    QString Texto;
    bool Vazio = false;  // no value the run reads was given
    QStringList Avisos;  // codes that are not in their official tables
    // The button Enter presses is "Gravar" only when nothing calls for a second look.
    bool GravarPorPadrao() const { return !Vazio && Avisos.isEmpty(); }
};

TResumoCorrecao ResumoCorrecao(const TStringList& MParams, const TPlanoCorrecao& Plano);

// The first line of the summary when no value was given.
QString TextoNenhumValor();
