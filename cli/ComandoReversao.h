#pragma once

class TArquivoRelatorio;
struct TConnectionSettings;
struct TConfiguracaoDiario;
struct TOpcoes;

// undo RUN: takes a journalled correction back on its database, with progress and every
// product changed since the run on standard error, the counts on standard output, and
// the report when asked. An exit status, as run's.
int Reverte(const TOpcoes& Opcoes, const TConfiguracaoDiario& Diario, const TConnectionSettings& Configuracao,
            TArquivoRelatorio* Relatorio);
