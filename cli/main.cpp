// corrige-detalhes-cli: the window's correction run without a window, for technicians who
// work over SSH and repair many stores' databases in a row.

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdio>
#include <memory>

#include "cli/Ajuda.h"
#include "cli/ComandoReversao.h"
#include "cli/ComandoSenha.h"
#include "cli/Console.h"
#include "cli/FimExecucao.h"
#include "cli/Historico.h"
#include "cli/Opcoes.h"
#include "cli/Progresso.h"
#include "cli/Saida.h"
#include "cli/VerificacaoCorrecao.h"
#include "controllers/ClassesConversaoController.h"
#include "controllers/ContagemProdutos.h"
#include "controllers/CopiaSeguranca.h"
#include "db/ApplySettings.h"
#include "db/FailureMessages.h"
#include "db/IBDatabase.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/DiarioExecucao.h"
#include "reports/ArquivoRelatorio.h"
#include "reports/ArquivosProtegidos.h"
#include "reports/Relatorio.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/CoreDumps.h"
#include "runtime/Termination.h"
#include "runtime/TerminationCapture.h"
#include "runtime/Ui.h"
#include "runtime/Version.h"
#include "startup/Arranque.h"

namespace {

int Contagem(TIBDatabase& banco)
{
    try {
        const int produtos = ContaProdutos(banco);
        const int semDetalhe = ContaProdutosSemDetalhe(banco);
        Escreve(stdout, QStringLiteral("Produtos: %1").arg(produtos));
        Escreve(stdout, QStringLiteral("Produtos sem PRODUTODETALHE: %1").arg(semDetalhe));
        return kSucesso;
    } catch (const std::exception& e) {
        Escreve(stderr, ErrorText(e));
        return kFalhou;
    }
}

int Correcao(const TOpcoes& opcoes, TIBDatabase& banco, TArquivoRelatorio* relatorio, const TConfiguracaoDiario& diario,
             const TConnectionSettings& configuracao)
{
    QString copia;
    try {
        if (!PreparaCorrecao(opcoes, banco, copia))
            return kFalhou;
    } catch (const ETermination& e) {
        Escreve(stderr, e.Message());
        return kFalhou;
    } catch (const std::exception& e) {
        Escreve(stderr, ErrorText(e));
        return kFalhou;
    }
    TProgressoConsole progresso;
    const TUiInstallation caixas(progresso);
    progresso.SetMax(0);
    // No copy of a database the run will not write to.
    if (!opcoes.CopiaSeguranca.isEmpty() && copia.isEmpty())
        Escreve(stderr, QStringLiteral("Nada será gravado no banco: a cópia de segurança não foi feita."));
    if (!copia.isEmpty()
        && !FazCopiaSeguranca(opcoes.Banco, opcoes.CopiaSeguranca, configuracao, progresso, true, &progresso))
        return kCopiaFalhou;
    // Asked in the run's own transaction, product by product as the report is written.
    TDescricoesDoBanco descricoes(banco);
    std::unique_ptr<TRelatorioCsv> linhas;
    TOpcoesCorrecao execucao;
    execucao.Simulacao = opcoes.Simulacao;
    const std::unique_ptr<TDiarioExecucao> registro = LigaDiario(execucao, diario, copia);
    if (relatorio) {
        linhas = std::make_unique<TRelatorioCsv>(relatorio->Saida(), opcoes.Simulacao, &descricoes);
        execucao.Corrigidos = linhas.get();
    }
    const TResultadoCorrecao resultado =
        TClassesConversaoController().ExecutaCorrecao(opcoes.Parametros, opcoes.AtualizaProdutos, banco,
                                                      banco.DefaultTransaction(), progresso, progresso, execucao);
    if (!resultado.Concluida) {
        ShowMessage(TMsgKind::Error, resultado.Mensagem, resultado.Detalhes);
        return kFalhou;
    }

    const bool s = opcoes.Simulacao;
    TFimExecucao fim{{}, registro ? registro->Id() : 0, resultado.Mensagem, s, !registro || registro->FimRegistrado()};
    fim.Contagens << (s ? QStringLiteral("Linhas que seriam inseridas em PRODUTODETALHE: %1")
                        : QStringLiteral("Linhas inseridas em PRODUTODETALHE: %1"))
                         .arg(resultado.Contagem.Detalhes)
                  << (s ? QStringLiteral("Produtos que seriam atualizados: %1")
                        : QStringLiteral("Produtos atualizados: %1"))
                         .arg(resultado.Contagem.Produtos);
    return TerminaExecucao(fim, relatorio, progresso);
}

}  // namespace

