#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

class IDescricoesProdutos;
class QIODevice;

// A report's lines held until the descriptions of many are asked in one question: each
// line's second field is the description of its PRODUTO row. Without Descricoes a line
// is written at once, that field empty.
class TLinhasComDescricao {
public:
    TLinhasComDescricao(QIODevice& Saida, IDescricoesProdutos* Descricoes);
    // Campos without the description, which goes in at the second place; Chave the row's key.
    void Acrescenta(const QByteArray& Chave, QStringList Campos);
    // Asks for the descriptions of the lines held and writes them, in their order.
    void Descarrega();
    // Forgets the lines held: the walk starts again.
    void Descarta();

private:
    QIODevice& FSaida;
    IDescricoesProdutos* FDescricoes;
    std::vector<QByteArray> FChaves;
    std::vector<QStringList> FLinhas;
};
