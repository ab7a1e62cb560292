/*
 * Takes back one journalled run and returns the program's exit status. The run is looked up in the
 * journal and checked first, then the report is kept off the run's database, the database is
 * opened, the safety copy is made when asked, and only then does TReversao work. Each stage
 * returns its own status on failure, so a later one can count on the earlier ones. During the undo
 * each product reported passes through TListaAlterados, which warns on the console and feeds the
 * CSV report if there is one.
 */
#include "cli/ComandoReversao.h"

#include <QFile>
#include <memory>

#include "cli/Console.h"
#include "cli/FimExecucao.h"
#include "cli/Opcoes.h"
#include "cli/Palavras.h"
#include "cli/Progresso.h"
#include "cli/Saida.h"
#include "controllers/CopiaSeguranca.h"
#include "db/FailureMessages.h"
#include "db/IBDatabase.h"
#include "journal/BancoDaExecucao.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/Diario.h"
#include "journal/ResolucaoPendentes.h"
#include "journal/Sqlite.h"
#include "reports/ArquivoRelatorio.h"
#include "reports/ArquivosProtegidos.h"
#include "reports/RelatorioReversao.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Ui.h"
#include "undo/Reversao.h"

namespace {

// Lists the products changed since the run, as the undo finds them, and passes every
// product on to the report.
class TListaAlterados final : public IProdutosRevertidos {
public:
    // Both are borrowed and must outlive this object; relatorio is null when no report was asked
    // for.
    TListaAlterados(TProgressoConsole& progresso, IProdutosRevertidos* relatorio)
        : FProgresso(progresso), FRelatorio(relatorio)
    {
    }
    void ProdutoRevertido(const TProdutoCorrigido& Produto, const QStringList& Alteracoes) override
    {
        if (!Alteracoes.isEmpty())
            FProgresso.Show(TMsgKind::Warning, QStringLiteral("Produto \"%1\" alterado depois da correção: %2.")
                                                   .arg(TextoVisivel(Produto.CodProd),
                                                        TextoVisivel(Alteracoes.join(QStringLiteral("; ")))));
        // Passed on with or without changes, so the report also gets the products that raise no
        // warning above.
        if (FRelatorio)
            FRelatorio->ProdutoRevertido(Produto, Alteracoes);
    }
    void Concluidos() override
    {
        if (FRelatorio)
            FRelatorio->Concluidos();
    }

private:
    TProgressoConsole& FProgresso;
    IProdutosRevertidos* FRelatorio;
};

}  // namespace

