/*
 * Writes a correction's report as its products arrive. The constructor writes the header at once
 * and remembers where it ends; ProdutoCorrigido turns each row into fields and leaves them to
 * FLinhas, which adds the description and writes to the same file. Concluidos must close the walk,
 * or the last batch is missing.
 */
#include "reports/Relatorio.h"

#include <QFileDevice>
#include <QStringList>

#include "controllers/ColunasImposto.h"
#include "reports/Csv.h"

TRelatorioCsv::TRelatorioCsv(QFileDevice& Saida, bool pSimulacao, IDescricoesProdutos* Descricoes)
    : FSaida(Saida), FSimulacao(pSimulacao), FLinhas(Saida, Descricoes)
{
    QStringList cabecalho{QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"), QStringLiteral("DETALHE_INSERIDO")};
    for (const TColunaImposto& c : ColunasImposto())
        cabecalho << QLatin1String(c.Coluna) + QStringLiteral("_ANTES")
                  << QLatin1String(c.Coluna) + QStringLiteral("_DEPOIS");
    cabecalho << QStringLiteral("SIMULACAO");
    EscreveLinhaCsv(FSaida, cabecalho);
    // Recomeca cuts the file back to this position, so it is taken after the header and before any
    // line.
    FFimCabecalho = FSaida.pos();
}

void TRelatorioCsv::Recomeca()
{
    // Lines still held belong to the abandoned walk and would otherwise be written after the new
    // start.
    FLinhas.Descarta();
    // A failure stays in the file's error, which refuses the report at its end.
    if (FSaida.seek(FFimCabecalho))
        FSaida.resize(FFimCabecalho);
}

void TRelatorioCsv::ProdutoCorrigido(const TProdutoCorrigido& Produto)
{
    for (const TLinhaCorrigida& linha : Produto.Linhas) {
        // The header has DESCRICAO second, but it is left out here, since FLinhas inserts it. The
        // pairs below follow the order of ColunasImposto, as the header does, and a missing side
        // gives empty fields that keep the columns aligned.
        QStringList campos{CampoCsv(Produto.CodProd), SimNao(true)};
        for (std::size_t c = 0; c < ColunasImposto().size(); ++c)
            campos << (linha.TemAntes ? CampoCsv(linha.Antes[c]) : QString())
                   << (linha.TemDepois ? CampoCsv(linha.Depois[c]) : QString());
        campos << SimNao(FSimulacao);
        FLinhas.Acrescenta(linha.Chave, std::move(campos));
    }
}

void TRelatorioCsv::Concluidos()
{
    FLinhas.Descarrega();
}
