#pragma once

#include <QString>

#include "journal/Diario.h"

// What the history's pane says of one run, in the technician's words: what it was and how
// it stands, when it started and ended, where it ran and as whom, the two boxes and the
// twenty values as typed, the backup, the counts, the message read at its end, and the
// undo that took it back.
QString DetalhesExecucao(TDiario& Diario, const TExecucao& Execucao);
