#include "cli/Historico.h"

#include <QFile>

#include "cli/Console.h"
#include "cli/Opcoes.h"
#include "cli/Saida.h"
#include "journal/BancoDaExecucao.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/Diario.h"
#include "journal/ResolucaoPendentes.h"

namespace {

QString Tipo(const TExecucao& e)
{
    return e.Tipo == TTipoExecucao::Reversao ? QStringLiteral("reversão de %1").arg(e.Reverte)
                                             : QStringLiteral("correção");
}

QString Situacao(const TExecucao& e)
{
    if (e.Estado == TEstadoExecucao::Desconhecido)
        return QStringLiteral("desconhecida (%1)").arg(e.EstadoGravado);
    QString situacao = TextoEstado(e.Estado);
    if (e.Ignorados == 1)
        situacao += QStringLiteral(", 1 mantido");
    else if (e.Ignorados > 1)
        situacao += QStringLiteral(", %1 mantidos").arg(e.Ignorados);
    return situacao;
}

QString Linha(const QString& id, const QString& inicio, const QString& tipo, const QString& situacao,
              const QString& detalhes, const QString& produtos, const QString& banco)
{
    return id.leftJustified(5) + inicio.leftJustified(21) + tipo.leftJustified(17) + situacao.leftJustified(25)
           + detalhes.rightJustified(9) + produtos.rightJustified(10) + QStringLiteral("  ") + banco;
}

} // namespace

int FHistorico(const TOpcoes& Opcoes, const TConfiguracaoDiario& Diario, const TConnectionSettings& Configuracao)
{
    try {
        if (!QFile::exists(TDiario::FArquivoDoDiario(Diario.Pasta))) {
            Escreve(stdout, QStringLiteral("O diário de correções está vazio."));
            return kGravado;
        }
        TDiario diario(Diario.Pasta);
        const QString banco = Opcoes.Banco.isEmpty() ? QString() : FConexaoDoBanco(Opcoes.Banco);
        for (const TPendenteAberta& aberta : FResolvePendentes(diario, {Configuracao, Opcoes.Usuario}, banco))
            Escreve(stderr, QStringLiteral("Aviso: a situação da execução %1 não pôde ser apurada: %2.")
                                .arg(aberta.Id)
                                .arg(aberta.Motivo));
        Escreve(stdout, Linha(QStringLiteral("Id"), QStringLiteral("Início"), QStringLiteral("Tipo"),
                              QStringLiteral("Situação"), QStringLiteral("Detalhes"), QStringLiteral("Produtos"),
                              QStringLiteral("Banco")));
        for (const TExecucao& e : diario.FExecucoes(banco)) {
            if (e.Estado == TEstadoExecucao::Desconhecido)
                Escreve(stderr, QStringLiteral("Aviso: a execução %1 tem no diário um estado que esta versão da "
                                               "ferramenta não conhece: \"%2\".")
                                    .arg(e.Id)
                                    .arg(e.EstadoGravado));
            Escreve(stdout, Linha(QString::number(e.Id), e.Inicio.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                  Tipo(e), Situacao(e), QString::number(e.Detalhes), QString::number(e.Produtos),
                                  e.Banco));
        }
        return kGravado;
    } catch (const std::exception& e) {
        Escreve(stderr, ErrorText(e));
        return kFalhou;
    }
}
