#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoColunas.h"

namespace {

// The registration date and the three dates are written only when they were set, so
// that the database's own defaults stay in force for the others.
bool PresenteNaInsercao(const TColunaProduto& Coluna, const TConverteProduto& Produto)
{
    switch (Coluna.Forma) {
    case TFormaColuna::DataCadastro:
        return !(Produto.*std::get<TLeTexto>(Coluna.Le))().isEmpty();
    case TFormaColuna::Data:
        return (Produto.*std::get<TLeNumero>(Coluna.Le))() != TConverteProduto::DataVazia();
    default:
        return true;
    }
}

}  // namespace

bool TConverteProduto::ExecutaSql()
{
    QString Colunas;
    QString Valores;
    bool Primeira = true;
    bool AnteriorOpcional = false;
    for (const TColunaProduto& Coluna : ColunasDaInsercao()) {
        if (!PresenteNaInsercao(Coluna, *this))
            continue;
        if (!Primeira) {
            Colunas += QLatin1Char(',');
            Valores += AnteriorOpcional ? QStringLiteral(",") : QStringLiteral(", ");
        }
        Colunas += QLatin1String(Coluna.Token);
        Valores += ValorSql(Coluna, *this);
        Primeira = false;
        AnteriorOpcional = Coluna.Opcional();
    }

    QDestino->SQL().SetText(QStringLiteral("Insert Into Produto (") + Colunas + QStringLiteral(") Values (") + Valores
                            + QStringLiteral(")"));
    QDestino->ExecSQL();
    LimpaVariavel();
    return true;
}
