#pragma once

#include <QString>

class TIBDatabase;

// Rethrows the error being handled, in words the user can act on, followed by the
// server's, when it is a row that another program holds or changed; CodProd names the
// product whose writes failed.
// Call only from inside a catch block.
[[noreturn]] void RelancaFalha(const QString& CodProd, TIBDatabase& Db);