int main(int argc, char* argv[])
{
    DisableCoreDumps();
    QCoreApplication app(argc, argv);
    // The window's name, so that both programs find the same data folders
    // (QStandardPaths::AppLocalDataLocation and the like) whatever this file is called.
    QCoreApplication::setApplicationName(QStringLiteral("corrige-detalhes"));
    // Ctrl+C, SIGTERM or SIGHUP during a run roll it back: the run ends with its error, 1.
    const TTerminationCapture termination;
    // The locale's conventions, and Qt's own texts for the few that reach the user (a file's error).
    const TArranque arranque;
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    // Qt reads the arguments as UTF-8 and turns other bytes into U+FFFD, and the client
    // library converts file names with iconv, refusing any that is not UTF-8: such a name
    // (a file named in Latin-1 by another system) is said, in its Latin-1 reading, before
    // it turns into a name that does not exist.
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString lido = utf8.decode(QByteArrayView(argv[i]));  // decoding happens on conversion
        if (utf8.hasError()) {
            Escreve(stderr, QStringLiteral("O argumento \"%1\" não está em UTF-8 (um nome de arquivo gravado em "
                                           "Latin-1, por exemplo), e o Firebird só abre arquivos com o nome em UTF-8. "
                                           "Renomeie o arquivo (por exemplo: convmv -f latin1 -t utf8 --notest "
                                           "ARQUIVO) e tente de novo.")
                                .arg(QString::fromLatin1(argv[i])));
            return kUso;
        }
    }

    TOpcoes opcoes;
    try {
        opcoes = LeOpcoes(QCoreApplication::arguments().mid(1));
    } catch (const Exception& e) {
        Escreve(stderr, e.Message());
        Escreve(stderr, QStringLiteral("Veja %1 --help.").arg(programa));
        return kUso;
    }
    if (opcoes.Comando == TComando::Ajuda) {
        std::fputs(TextoAjuda(programa).toLocal8Bit().constData(), stdout);
        return kSucesso;
    }
    if (opcoes.Comando == TComando::Versao) {
        std::fputs(VersionText(QStringLiteral("corrige-detalhes-cli")).toLocal8Bit().constData(), stdout);
        return kSucesso;
    }
    // Every value the run will read, before anything is opened or created.
    if (opcoes.Comando == TComando::Correcao && ValoresRecusados(opcoes))
        return kUso;

    if (opcoes.Comando == TComando::Senha)
        return GuardaSenha(opcoes);

    if (!opcoes.CopiaSeguranca.isEmpty()) {
        const QString recusa = CopiaRecusada(opcoes.Banco, opcoes.CopiaSeguranca);
        if (!recusa.isEmpty()) {
            Escreve(stderr, recusa);
            return kUso;
        }
    }

    // Opened before the database so that a report that cannot be written stops the run
    // before it starts; the file itself appears only once the report is complete.
    std::unique_ptr<TArquivoRelatorio> relatorio;
    if (!opcoes.Relatorio.isEmpty()) {
        relatorio = std::make_unique<TArquivoRelatorio>(opcoes.Relatorio);
        // Never over the database, the journal or anything but a file of its own. The
        // journal's place is read from the settings, which are not made yet for a refusal.
        QStringList avisos;
        if (!relatorio->Abre(ArquivosProtegidos(LeConfiguracaoDiario(SettingsFilePath(), avisos), {opcoes.Banco}))) {
            Escreve(stderr, relatorio->TextoNaoCriado());
            return kUso;
        }
    }

    TConfiguracoes configuracao = LeConfiguracoes(SettingsFilePath(), opcoes.Usuario);
    for (const QString& aviso : configuracao.Avisos)
        Escreve(stderr, QStringLiteral("Aviso: ") + aviso);
    if (opcoes.EsperaBloqueio >= 0)
        configuracao.Conexao.LockTimeout = opcoes.EsperaBloqueio;
    const TConfiguracaoDiario& diario = configuracao.Diario;
    if (opcoes.Comando == TComando::Historico)
        return Historico(opcoes, diario, configuracao.Conexao, relatorio.get());
    if (opcoes.Comando == TComando::Reversao)
        return Reverte(opcoes, diario, configuracao.Conexao, relatorio.get());

    TIBDatabase banco;
    banco.SetDatabaseName(opcoes.Banco);
    ApplyConnectionSettings(banco, configuracao.Conexao);
    try {
        banco.Open();
    } catch (const ETermination& e) {
        Escreve(stderr, e.Message());
        return kFalhou;
    } catch (const std::exception& e) {
        EscreveFalha(ExplainOpenFailure(e, banco));
        return kBancoNaoAbriu;
    }

    if (opcoes.Comando == TComando::Contagem)
        return Contagem(banco);
    return Correcao(opcoes, banco, relatorio.get(), diario, configuracao.Conexao);
}