// Relatorio may be null, meaning no report. A refusal of the request gives kUso, a failure of the
// journal or of the undo kFalhou; once the undo is done, TerminaExecucao decides the status.
int Reverte(const TOpcoes& Opcoes, const TConfiguracaoDiario& Diario, const TConnectionSettings& Configuracao,
            TArquivoRelatorio* Relatorio)
{
    // An undo reads what the run wrote from the journal and is journalled itself, so that
    // the run cannot be taken back twice: without the journal there is no undo.
    if (!Diario.Ativo) {
        Escreve(stderr, QStringLiteral("A execução %1 não pode ser revertida: o diário de correções está desligado "
                                       "(Diario=0 em %2), e a reversão precisa dele. Para reverter uma execução "
                                       "guardada antes, volte a ligá-lo (Diario=1).")
                            .arg(Opcoes.Execucao)
                            .arg(SettingsFilePath()));
        return kUso;
    }
    const TAcessoBancos acesso{Configuracao, Opcoes.Usuario};
    std::unique_ptr<TDiario> diario;
    TExecucao execucao;
    try {
        // A journal file that does not show may be absent or merely out of reach. Out of reach is
        // an error and ends in kFalhou; absent means the run was never recorded there, which is a
        // refusal and ends in kUso.
        if (!QFile::exists(TDiario::ArquivoDoDiario(Diario.Pasta))) {
            const QString inacessivel = TDiario::DiarioInacessivel(Diario.Pasta);
            if (!inacessivel.isEmpty())
                throw EDiario(inacessivel);
            TRecusaReversao recusa;
            recusa.Motivo = TRecusaReversao::TMotivo::ForaDoDiario;
            recusa.Execucao = Opcoes.Execucao;
            throw EReversaoRecusada(recusa);
        }
        diario = std::make_unique<TDiario>(Diario.Pasta);
        // A run a program left unfinished is settled first: it may have committed.
        if (const std::optional<TExecucao> lida = diario->Execucao(Opcoes.Execucao))
            for (const TPendenteAberta& aberta : ResolvePendentes(*diario, acesso, lida->Conexao))
                Escreve(stderr, QStringLiteral("Aviso: a situação da execução %1 não pôde ser apurada: %2.")
                                    .arg(aberta.Id)
                                    .arg(aberta.Motivo));
        // Read again rather than taken from lida, since settling the pending runs may have changed
        // this one's state. An unknown number skips the settling and is judged here.
        execucao = ExecucaoReversivel(*diario, Opcoes.Execucao);
    } catch (const EReversaoRecusada& e) {
        Escreve(stderr, TextoDaRecusa(e.Recusa(), PalavrasLinhaComando()));
        return kUso;
    } catch (const std::exception& e) {
        Escreve(stderr, ErrorText(e));
        return kFalhou;
    }

    // Needs the run's connection, hence its place after the journal lookup, and comes before the
    // database is opened, so that a report path naming that database is turned down with nothing
    // touched.
    if (Relatorio && !Relatorio->Protege({BancoProtegido(execucao.Conexao)})) {
        Escreve(stderr, Relatorio->TextoNaoCriado());
        return kUso;
    }
    TIBDatabase banco;
    try {
        AbreBancoDaExecucao(banco, execucao, acesso);
    } catch (const std::exception& e) {
        EscreveFalha(ExplainOpenFailure(e, banco));
        return kBancoNaoAbriu;
    }

    TProgressoConsole progresso;
    // No copy when the undo will write nothing: a dry run, or a run that wrote nothing.
    TOpcoesReversao reversao;
    reversao.Simulacao = Opcoes.Simulacao;
    reversao.IgnoraAlterados = Opcoes.IgnoraAlterados;
    reversao.Palavras = PalavrasLinhaComando();
    // The copy has to be complete before TReversao starts, or it would not hold the state before
    // the undo.
    if (!Opcoes.CopiaSeguranca.isEmpty()) {
        const TUiInstallation caixas(progresso);
        // A copy of the settings, so that the user given on the command line replaces the
        // configured one for the safety copy only.
        TConnectionSettings configuracao = Configuracao;
        if (!Opcoes.Usuario.isEmpty())
            configuracao.UserName = Opcoes.Usuario;
        // The sum is zero only when the run wrote neither kind of row: 0 details and 3 products
        // still call for a copy.
        if (Opcoes.Simulacao || execucao.Detalhes + execucao.Produtos == 0)
            Escreve(stderr, QStringLiteral("Nada será gravado no banco: a cópia de segurança não foi feita."));
        else if (!FazCopiaSeguranca(execucao.Conexao, Opcoes.CopiaSeguranca, configuracao, progresso, true, &progresso))
            return kCopiaFalhou;
        else
            reversao.Copia = ArquivoDaCopia(execucao.Conexao, Opcoes.CopiaSeguranca);
    }
    // Declaration order matters from here: linhas keeps a pointer to descricoes, which uses banco,
    // and alterados one to linhas. Destruction runs the other way, so none outlives what it points
    // to.
    TDescricoesDoBanco descricoes(banco);
    std::unique_ptr<TRelatorioReversaoCsv> linhas;
    if (Relatorio)
        linhas = std::make_unique<TRelatorioReversaoCsv>(Relatorio->Saida(), Opcoes.Simulacao, &descricoes);
    TListaAlterados alterados(progresso, linhas.get());
    TResultadoReversao resultado;
    try {
        // The same console object fills two separate parameters. alterados is passed even without
        // a report, as the warnings about changed products come from it.
        resultado = TReversao(*diario, execucao, banco, reversao, progresso, progresso, &alterados).Executa();
    } catch (const std::exception& e) {
        // Before the undo began: its transaction or its journal record could not be started.
        progresso.Show(TMsgKind::Error, ErrorText(e));
        return kFalhou;
    }
    // An undo that started and then failed does not throw: it comes back with Concluida false and
    // its own message and details.
    if (!resultado.Concluida) {
        progresso.ShowDetailed(TMsgKind::Error, resultado.Mensagem, resultado.Detalhes);
        return kFalhou;
    }

    const bool s = Opcoes.Simulacao;
    TFimExecucao fim{{}, resultado.Id, resultado.Mensagem, s, resultado.FimRegistrado};
    // A dry run words the first two counts as what would happen; the count of products kept reads
    // the same either way.
    fim.Contagens << (s ? QStringLiteral("Linhas que seriam excluídas de PRODUTODETALHE: %1")
                        : QStringLiteral("Linhas excluídas de PRODUTODETALHE: %1"))
                         .arg(resultado.Contagem.Detalhes)
                  << (s ? QStringLiteral("Produtos que seriam restaurados: %1")
                        : QStringLiteral("Produtos restaurados: %1"))
                         .arg(resultado.Contagem.Produtos)
                  << QStringLiteral("Produtos mantidos por terem mudado depois da correção: %1")
                         .arg(resultado.Contagem.Ignorados);
    return TerminaExecucao(fim, Relatorio, progresso);
}
