#pragma once

#include <QString>

#include "journal/Diario.h"

// The history in the technician's words, the same in the window and on the command line:
// the journal keeps states and times, these say them.

// A moment as the history shows it: local time, dd/mm/aaaa hh:mm.
QString DataHoraHistorico(const QDateTime& Momento);
QString InicioExecucao(const TExecucao& Execucao);
QString TipoExecucao(const TExecucao& Execucao);  // "correção" or "reversão de N"
// The state's word alone: "gravada", "falhou (nada gravado)", "desfeita", "pendente"...
QString PalavraEstado(TEstadoExecucao Estado);
// The state as the list shows it: when a correction was taken back and what that undo
// kept, what settles a pending run, the products an undo kept.
QString SituacaoExecucao(const TExecucao& Execucao);

// What a front end calls the things its messages send the technician to: the command line
// its command and options, the window its own. Empty: the message names none.
struct TPalavrasFrente {
    QString Historico;        // where a run left pending is settled
    QString Simulacao;        // what makes a dry run
    QString IgnoraAlterados;  // what takes back the rest, leaving changed products alone
};

// What a run that committed says when the journal could not record its end.
QString FimNaoRegistrado(int64_t Id, const TPalavrasFrente& Palavras);
