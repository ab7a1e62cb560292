/*
 * Holds CSV lines back so that their descriptions are asked in batches. Acrescenta fills FChaves
 * and FLinhas in step, and the 3000th line sets off Descarrega. Whoever adds lines must call
 * Descarrega once more at the end: of 7000 lines, the last 1000 are written by that call.
 */
#include "reports/LinhasComDescricao.h"

#include "reports/Csv.h"
#include "reports/DescricoesProdutos.h"

namespace {

// Lines held at most before their descriptions are asked: one question of the database's.
const std::size_t kLinhasRetidas = 3000;

}  // namespace

TLinhasComDescricao::TLinhasComDescricao(QIODevice& Saida, IDescricoesProdutos* Descricoes)
    : FSaida(Saida), FDescricoes(Descricoes)
{
}

void TLinhasComDescricao::Acrescenta(const QByteArray& Chave, QStringList Campos)
{
    if (!FDescricoes) {
        Campos.insert(1, QString());
        EscreveLinhaCsv(FSaida, Campos);
        return;
    }
    FChaves.push_back(Chave);
    FLinhas.push_back(std::move(Campos));
    if (FLinhas.size() >= kLinhasRetidas)
        Descarrega();
}

void TLinhasComDescricao::Descarrega()
{
    if (FLinhas.empty())
        return;
    // Descriptions are matched to lines by position, so the answer needs one entry per key. If the
    // question raises, nothing of this batch has been written and the lines are still held.
    const std::vector<QString> descricoes = FDescricoes->Descricoes(FChaves);
    for (std::size_t i = 0; i < FLinhas.size(); ++i) {
        FLinhas[i].insert(1, CampoCsv(descricoes[i]));
        EscreveLinhaCsv(FSaida, FLinhas[i]);
    }
    Descarta();
}

void TLinhasComDescricao::Descarta()
{
    FChaves.clear();
    FLinhas.clear();
}
