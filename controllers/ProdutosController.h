#pragma once

#include <QString>

class IGauge;
class ILabel;
class TIBDatabase;
class TIBQuery;
class TStringList;

// Walks every product and gives each one without its detail row that row, filled from the
// parameter list, and (when asked) its seven tax columns. Which products have their row is
// read once, and the writes travel in batches, so the run costs what the database work
// costs even across a slow network.
class TProdutosController {
public:
    void PreencheDadosProdutos(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& DbDestino,
                               IGauge& Barra, ILabel& lblInfo);
    TIBQuery& FBuscaProdutos(TIBQuery& qryBusca);
    QString FRetornaQueryAtualizaProdutos() const;
};
