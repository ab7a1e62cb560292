#include "reports/DescricoesProdutos.h"

#include "db/IBDatabase.h"
#include "controllers/ProdutoCorrigido.h"
#include "db/IBQuery.h"
#include "journal/BancoDaExecucao.h"
#include "runtime/Errors.h"

TDescricoesDoBanco::TDescricoesDoBanco(TIBDatabase& Db) : FDb(Db) {}

TDescricoesDoBanco::~TDescricoesDoBanco() = default;

QString TDescricoesDoBanco::Descricao(const TLinhaCorrigida& Linha)
{
    if (Linha.Chave.isEmpty())
        return QString();
    if (!FConsulta) {
        FConsulta = std::make_unique<TIBQuery>(&FDb);
        FConsulta->SQL().SetText(QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE RDB$DB_KEY = :CHAVE"));
    }
    FConsulta->ParamByName(QStringLiteral("CHAVE")).SetAsBytes(Linha.Chave);
    FConsulta->Open();
    QString descricao = FConsulta->Eof() ? QString() : FConsulta->Fields(0).AsString();
    // A CHAR column comes back padded with blanks.
    while (descricao.endsWith(QLatin1Char(' ')))
        descricao.chop(1);
    FConsulta->Close();
    return descricao;
}

bool AbreParaDescricoes(TIBDatabase& Db, const TExecucao& Execucao, const TAcessoBancos& Acesso, QString& Motivo)
{
    try {
        AbreBancoDaExecucao(Db, Execucao, Acesso);
        return true;
    } catch (const std::exception& e) {
        Motivo = ErrorText(e);
        return false;
    }
}
