#pragma once

#include <QString>
#include <string>
#include <unordered_set>
#include <vector>

class TIBDatabase;

// Which product codes have their PRODUTODETALHE row, read once in the run's transaction.
// That transaction is a snapshot, so the answer stays what asking the database product
// by product would give, once the rows the run inserts itself are counted in.
class TCodigosComDetalhe {
public:
    explicit TCodigosComDetalhe(TIBDatabase& db);

    // True when the code has its row; otherwise counts it as given one by the run.
    bool TemOuMarca(const QString& codigo);

private:
    // The database compares codes as if the shorter were padded with blanks.
    static std::string Chave(const QString& codigo);

    std::vector<std::string> FLidos;               // sorted
    std::unordered_set<std::string> FInseridos;
};
