// corrige-detalhes-cli: the window's correction run without a window, for technicians who
// work over SSH and repair many stores' databases in a row.

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <cstdio>
#include <memory>

#include "journal/ArquivoRelatorio.h"
#include "cli/Console.h"
#include "cli/Historico.h"
#include "cli/Opcoes.h"
#include "cli/Progresso.h"
#include "cli/Reversao.h"
#include "cli/Saida.h"
#include "controllers/ClassesConversaoController.h"
#include "controllers/ContagemProdutos.h"
#include "controllers/CopiaSeguranca.h"
#include "db/ApplySettings.h"
#include "db/IBDatabase.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/DiarioExecucao.h"
#include "journal/Relatorio.h"
#include "journal/RegistroExecucao.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/FormatSettings.h"
#include "runtime/QtTranslations.h"
#include "runtime/Termination.h"
#include "runtime/TerminationCapture.h"
#include "runtime/Ui.h"
#include "runtime/Version.h"

namespace {

int Contagem(TIBDatabase& banco)
{
    try {
        const int produtos = FContaProdutos(banco);
        const int semDetalhe = FContaProdutosSemDetalhe(banco);
        Escreve(stdout, QStringLiteral("Produtos: %1").arg(produtos));
        Escreve(stdout, QStringLiteral("Produtos sem PRODUTODETALHE: %1").arg(semDetalhe));
        return kGravado;
    } catch (const std::exception& e) {
        Escreve(stderr, ErrorText(e));
        return kFalhou;
    }
}

int Correcao(const TOpcoes& opcoes, TIBDatabase& banco, TArquivoRelatorio* relatorio, const TConfiguracaoDiario& diario,
             const TConnectionSettings& configuracao)
{
    TProgressoConsole progresso;
    const TUiInstallation caixas(progresso);
    progresso.SetMax(0);
    if (!opcoes.CopiaSeguranca.isEmpty()
        && !FFazCopiaSeguranca(opcoes.Banco, opcoes.CopiaSeguranca, configuracao, progresso, true))
        return kCopiaFalhou;
    std::unique_ptr<TRelatorioCsv> linhas;
    TOpcoesCorrecao execucao;
    execucao.Simulacao = opcoes.Simulacao;
    std::unique_ptr<TDiarioExecucao> registro;
    if (diario.Ativo) {
        registro = std::make_unique<TDiarioExecucao>(
            diario.Pasta, opcoes.CopiaSeguranca.isEmpty() ? QString() : FArquivoDaCopia(opcoes.Banco, opcoes.CopiaSeguranca));
        execucao.Diario = registro.get();
    }
    if (relatorio) {
        linhas = std::make_unique<TRelatorioCsv>(relatorio->Saida(), opcoes.Simulacao);
        execucao.Corrigidos = linhas.get();
    }
    const TResultadoCorrecao resultado =
        TClassesConversaoController().FExecutaCorrecao(opcoes.Parametros, opcoes.AtualizaProdutos, banco,
                                                       banco.DefaultTransaction(), progresso, progresso, execucao);
    if (!resultado.Concluida) {
        ShowMessage(TMsgKind::Error, resultado.Mensagem);
        return kFalhou;
    }

    const bool s = opcoes.Simulacao;
    Escreve(stdout, (s ? QStringLiteral("Linhas que seriam inseridas em PRODUTODETALHE: %1")
                       : QStringLiteral("Linhas inseridas em PRODUTODETALHE: %1"))
                        .arg(resultado.Contagem.Detalhes));
    Escreve(stdout, (s ? QStringLiteral("Produtos que seriam atualizados: %1")
                       : QStringLiteral("Produtos atualizados: %1"))
                        .arg(resultado.Contagem.Produtos));
    if (registro)
        Escreve(stdout, QStringLiteral("Execução no diário: %1").arg(registro->Id()));
    ShowMessage(TMsgKind::Information, resultado.Mensagem);

    if (relatorio && !relatorio->Confirma()) {
        ShowMessage(TMsgKind::Error, QStringLiteral("O relatório %1 não pôde ser escrito: %2")
                                         .arg(relatorio->Caminho(), relatorio->Erro()));
        return kRelatorioNaoEscrito;
    }
    if (!s && registro && !registro->FimRegistrado()) {
        ShowMessage(TMsgKind::Error, FFimNaoRegistrado(registro->Id()));
        return kRelatorioNaoEscrito;
    }
    return kGravado;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name, so that both programs find the same data folders
    // (QStandardPaths::AppLocalDataLocation and the like) whatever this file is called.
    QCoreApplication::setApplicationName(QStringLiteral("corrige-detalhes"));
    // Ctrl+C, SIGTERM or SIGHUP during a run roll it back: the run ends with its error, 1.
    const TTerminationCapture termination;
    FormatSettings() = StartupFormatSettings(FormatSettingsFromLocale());
    // For the few texts of Qt's that reach the user, such as a file's error.
    const TQtTranslations qtTranslations(StartupLanguage(QLocale::system()));
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    TOpcoes opcoes;
    try {
        opcoes = FLeOpcoes(QCoreApplication::arguments().mid(1));
    } catch (const Exception& e) {
        Escreve(stderr, e.Message());
        Escreve(stderr, QStringLiteral("Veja %1 --help.").arg(programa));
        return kUso;
    }
    if (opcoes.Comando == TComando::Ajuda) {
        std::fputs(TextoAjuda(programa).toLocal8Bit().constData(), stdout);
        return kGravado;
    }
    if (opcoes.Comando == TComando::Versao) {
        std::fputs(VersionText(QStringLiteral("corrige-detalhes-cli")).toLocal8Bit().constData(), stdout);
        return kGravado;
    }

    if (!opcoes.CopiaSeguranca.isEmpty()) {
        const QString recusa = FCopiaRecusada(opcoes.Banco, opcoes.CopiaSeguranca);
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
        if (!relatorio->Abre()) {
            Escreve(stderr, QStringLiteral("O relatório %1 não pode ser criado: %2")
                                .arg(opcoes.Relatorio, relatorio->Erro()));
            return kUso;
        }
    }

    TSettingsLoad configuracao =
        LoadConnectionSettings(SettingsFilePath(), QProcessEnvironment::systemEnvironment());
    for (const QString& aviso : configuracao.Warnings)
        Escreve(stderr, QStringLiteral("Aviso: ") + aviso);
    if (!opcoes.Usuario.isEmpty())
        configuracao.Settings.UserName = opcoes.Usuario;
    if (opcoes.EsperaBloqueio >= 0)
        configuracao.Settings.LockTimeout = opcoes.EsperaBloqueio;
    QStringList avisosDiario;
    const TConfiguracaoDiario diario = FLeConfiguracaoDiario(SettingsFilePath(), avisosDiario);
    for (const QString& aviso : avisosDiario)
        Escreve(stderr, QStringLiteral("Aviso: ") + aviso);
    if (opcoes.Comando == TComando::Historico)
        return FHistorico(opcoes, diario, configuracao.Settings, relatorio.get());
    if (opcoes.Comando == TComando::Reversao)
        return FReverte(opcoes, diario, configuracao.Settings, relatorio.get());

    TIBDatabase banco;
    banco.SetDatabaseName(opcoes.Banco);
    ApplyConnectionSettings(banco, configuracao.Settings);
    try {
        banco.Open();
    } catch (const ETermination& e) {
        Escreve(stderr, e.Message());
        return kFalhou;
    } catch (const std::exception& e) {
        Escreve(stderr, QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(opcoes.Banco, ErrorText(e)));
        return kBancoNaoAbriu;
    }

    if (opcoes.Comando == TComando::Contagem)
        return Contagem(banco);
    return Correcao(opcoes, banco, relatorio.get(), diario, configuracao.Settings);
}
