#include "conversion/classConversao.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

TConversao::TConversao(TIBDatabase& cBanco)
    : QDestino(std::make_unique<TIBQuery>(&cBanco)), QAuxiliar(std::make_unique<TIBQuery>(&cBanco)), cnBanco(cBanco)
{
}

// Defined here because the header only forward-declares TIBQuery, and unique_ptr needs the
// complete type to delete it.
TConversao::~TConversao() = default;

QString TConversao::StrZero(const QString& Valor, int Qtd)
{
    // "7" with Qtd 3 gives "007"; "1234" comes back whole, never cut, and FProximoCodigo relies on
    // that to notice a code too long for its column.
    const int missing = Qtd - Valor.size();
    return missing > 0 ? QString(missing, QLatin1Char('0')) + Valor : Valor;
}

void TConversao::PIniciaTransacao(TIBTransaction& Transacao)
{
    if (!Transacao.Active())
        Transacao.StartTransaction();
}

void TConversao::PConfirmaTransacao(TIBTransaction& Transacao)
{
    if (Transacao.Active())
        Transacao.Commit();
}

void TConversao::PCancelaTransacao(TIBTransaction& Transacao)
{
    if (Transacao.Active())
        Transacao.Rollback();
}

void TConversao::ApagaTabela(const QString& NomeTabela)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("Delete from ") + NomeTabela);
    QAuxiliar->ExecSQL();
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("Commit;"));
    QAuxiliar->ExecSQL();
}

void TConversao::PLimpaTabela(const QString& NomeTabela)
{
    try {
        ApagaTabela(NomeTabela);
    } catch (const std::exception& e) {
        ErroGravacao = true;
        ShowMessage(TMsgKind::Error, QStringLiteral("Erro na Exclusão da tabela ") + NomeTabela + QLatin1Char('.')
                                         + QChar(13) + ErrorText(e) + QChar(13)
                                         + QStringLiteral("Verifique se a tabela está em Transação."));
    }
}

namespace {

const char* const kTriggers[] = {"PRODUTO_BI0", "MVGERAL_AD0", "MVGERAL_AI0",  "MVGERAL_AU0", "MVGERAL_BD0",
                                 "MVGERAL_BI0", "MVGERAL_BU0", "COMPCLIE_AI0", "COMPCLIE_AU0"};

}  // namespace

void TConversao::SwitchTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao, bool active)
{
    TIBQuery temp;
    try {
        temp.SetDatabase(&DbDestino);
        PIniciaTransacao(Transacao);
        for (const char* trigger : kTriggers) {
            temp.SQL().Clear();
            temp.SQL().Add(
                QStringLiteral("ALTER TRIGGER %1 %2")
                    .arg(QLatin1String(trigger), active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
            temp.ExecSQL();
        }
        PConfirmaTransacao(Transacao);
    } catch (const std::exception& e) {
        // The box is the person's notice; the flag is the caller's.
        ErroGravacao = true;
        ShowMessage(TMsgKind::Warning, (active ? QStringLiteral("Erro ao ativar as Triggers: ")
                                               : QStringLiteral("Erro ao desativar as Triggers: "))
                                           + ErrorText(e));
        PCancelaTransacao(Transacao);
    }
}

void TConversao::DesativaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao)
{
    SwitchTriggers(DbDestino, Transacao, false);
}

void TConversao::AtivaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao)
{
    SwitchTriggers(DbDestino, Transacao, true);
}
