#pragma once

#include <QString>

#include "journal/Diario.h"

// The history in the technician's words, the same in the window and on the command line:
// the journal keeps states and times, these say them.

// A moment as the history shows it: local time, dd/mm/aaaa hh:mm.
QString DataHoraHistorico(const QDateTime& Momento);
QString InicioExecucao(const TExecucao& Execucao);
QString TipoExecucao(const TExecucao& Execucao);      // "correção" or "reversão de N"
// The state's word alone: "gravada", "falhou (nada gravado)", "desfeita", "pendente"...
QString FPalavraEstado(TEstadoExecucao Estado);
// The state as the list shows it: when a correction was taken back and what that undo
// kept, what settles a pending run, the products an undo kept.
QString SituacaoExecucao(const TExecucao& Execucao);
