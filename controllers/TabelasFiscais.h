#pragma once

#include <QString>
#include <optional>

struct TCampoParametro;

// The official table of the codes a field may hold, where there is one: its listing for
// the field's tooltip ("01 a 09, 49 ou 99"), empty for a field without a table.
QString ListagemTabelaFiscal(const TCampoParametro& Campo);

// A warning when a typed code is not in its field's official table, naming the field,
// the value and the table; none for an empty value, a listed one, or a field without a
// table. Not a refusal: the law changes, and a technician may know better.
std::optional<QString> AvisoCodigoFiscal(const TCampoParametro& Campo, const QString& Valor);
