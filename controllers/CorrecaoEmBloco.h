#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "controllers/EscritaCorrecao.h"

class TIBQuery;

// Sends the walk's products to the server many at a time: one EXECUTE BLOCK, compiled
// once per run, asks for each product in turn whether its detail row exists and, if not,
// runs the product update and the detail insert, and returns what it changed. The
// database thus decides every product in walk order, with its own equality and triggers,
// exactly as asking product by product would.
class TCorrecaoEmBloco final : public IEscritaCorrecao {
public:
    explicit TCorrecaoEmBloco(const TParametrosEscrita& Parametros);
    ~TCorrecaoEmBloco() override;

    void Adiciona(int Numero, const TField& CodProd) override;
    void Envia() override;
    int ProdutoDaFalha() const override { return FProdutoDaFalha; }

    // The block declares its variables with TYPE OF COLUMN, which Firebird 2.5 brought.
    static bool Suportado(const TIBDatabase& Db);

    // Upper bound of products per round trip, whatever the codes' lengths.
    static constexpr int MaximoPorLote = 4000;

private:
    QString Comando() const;
    void LeResultado();
    void MarcaFalha();

    TParametrosEscrita FParametros;
    QString FCharsetCodigos;         // what the codes' bytes are, for the block's cast
    QByteArray FLista;               // each code as its byte length in four digits, then its bytes
    std::vector<QString> FCodigos;   // the batch's codes as read, for the corrected products
    int FPrimeiro = 0;               // number of the batch's first product
    int FProdutoDaFalha = 0;
    std::unique_ptr<TIBQuery> FQuery;
};
