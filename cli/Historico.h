#pragma once

class TArquivoRelatorio;
struct TConnectionSettings;
struct TConfiguracaoDiario;
struct TOpcoes;

// history: settles the runs a program left unfinished, then lists the journalled runs on
// standard output; why a run could not be settled goes to standard error. With Relatorio
// (--report RUN FILE.csv), writes that run's report from the journal instead. An exit status.
int Historico(const TOpcoes& Opcoes, const TConfiguracaoDiario& Diario, const TConnectionSettings& Configuracao,
              TArquivoRelatorio* Relatorio);
