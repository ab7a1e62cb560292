#pragma once

class TIBDatabase;

// What the database itself says of PRODUTO.CODPROD.
struct TCodigoProduto {
    // It keeps the code unique: an active unique index (a primary key or unique
    // constraint among them) on that one column. Then the row the walk reads is the only
    // row of its code, and a product's rows need no look-up of their own.
    bool Unico = false;
    // It is of PRODUTODETALHE.CODPROD's character set and collation: two rows whose codes
    // PRODUTO takes for one code then find one detail row.
    bool ComoODetalhe = false;
};
TCodigoProduto CodigoProduto(TIBDatabase& Banco);
