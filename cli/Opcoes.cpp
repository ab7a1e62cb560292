#include "cli/Opcoes.h"

#include <QHash>

#include "cli/ArquivoParametros.h"
#include "controllers/CamposParametros.h"

namespace {

// Stores one KEY=VALUE of one source (the file, or --set) as the window's field would hold
// it, under the key's own spelling. A key the same source gives twice must carry the same
// value: which of two the user meant is not for the program to guess. A refusal names
// where the pair came from.
void Guarda(QHash<QString, QString>& valores, const QString& linha, const QString& origem)
{
    const int igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        throw EUso(QStringLiteral("%1: esperado CHAVE=VALOR.").arg(origem));
    QString chave;
    QString valor;
    try {
        const TCampoParametro& campo = FCampoParametro(linha.left(igual));
        chave = QLatin1String(campo.Chave);
        valor = FValorCampo(campo, linha.mid(igual + 1));
    } catch (const EParametroInvalido& e) {
        throw EParametroInvalido(origem + QStringLiteral(": ") + e.Message());
    }
    const auto anterior = valores.constFind(chave);
    if (anterior != valores.cend() && *anterior != valor)
        throw EUso(QStringLiteral("%1: a chave %2 já foi dada com outro valor (\"%3\"); dê cada chave uma vez.")
                       .arg(origem, chave, *anterior));
    valores.insert(chave, valor);
}

// KEY=VALUE lines, the parameter list's own form; empty lines are skipped, and a file
// with no pair at all (empty, /dev/null) is refused, not taken as twenty empty fields.
QHash<QString, QString> LeArquivoParametros(const QString& caminho)
{
    // fromUtf8 also drops the byte-order mark that Windows editors put in front.
    const QStringList linhas = QString::fromUtf8(FConteudoArquivoParametros(caminho)).split(QLatin1Char('\n'));
    QHash<QString, QString> valores;
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (!linha.isEmpty())
            Guarda(valores, linha, QStringLiteral("%1, linha %2").arg(caminho).arg(i + 1));
    }
    if (valores.isEmpty())
        throw EUso(QStringLiteral("O arquivo de parâmetros %1 não tem nenhuma linha CHAVE=VALOR.").arg(caminho));
    return valores;
}

bool EhOpcao(const QString& argumento)
{
    return argumento.startsWith(QLatin1Char('-'));
}

}  // namespace

