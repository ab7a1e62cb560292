#pragma once

#include <QString>

struct TCampoParametro;

// A field's tooltip, in the technician's words: what it holds, the codes of its official
// table or the range of a rate, and where the run writes it.
QString DicaCampo(const TCampoParametro& Campo);
