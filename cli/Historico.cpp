/*
 * Shows the correction journal, either as a table of runs or as the report of a single one.
 * Historico answers at once when the journal is off, hands over to Relata when a report was asked
 * for, and otherwise settles pending runs before listing. Both paths look for the journal's file
 * before building a TDiario, and exceptions from either end in the same handler, as kFalhou.
 */
#include "cli/Historico.h"

#include <QFile>
#include <optional>

#include "cli/Console.h"
#include "cli/Opcoes.h"
#include "cli/Saida.h"
#include "db/IBDatabase.h"
#include "journal/BancoDaExecucao.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/Diario.h"
#include "journal/ResolucaoPendentes.h"
#include "journal/TextosHistorico.h"
#include "reports/ArquivoRelatorio.h"
#include "reports/ArquivosProtegidos.h"
#include "reports/DescricoesProdutos.h"
#include "reports/RelatorioDiario.h"
#include "runtime/ConnectionSettings.h"

namespace {

// The fixed columns take 89 characters (5+18+17+30+9+10), then two spaces. Padding never cuts, so
// a longer value pushes the rest of its row to the right; the database, of free length, comes
// last.
QString Linha(const QString& id, const QString& inicio, const QString& tipo, const QString& situacao,
              const QString& detalhes, const QString& produtos, const QString& banco)
{
    return id.leftJustified(5) + inicio.leftJustified(18) + tipo.leftJustified(17) + situacao.leftJustified(30)
           + detalhes.rightJustified(9) + produtos.rightJustified(10) + QStringLiteral("  ") + banco;
}

// --report RUN FILE.csv: the run's report from the journal, the file complete or not there.
int Relata(qint64 Id, const TConfiguracaoDiario& Diario, const TAcessoBancos& Acesso, TArquivoRelatorio& Relatorio)
{
    // Shared by two cases with one answer: no journal file at all, and a journal without this run.
    const auto naoEsta = [&] {
        Escreve(stderr, QStringLiteral("A execução %1 não está no diário de correções.").arg(Id));
        return kUso;
    };
    if (!QFile::exists(TDiario::ArquivoDoDiario(Diario.Pasta))) {
        const QString inacessivel = TDiario::DiarioInacessivel(Diario.Pasta);
        // An empty answer means the folder is not what hides the file, so the run simply does not
        // exist; otherwise the reason is told and the status is kFalhou, not kUso.
        if (inacessivel.isEmpty())
            return naoEsta();
        Escreve(stderr, inacessivel);
        return kFalhou;
    }
    TDiario diario(Diario.Pasta);
    const std::optional<TExecucao> execucao = diario.Execucao(Id);
    if (!execucao)
        return naoEsta();
    // Possible only now, since the connection to protect comes from the run's own record; it must
    // precede the writing of the report.
    if (!Relatorio.Protege({BancoProtegido(execucao->Conexao)})) {
        Escreve(stderr, Relatorio.TextoNaoCriado());
        return kUso;
    }
    TIBDatabase banco;
    QString motivo;
    // Stays empty when the database does not open, and the report then gets a null pointer in
    // place of descriptions. Declared after banco, which it is built on, so it is destroyed first.
    std::optional<TDescricoesDoBanco> descricoes;
    if (AbreParaDescricoes(banco, *execucao, Acesso, motivo))
        descricoes.emplace(banco);
    else
        Escreve(stderr, QStringLiteral("Aviso: o banco de dados %1 não pôde ser aberto (%2): o relatório sai sem as "
                                       "descrições dos produtos.")
                            .arg(execucao->Banco, motivo));
    EscreveRelatorioDaExecucao(diario, *execucao, Relatorio.Saida(), descricoes ? &*descricoes : nullptr);
    if (!Relatorio.Confirma()) {
        Escreve(stderr, Relatorio.TextoNaoEscrito());
        return kRelatorioNaoEscrito;
    }
    return kSucesso;
}

}  // namespace

int Historico(const TOpcoes& Opcoes, const TConfiguracaoDiario& Diario, const TConnectionSettings& Configuracao,
              TArquivoRelatorio* Relatorio)
{
    // Off means neither written nor read: history would settle unfinished runs in it.
    if (!Diario.Ativo) {
        Escreve(stdout, QStringLiteral("O diário de correções está desligado (Diario=0 em %1): nada é guardado nem "
                                       "mostrado, e nada pode ser revertido.")
                            .arg(SettingsFilePath()));
        return kSucesso;
    }
    try {
        // This path does not call ResolvePendentes: the report tells the run as the journal has
        // it.
        if (Relatorio)
            return Relata(Opcoes.Execucao, Diario, {Configuracao, Opcoes.Usuario}, *Relatorio);
        if (!QFile::exists(TDiario::ArquivoDoDiario(Diario.Pasta))) {
            // Empty only when nothing stands in the way: a closed folder is no empty journal.
            const QString inacessivel = TDiario::DiarioInacessivel(Diario.Pasta);
            if (!inacessivel.isEmpty()) {
                Escreve(stderr, inacessivel);
                return kFalhou;
            }
            Escreve(stdout, QStringLiteral("O diário de correções está vazio."));
            return kSucesso;
        }
        TDiario diario(Diario.Pasta);
        // The same value, empty when no database was given, goes to ResolvePendentes and to
        // Execucoes, so settling and listing work on the same choice.
        const QString banco = Opcoes.Banco.isEmpty() ? QString() : ConexaoDoBanco(Opcoes.Banco);
        // Comes before Execucoes is read, so the table shows the states just settled. A run left
        // open only earns a warning; the exit status stays kSucesso.
        for (const TPendenteAberta& aberta : ResolvePendentes(diario, {Configuracao, Opcoes.Usuario}, banco))
            Escreve(stderr, QStringLiteral("Aviso: a situação da execução %1 não pôde ser apurada: %2.")
                                .arg(aberta.Id)
                                .arg(aberta.Motivo));
        Escreve(stdout, Linha(QStringLiteral("Nº"), QStringLiteral("Início"), QStringLiteral("Tipo"),
                              QStringLiteral("Situação"), QStringLiteral("Detalhes"), QStringLiteral("Produtos"),
                              QStringLiteral("Banco")));
        for (const TExecucao& e : diario.Execucoes(banco)) {
            // The warning goes to standard error and the run still gets its row, so the table on
            // standard output stays complete.
            if (e.Estado == TEstadoExecucao::Desconhecido)
                Escreve(stderr, QStringLiteral("Aviso: a execução %1 tem no diário um estado que esta versão da "
                                               "ferramenta não conhece: \"%2\".")
                                    .arg(e.Id)
                                    .arg(e.EstadoGravado));
            Escreve(stdout, Linha(QString::number(e.Id), InicioExecucao(e), TipoExecucao(e), SituacaoExecucao(e),
                                  QString::number(e.Detalhes), QString::number(e.Produtos), e.Banco));
        }
        return kSucesso;
    } catch (const std::exception& e) {
        Escreve(stderr, ErrorText(e));
        return kFalhou;
    }
}
