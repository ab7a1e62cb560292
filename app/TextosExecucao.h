#pragma once

#include <QString>
#include <cstdint>

#include "journal/TextosHistorico.h"

// What the window says after its work: the status line and the outcome box.

// "Produtos sem detalhe: 2 de 3".
QString TextoPrevia(int SemDetalhe, int Produtos);
// In its place when Cancelar stopped the counts.
QString TextoPreviaCancelada();
// "100 produtos corrigidos (execução 2)." ("1 produto corrigido", "Nenhum produto
// corrigido"); without the run's number when the journal is off (Execucao 0).
QString TextoCorrigidos(int Produtos, int64_t Execucao);
// The success box: the first line the user knows, then what was written, the run to
// undo by, and the backup taken before it (empty: none).
QString TextoSucesso(int Produtos, int64_t Execucao, const QString& Copia);
// The status line after a run that wrote nothing.
QString TextoNadaGravado(bool Cancelada);

// What the window's messages send the technician to. The history's command and a dry run's
// option keep their command-line names: a dry run is made only there, and the window's
// texts naming them stay as they were.
const TPalavrasFrente& PalavrasJanela();
