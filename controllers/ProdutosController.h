#pragma once

#include <QString>

class IGauge;
class ILabel;
class TConverteProduto;
class TIBDatabase;
class TIBQuery;
class TStringList;

// Walks every product and gives each one without its detail row that row, filled from the
// parameter list, and (when asked) its seven tax columns.
class TProdutosController {
public:
    void PreencheDadosProdutos(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& DbDestino,
                               IGauge& Barra, ILabel& lblInfo);
    TIBQuery& FBuscaProdutos(TIBQuery& qryBusca);
    bool FBuscaDadosProdutoDetalhe(TIBDatabase& pBDDestino, const QString& pCodProd);
    QString FRetornaQueryAtualizaProdutos() const;
    void PGravaDadosProdutos(TIBDatabase& pBDDestino, const TConverteProduto& pConverteProduto);
};
