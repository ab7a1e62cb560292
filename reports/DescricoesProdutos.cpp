#include "reports/DescricoesProdutos.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "journal/BancoDaExecucao.h"
#include "runtime/Errors.h"

namespace {

// A row's key is 8 bytes; keys packed into one parameter well within the 32 765 bytes of a
// VARCHAR on every series.
const int kBytesChave = 8;
const int kChavesPorPergunta = 3000;

// Walks the packed keys inside the server, each row fetched by its key, and answers each
// row found with the key's place: a key of no row answers nothing. The description keeps
// the column's own type, so it comes back as a plain SELECT of it would.
QString TextoDaPergunta()
{
    return QStringLiteral("EXECUTE BLOCK (QUANTAS INTEGER = ?, CHAVES VARCHAR(%1) CHARACTER SET OCTETS = ?)\n"
                          "RETURNS (POSICAO INTEGER, DESCRICAO TYPE OF COLUMN PRODUTO.DESCRICAO)\n"
                          "AS\n"
                          "  DECLARE CHAVE CHAR(8) CHARACTER SET OCTETS;\n"
                          "BEGIN\n"
                          "  POSICAO = 0;\n"
                          "  WHILE (POSICAO < QUANTAS) DO\n"
                          "  BEGIN\n"
                          "    CHAVE = SUBSTRING(CHAVES FROM POSICAO * %2 + 1 FOR %2);\n"
                          "    FOR SELECT DESCRICAO FROM PRODUTO WHERE RDB$DB_KEY = :CHAVE INTO :DESCRICAO DO\n"
                          "      SUSPEND;\n"
                          "    POSICAO = POSICAO + 1;\n"
                          "  END\n"
                          "END")
        .arg(kBytesChave * kChavesPorPergunta)
        .arg(kBytesChave);
}

}  // namespace

TDescricoesDoBanco::TDescricoesDoBanco(TIBDatabase& Db) : FDb(Db) {}

TDescricoesDoBanco::~TDescricoesDoBanco() = default;

std::vector<QString> TDescricoesDoBanco::Descricoes(const std::vector<QByteArray>& Chaves)
{
    std::vector<QString> descricoes(Chaves.size());
    // Only the keys a row can have are asked; the others stay empty.
    std::vector<std::size_t> perguntadas;
    for (std::size_t i = 0; i < Chaves.size(); ++i)
        if (Chaves[i].size() == kBytesChave)
            perguntadas.push_back(i);
    for (std::size_t inicio = 0; inicio < perguntadas.size(); inicio += kChavesPorPergunta) {
        const std::size_t fim = std::min(perguntadas.size(), inicio + kChavesPorPergunta);
        if (!FConsulta) {
            FConsulta = std::make_unique<TIBQuery>(&FDb);
            // The block's ":NAME" variables are not parameters; its "?" markers are.
            FConsulta->SetParamCheck(false);
            FConsulta->SetUnidirectional(true);
            FConsulta->SQL().SetText(TextoDaPergunta());
        }
        QByteArray chaves;
        chaves.reserve(int((fim - inicio) * kBytesChave));
        for (std::size_t k = inicio; k < fim; ++k)
            chaves += Chaves[perguntadas[k]];
        FConsulta->ParamByName(QStringLiteral("1")).SetAsInteger(int64_t(fim - inicio));
        FConsulta->ParamByName(QStringLiteral("2")).SetAsBytes(chaves);
        for (FConsulta->Open(); !FConsulta->Eof(); FConsulta->Next()) {
            QString descricao = FConsulta->Fields(1).AsString();
            // A CHAR column comes back padded with blanks.
            while (descricao.endsWith(QLatin1Char(' ')))
                descricao.chop(1);
            descricoes[perguntadas[inicio + std::size_t(FConsulta->Fields(0).AsInteger())]] = descricao;
        }
        FConsulta->Close();
    }
    return descricoes;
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
