#pragma once

#include <QString>

class TIBDatabase;

// The sentence for a database the engine reports read-only (gfix -mode read_only), said
// when it opens and when a run is refused on it; empty for a writable one. Raises the
// database's error when it cannot be asked.
QString AvisoSomenteLeitura(TIBDatabase& Banco);