TOpcoes FLeOpcoes(const QStringList& Argumentos)
{
    TOpcoes opcoes;
    if (Argumentos.isEmpty())
        throw EUso(QStringLiteral("Falta o comando: run, count, history ou undo."));
    if (Argumentos.contains(QLatin1String("--help")) || Argumentos.contains(QLatin1String("-h")))
        return opcoes;
    if (Argumentos.contains(QLatin1String("--version"))) {
        opcoes.Comando = TComando::Versao;
        return opcoes;
    }

    const QString comando = Argumentos.first();
    if (comando == QLatin1String("run"))
        opcoes.Comando = TComando::Correcao;
    else if (comando == QLatin1String("count"))
        opcoes.Comando = TComando::Contagem;
    else if (comando == QLatin1String("history"))
        opcoes.Comando = TComando::Historico;
    else if (comando == QLatin1String("undo"))
        opcoes.Comando = TComando::Reversao;
    else
        throw EUso(QStringLiteral("Comando desconhecido: \"%1\". Os comandos são run, count, history e undo.")
                       .arg(comando));
    const bool correcao = opcoes.Comando == TComando::Correcao;
    const bool reversao = opcoes.Comando == TComando::Reversao;
    // The commands that write, and history, which may open databases to settle a run.
    const bool escreve = correcao || reversao;
    const bool conecta = escreve || opcoes.Comando == TComando::Historico;

    QString arquivoParametros;
    QStringList definicoes;
    QStringList dadas;
    for (int i = 1; i < Argumentos.size(); ++i) {
        QString nome = Argumentos[i];
        QString valor;
        bool temValor = false;
        const int igual = nome.indexOf(QLatin1Char('='));
        if (nome.startsWith(QLatin1String("--")) && igual > 0) {
            valor = nome.mid(igual + 1);
            nome = nome.left(igual);
            temValor = true;
        }
        // The value that follows an option, given as --name=value or as the next argument.
        // An empty one is refused, not taken for the option left out: a script's unset
        // variable must not run without its parameters, its backup or its report.
        const auto valorDe = [&]() {
            if (!temValor && (i + 1 >= Argumentos.size() || EhOpcao(Argumentos[i + 1])))
                throw EUso(QStringLiteral("%1 precisa de um valor.").arg(nome));
            const QString dado = temValor ? valor : Argumentos[++i];
            if (dado.isEmpty())
                throw EUso(QStringLiteral("%1 recebeu um valor vazio.").arg(nome));
            // Two databases, backups or reports in one command line are a slip, not a choice
            // for the last one; --set is the one option that takes more pairs.
            if (nome != QLatin1String("--set") && dadas.contains(nome))
                throw EUso(QStringLiteral("%1 foi dada mais de uma vez.").arg(nome));
            dadas << nome;
            return dado;
        };
        const auto semValor = [&]() {
            if (temValor)
                throw EUso(QStringLiteral("%1 não leva valor.").arg(nome));
        };

        if (!reversao && nome == QLatin1String("--database")) {
            opcoes.Banco = valorDe();
        } else if (EhOpcao(nome) && (nome.contains(QLatin1String("password"), Qt::CaseInsensitive)
                                     || nome.contains(QLatin1String("senha"), Qt::CaseInsensitive))) {
            throw EUso(QStringLiteral("A senha não é aceita na linha de comando, onde outros usuários a veriam: "
                                      "use a variável de ambiente ISC_PASSWORD ou o arquivo de configurações."));
        } else if (correcao && nome == QLatin1String("--set")) {
            definicoes << valorDe();
            // --set KEY=VALUE KEY=VALUE ...: the pairs run up to the next option. --set=KEY=VALUE
            // is one pair, like any --name=value: what follows it is no value of it.
            while (!temValor && i + 1 < Argumentos.size() && !EhOpcao(Argumentos[i + 1]))
                definicoes << Argumentos[++i];
        } else if (correcao && nome == QLatin1String("--params")) {
            arquivoParametros = valorDe();
        } else if (escreve && nome == QLatin1String("--report")) {
            opcoes.Relatorio = valorDe();
        } else if (opcoes.Comando == TComando::Historico && nome == QLatin1String("--report")) {
            // --report RUN FILE.csv: that run's report, from the journal.
            const QString execucao = valorDe();
            bool ok = false;
            opcoes.Execucao = execucao.toLongLong(&ok);
            if (!ok || opcoes.Execucao <= 0)
                throw EUso(QStringLiteral("--report espera o número de uma execução do histórico, não \"%1\".")
                               .arg(execucao));
            if (temValor || i + 1 >= Argumentos.size() || EhOpcao(Argumentos[i + 1]))
                throw EUso(QStringLiteral("--report EXECUCAO precisa do arquivo do relatório."));
            opcoes.Relatorio = Argumentos[++i];
        } else if (conecta && nome == QLatin1String("--user")) {
            opcoes.Usuario = valorDe();
        } else if (correcao && nome == QLatin1String("--backup")) {
            opcoes.CopiaSeguranca = valorDe();
        } else if (escreve && nome == QLatin1String("--lock-timeout")) {
            const QString segundos = valorDe();
            bool ok = false;
            opcoes.EsperaBloqueio = segundos.toInt(&ok);
            if (!ok || opcoes.EsperaBloqueio < 0)
                throw EUso(QStringLiteral("--lock-timeout espera um número de segundos (0 ou mais), não \"%1\".")
                               .arg(segundos));
        } else if (correcao && nome == QLatin1String("--update-products")) {
            semValor();
            opcoes.AtualizaProdutos = true;
        } else if (escreve && nome == QLatin1String("--dry-run")) {
            semValor();
            opcoes.Simulacao = true;
        } else if (correcao && nome == QLatin1String("--allow-unlisted-codes")) {
            semValor();
            opcoes.AceitaCodigosForaDasTabelas = true;
        } else if (reversao && nome == QLatin1String("--skip-changed")) {
            semValor();
            opcoes.IgnoraAlterados = true;
        } else if (EhOpcao(nome)) {
            throw EUso(QStringLiteral("Opção desconhecida para %1: %2.").arg(comando, nome));
        } else if (reversao && opcoes.Execucao == 0) {
            bool ok = false;
            opcoes.Execucao = nome.toLongLong(&ok);
            if (!ok || opcoes.Execucao <= 0)
                throw EUso(QStringLiteral("undo espera o número de uma execução do histórico (history), não \"%1\".")
                               .arg(nome));
        } else {
            // Not echoed: a stray argument may be something that should not be shown.
            const bool par = correcao && nome.contains(QLatin1Char('='));
            throw EUso(QStringLiteral("Argumento inesperado na posição %1.%2")
                           .arg(i + 1)
                           .arg(par ? QStringLiteral(" Vários pares CHAVE=VALOR seguem um --set sem \"=\" "
                                                     "(--set CHAVE=VALOR CHAVE=VALOR); --set=CHAVE=VALOR leva um só.")
                                    : QString()));
        }
    }
    if (reversao && opcoes.Execucao == 0)
        throw EUso(QStringLiteral("Falta o número da execução a reverter: undo EXECUCAO (veja history)."));
    if (opcoes.Banco.isEmpty() && (correcao || opcoes.Comando == TComando::Contagem))
        throw EUso(QStringLiteral("Falta --database CAMINHO ou --database SERVIDOR:CAMINHO."));

    QHash<QString, QString> definidos;
    for (const QString& definicao : definicoes)
        Guarda(definidos, definicao, QStringLiteral("--set %1").arg(definicao));
    // The file first, then --set, so that the command line has the last word.
    QHash<QString, QString> valores;
    if (!arquivoParametros.isEmpty())
        valores = LeArquivoParametros(arquivoParametros);
    valores.insert(definidos);
    for (const TCampoParametro& campo : CamposParametros()) {
        const QString chave = QLatin1String(campo.Chave);
        opcoes.Parametros.SetValues(chave, valores.value(chave));
    }
    return opcoes;
}

