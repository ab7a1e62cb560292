#pragma once

#include <QString>
#include <array>
#include <vector>

class IGauge;
class ILabel;
class TIBDatabase;
class TStringList;

// The seven PRODUTO columns the run may write, in the order the report shows them.
extern const std::array<const char*, 7> kColunasProduto;

// One PRODUTO row the run changed, for the report.
struct TLinhaRelatorio {
    QString CodProd;
    bool DetalheInserido = false;
    std::array<QString, 7> Antes;
    std::array<QString, 7> Depois;
};

struct TResultadoCorrecao {
    bool Concluida = false;      // committed, or for a dry run walked to the end and rolled back
    QString Mensagem;            // the window's outcome message (or the dry run's)
    int DetalhesInseridos = 0;
    int ProdutosAtualizados = 0;
    std::vector<TLinhaRelatorio> Relatorio;   // filled only when asked for
};

// One correction in one transaction, as the window runs it: the walk of the controllers,
// then commit, or roll back on the first error. Around the walk, in the same transaction,
// it counts what the walk wrote and, when asked, reads the seven columns of the products
// concerned before and after. A dry run rolls back where the window would commit.
// An error in starting the transaction is not caught.
TResultadoCorrecao FExecutaCorrecao(const TStringList& MParams, bool pAtualizaProdutos, bool pSimulacao,
                                    bool pRelatorio, TIBDatabase& Banco, IGauge& Barra, ILabel& lblInfo);

// Number of products, and of those without their PRODUTODETALHE row.
int FContaProdutos(TIBDatabase& Banco);
int FContaProdutosSemDetalhe(TIBDatabase& Banco);
