#pragma once

#include <QString>
#include <cstdint>

// What the window says after its work: the status line and the outcome box.

// "Produtos sem detalhe: 2 de 3".
QString FTextoPrevia(int SemDetalhe, int Produtos);
// In its place when Cancelar stopped the counts.
QString FTextoPreviaCancelada();
// "100 produtos corrigidos (execução 2)." ("1 produto corrigido", "Nenhum produto
// corrigido"); without the run's number when the journal is off (Execucao 0).
QString FTextoCorrigidos(int Produtos, int64_t Execucao);
// The success box: the first line the user knows, then what was written, the run to
// undo by, and the backup taken before it (empty: none).
QString FTextoSucesso(int Produtos, int64_t Execucao, const QString& Copia);
// The status line after a run that wrote nothing.
QString FTextoNadaGravado(bool Cancelada);
