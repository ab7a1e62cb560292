#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct TAcessoBancos;
class TDiario;

// A run the journal could not settle now, and why.
struct TPendenteAberta {
    int64_t Id = 0;
    QString Motivo;
};

// Settles the runs that a program left "andamento" or "pendente" when it died, by asking
// the database each one names. A run whose transaction the server still has open is
// running (or its end is still under way) and stays as it is. Otherwise a run that had
// not reached "pendente" never committed: rolled back. A pending correction committed
// when a detail row it inserted is still at its key, with its code, written by its
// transaction (RDB$RECORD_VERSION); a pending undo committed when none of the detail rows
// it removed is still there as it saw it. With Banco, only the runs of that database.
std::vector<TPendenteAberta> ResolvePendentes(TDiario& Diario, const TAcessoBancos& Acesso,
                                              const QString& Banco = QString());
