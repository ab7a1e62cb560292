#include "controllers/ClassesConversaoController.h"

#include "controllers/ProdutosController.h"
#include "conversion/classConversao.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

bool TClassesConversaoController::FEfetuaConversao(const TStringList& MParams, bool pAtualizaProdutos,
                                                   TIBDatabase& BDDestino, TIBTransaction& Transacao, IGauge& Barra,
                                                   ILabel& lblInfo)
{
    bool result = false;
    TConversao FConversao(BDDestino);
    Barra.SetPosition(0);
    FConversao.PIniciaTransacao(Transacao);
    try {
        PConverteProdutos(MParams, BDDestino, pAtualizaProdutos, Barra, lblInfo);
        FConversao.PConfirmaTransacao(Transacao);
        ShowMessage(TMsgKind::Information, QStringLiteral("Correção concluída com sucesso!"));
        result = true;
        Barra.SetPosition(0);
    } catch (const std::exception& e) {
        const QString reason = ErrorText(e);
        try {
            FConversao.PCancelaTransacao(Transacao);
        } catch (const std::exception&) {
            // The rollback fails only when the connection is gone, and then the server
            // discards the transaction itself: the run's cause is what the user must see.
        }
        ShowMessage(TMsgKind::Error, QStringLiteral("Ocorreu um erro durante a correção dos dados! Motivo: ") + reason);
        Barra.SetPosition(0);
        Barra.SetMax(0);
    }
    return result;
}

void TClassesConversaoController::PConverteProdutos(const TStringList& MParams, TIBDatabase& BDDestino,
                                                    bool pAtualizaProdutos, IGauge& Barra, ILabel& lblInfo)
{
    TProdutosController produtos;
    produtos.PreencheDadosProdutos(MParams, pAtualizaProdutos, BDDestino, Barra, lblInfo);
}
