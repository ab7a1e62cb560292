#pragma once

#include <QString>

#include "runtime/Segredo.h"

// A password given by value, as the tests and the benchmark hand the server's.
TLeSenha SenhaFixa(const QString& Senha);
// What the reader gives, as text; empty without a reader.
QString SenhaLida(const TLeSenha& Le);