QString TextoAjuda(const QString& Programa)
{
    // Each key with its field's caption and the column the run writes it to.
    QStringList chaves;
    for (const TCampoParametro& campo : CamposParametros())
        chaves << QStringLiteral("  %1 %2 %3%4")
                      .arg(QLatin1String(campo.Chave), -14)
                      .arg(QString::fromUtf8(campo.Rotulo), -20)
                      .arg(QLatin1String(campo.Coluna),
                           FSoDoProduto(campo) ? QStringLiteral(" (com --update-products)") : QString());
    return QStringLiteral(
               "Uso:\n"
               "  %1 run   --database CAMINHO|SERVIDOR:CAMINHO [--update-products] [--set CHAVE=VALOR ...]\n"
               "                 [--params ARQUIVO] [--dry-run] [--report ARQUIVO.csv] [--user NOME]\n"
               "                 [--lock-timeout SEGUNDOS] [--backup ARQUIVO.fbk] [--allow-unlisted-codes]\n"
               "  %1 count --database CAMINHO|SERVIDOR:CAMINHO\n"
               "  %1 history [--database CAMINHO|SERVIDOR:CAMINHO] [--user NOME]\n"
               "                 [--report EXECUCAO ARQUIVO.csv]\n"
               "  %1 undo EXECUCAO [--dry-run] [--skip-changed] [--report ARQUIVO.csv] [--user NOME]\n"
               "                 [--lock-timeout SEGUNDOS]\n"
               "  %1 --help\n"
               "  %1 --version\n"
               "\n"
               "run      dá a cada produto sem linha em PRODUTODETALHE essa linha, com os valores dados,\n"
               "         numa só transação (como o botão Converter da janela).\n"
               "count    mostra quantos produtos há e quantos estão sem PRODUTODETALHE; nada grava.\n"
               "history  lista as execuções guardadas no diário: número, início, tipo, situação,\n"
               "         linhas gravadas e banco.\n"
               "undo     reverte uma correção do diário numa só transação: exclui as linhas de\n"
               "         PRODUTODETALHE que ela inseriu e devolve aos produtos os valores de antes.\n"
               "         Um produto alterado depois da correção impede a reversão (veja --skip-changed).\n"
               "\n"
               "--database CAMINHO|SERVIDOR:CAMINHO\n"
               "                   o banco: um arquivo, aberto pelo motor embutido do Firebird,\n"
               "                   ou SERVIDOR:CAMINHO, aberto pelo servidor.\n"
               "--update-products  grava também as sete colunas de imposto do produto.\n"
               "--set CHAVE=VALOR  valor de um campo; os valores seguem as regras dos campos da janela.\n"
               "                   Vários pares podem seguir um --set; --set=CHAVE=VALOR é um só par.\n"
               "--params ARQUIVO   linhas CHAVE=VALOR, até %3 KiB; --set vale mais que o arquivo.\n"
               "--dry-run          faz tudo e desfaz no fim: mostra o que seria gravado.\n"
               "--report ARQUIVO.csv\n"
               "                   uma linha por produto alterado, valores antes e depois.\n"
               "--report EXECUCAO ARQUIVO.csv\n"
               "                   no history, o relatório de uma execução do diário, como o que --report\n"
               "                   escreveu para ela.\n"
               "--user NOME        usuário do banco (senha: ISC_PASSWORD ou o arquivo de configurações).\n"
               "--backup ARQ.fbk   antes de gravar, faz uma cópia de segurança do banco (a do gbak) num arquivo\n"
               "                   novo; se ela falhar, nada é gravado. Num servidor, quem grava é o servidor.\n"
               "--allow-unlisted-codes\n"
               "                   grava também um código que não está na sua tabela oficial (CST, CSOSN,\n"
               "                   CST do PIS e da COFINS); sem ela, a correção é recusada (saída 2).\n"
               "--skip-changed     no undo, deixa como estão os produtos alterados depois da correção e\n"
               "                   reverte os demais.\n"
               "--lock-timeout SEGUNDOS\n"
               "                   quanto esperar por um produto que outro programa está usando\n"
               "                   (padrão: EsperaBloqueio das configurações, 20; 0 espera sem limite).\n"
               "--help             mostra este texto.\n"
               "--version          mostra a versão do programa.\n"
               "\n"
               "Chaves (o campo da janela e a coluna gravada):\n"
               "%2\n"
               "\n"
               "Saída: 0 gravado; 1 a correção (ou a reversão) falhou e foi desfeita; 2 erro de uso ou de\n"
               "valor; 3 o banco não abriu; 4 gravado, mas o relatório não pôde ser escrito; 5 a cópia de\n"
               "segurança falhou e nada foi gravado.\n")
        .arg(Programa, chaves.join(QLatin1Char('\n')))
        .arg(kTamanhoMaximoParametros / 1024);
}
