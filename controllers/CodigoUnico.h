#pragma once

class TIBDatabase;

// Whether the database itself keeps PRODUTO.CODPROD unique: an active unique index (a
// primary key or unique constraint among them) on that one column. Then the row the walk
// reads is the only row of its code, and a product's rows need no look-up of their own.
bool FCodigoProdutoUnico(TIBDatabase& Banco);
