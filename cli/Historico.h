#pragma once

struct TConnectionSettings;
struct TConfiguracaoDiario;
struct TOpcoes;

// history: settles the runs a program left unfinished, then lists the journalled runs on
// standard output; why a run could not be settled goes to standard error. An exit status.
int FHistorico(const TOpcoes& Opcoes, const TConfiguracaoDiario& Diario, const TConnectionSettings& Configuracao);
