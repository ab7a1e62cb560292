#pragma once

#include <QString>
#include <memory>

class TConverteProduto;
class TConverteProdutoDetalhe;
class TIBDatabase;
class TIBQuery;

// Collects the writes of the correction run (each product's tax-column update, when asked,
// then its detail insert) and sends many products in one round trip: an EXECUTE BLOCK that
// runs the run's own update statement and the detail insert once per product, in the order
// the products were added, inside the run's transaction.
class TLoteCorrecao {
public:
    TLoteCorrecao(TIBDatabase& db, bool atualizaProdutos, QString queryAtualizaProdutos);
    ~TLoteCorrecao();
    TLoteCorrecao(const TLoteCorrecao&) = delete;
    TLoteCorrecao& operator=(const TLoteCorrecao&) = delete;

    // Takes the product's pending writes from the two records (the detail record is then
    // emptied, as its insert would do). Sends the batch first when it is full or when this
    // product's values differ from those the batch carries.
    void Adiciona(TConverteProdutoDetalhe& detalhe, const TConverteProduto& produto);
    // Sends what is pending; database errors surface here with the server's text.
    void Envia();
    int Pendentes() const { return FPendentes; }

    // Upper bound of products per round trip, whatever the codes' lengths.
    static constexpr int MaximoPorLote = 4000;

private:
    struct TValores;
    bool CabeNoLote(const QString& entrada) const;
    QString Comando() const;

    TIBDatabase& FDb;
    bool FAtualizaProdutos;
    QString FQueryAtualizaProdutos;
    std::unique_ptr<TValores> FValores;
    int FPendentes = 0;
    QString FLista;   // each pending product's two codes, as the block reads them
    std::unique_ptr<TIBQuery> FQuery;
};
