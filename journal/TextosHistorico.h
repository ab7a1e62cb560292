#pragma once

#include <QString>

struct TExecucao;

// The columns of the history, as the command line prints them and the window shows them.
QString FInicioExecucao(const TExecucao& Execucao);    // local time
QString FTipoExecucao(const TExecucao& Execucao);      // "correção" or "reversão de N"
QString FSituacaoExecucao(const TExecucao& Execucao);  // its state, and the products an undo kept
