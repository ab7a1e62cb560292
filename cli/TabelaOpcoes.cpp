/*
 * Holds the command line's grammar as two tables, one of commands and one of options, whose rows
 * join the help text to the function that reads the value. A reading function takes its arguments
 * through ILeitorOpcao and stores the result in TLeituraOpcoes; those that expect a number raise
 * EUso when it does not fit. The sets of commands are bit masks built with Em, so a row can name
 * several commands at once. The pairs of --set and the path of --params are only gathered here,
 * neither checked nor opened.
 */
#include "cli/TabelaOpcoes.h"

#include "controllers/ArquivoParametros.h"

namespace {

// Zero stands for "not a run's number", so both callers have a single value to test. Text that is
// not a number, a number too large for 64 bits, zero and negatives all give it: "12" gives 12,
// while "abc", "-3" and "0" give 0.
qint64 NumeroExecucao(const QString& Texto)
{
    bool ok = false;
    const qint64 numero = Texto.toLongLong(&ok);
    return ok && numero > 0 ? numero : 0;
}

// history --report RUN FILE.csv: that run's report, from the journal.
void LeRelatorioDeExecucao(ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura)
{
    // The value has to be read before Seguinte, which hands over the argument after it: in
    // --report 12 saida.csv, Valor gives 12 and Seguinte gives saida.csv. The text is kept apart
    // from the number because the error message quotes it as it was typed.
    const QString execucao = Leitor.Valor();
    Leitura.Opcoes.Execucao = NumeroExecucao(execucao);
    if (Leitura.Opcoes.Execucao == 0)
        throw EUso(QStringLiteral("--report espera o número de uma execução do histórico, não \"%1\".").arg(execucao));
    Leitura.Opcoes.Relatorio = Leitor.Seguinte(QStringLiteral("--report EXECUCAO precisa do arquivo do relatório."));
}

// Zero is a valid wait here, unlike a run's number, and toInt also gives 0 when it fails, so only
// the ok flag tells "0" from "abc". Negative numbers are refused because -1 in EsperaBloqueio
// already means that the option was not given and the settings' value holds.
void LeEsperaBloqueio(ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura)
{
    const QString segundos = Leitor.Valor();
    bool ok = false;
    Leitura.Opcoes.EsperaBloqueio = segundos.toInt(&ok);
    if (!ok || Leitura.Opcoes.EsperaBloqueio < 0)
        throw EUso(
            QStringLiteral("--lock-timeout espera um número de segundos (0 ou mais), não \"%1\".").arg(segundos));
}

// The operand arrives as plain text, with no ILeitorOpcao, since it is not the value of an option.
// It shares the Execucao field with the history report, so the command decides whether that run is
// taken back or reported.
void LeExecucaoAReverter(const QString& Argumento, TLeituraOpcoes& Leitura)
{
    Leitura.Opcoes.Execucao = NumeroExecucao(Argumento);
    if (Leitura.Opcoes.Execucao == 0)
        throw EUso(
            QStringLiteral("undo espera o número de uma execução do histórico (history), não \"%1\".").arg(Argumento));
}

// Em shifts 1 by the command's place in TComando, so these five are 4, 8, 16, 32 and 64.
// Reordering the enumeration changes the bits but not the tables, which use only these names. The
// sets below are unions of them: kEscrevem is 4 | 32 = 36, and kConectam is 36 | 16 = 52.
constexpr TComandos kCorrecao = Em(TComando::Correcao);
constexpr TComandos kContagem = Em(TComando::Contagem);
constexpr TComandos kHistorico = Em(TComando::Historico);
constexpr TComandos kReversao = Em(TComando::Reversao);
constexpr TComandos kSenha = Em(TComando::Senha);
// The commands that write.
constexpr TComandos kEscrevem = kCorrecao | kReversao;
// Those that write, and history, which may open databases to settle a run.
constexpr TComandos kConectam = kEscrevem | kHistorico;

}  // namespace

// Each row: name, command, the width its name is padded to in a usage line, its operand,
// what it says without that operand, how the operand is read; its text in --help.
const std::vector<TComandoLinha>& ComandosLinha()
{
    // Only undo has an operand; the other rows leave its reader null, so a caller must see that
    // Operando is filled before calling LeOperando. The width of 5 pads run to the length of
    // count, and 0 adds no padding. The help texts carry their own line breaks, which have to be
    // kept when a text is edited.
    static const std::vector<TComandoLinha> comandos = {
        {QStringLiteral("run"), TComando::Correcao, 5, QString(), QString(), nullptr,
         QStringLiteral("dá a cada produto sem linha em PRODUTODETALHE essa linha, com os valores dados,\n"
                        "numa só transação (como o botão Converter da janela).")},
        {QStringLiteral("count"), TComando::Contagem, 5, QString(), QString(), nullptr,
         QStringLiteral("mostra quantos produtos há e quantos estão sem PRODUTODETALHE; nada grava.")},
        {QStringLiteral("history"), TComando::Historico, 0, QString(), QString(), nullptr,
         QStringLiteral("lista as execuções guardadas no diário: número (Nº), início (dd/mm/aaaa hh:mm),\n"
                        "tipo, situação, linhas gravadas e banco. Situações: gravada, falhou (nada\n"
                        "gravado), desfeita em DATA, desfeita em parte (N mantidos), pendente (conferida\n"
                        "quando o banco abrir), em andamento, simulada (nada gravado).")},
        {QStringLiteral("undo"), TComando::Reversao, 0, QStringLiteral("EXECUCAO"),
         QStringLiteral("Falta o número da execução a reverter: undo EXECUCAO (veja history)."), LeExecucaoAReverter,
         QStringLiteral("reverte uma correção do diário numa só transação: exclui as linhas de\n"
                        "PRODUTODETALHE que ela inseriu e devolve aos produtos os valores de antes.\n"
                        "Um produto alterado depois da correção impede a reversão (veja --skip-changed).")},
        {QStringLiteral("password"), TComando::Senha, 0, QString(), QString(), nullptr,
         QStringLiteral("lê uma senha da entrada padrão, sem mostrá-la, e a guarda no chaveiro do\n"
                        "sistema para o usuário (o das configurações ou --user).")},
    };
    return comandos;
}

// A new option is one row here: --help shows it, and the parser reads it, as the row says.
// Each row: name, second name, the commands that take it, those that need it, its place in
// a usage line; its usage form, its label in --help's list; its text there; what a command
// that needs it says without it; how it is read.
const std::vector<TOpcaoLinha>& OpcoesLinha()
{
    // The name alone does not identify a row: --report appears twice, once for the commands that
    // write and once for history, which reads a run's number before the file. Their sets, 36 and
    // 16, share no bit, so name and command together pick one row, and a new row with a repeated
    // name must keep that so. The order of the rows and the usage number are independent:
    // --skip-changed stands after --report here but has 6 against its 7. An empty set marks --help
    // and --version, which replace the command itself.
    static const std::vector<TOpcaoLinha> opcoes = {
        {QStringLiteral("--database"), QString(), kCorrecao | kContagem | kHistorico, kCorrecao | kContagem, 1,
         QStringLiteral("--database CAMINHO|SERVIDOR:CAMINHO"), QStringLiteral("--database CAMINHO|SERVIDOR:CAMINHO"),
         QStringLiteral("o banco: um arquivo, aberto pelo motor embutido do Firebird,\n"
                        "ou SERVIDOR:CAMINHO, aberto pelo servidor."),
         QStringLiteral("Falta --database CAMINHO ou --database SERVIDOR:CAMINHO."),
         [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) { Leitura.Opcoes.Banco = Leitor.Valor(); }},
        {QStringLiteral("--update-products"), QString(), kCorrecao, 0, 2, QStringLiteral("--update-products"),
         QStringLiteral("--update-products"), QStringLiteral("grava também as sete colunas de imposto do produto."),
         QString(),
         [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) {
             // Called before the field is set, so that a value attached with "=" raises the error
             // first and leaves the field as it was.
             Leitor.SemValor();
             Leitura.Opcoes.AtualizaProdutos = true;
         }},
        {QStringLiteral("--set"), QString(), kCorrecao, 0, 3, QStringLiteral("--set CHAVE=VALOR ..."),
         QStringLiteral("--set CHAVE=VALOR"),
         QStringLiteral("valor de um campo; os valores seguem as regras dos campos da janela.\n"
                        "Vários pares podem seguir um --set; --set=CHAVE=VALOR é um só par."),
         QString(), [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) { Leitura.Definicoes << Leitor.Pares(); }},
        {QStringLiteral("--params"), QString(), kCorrecao, 0, 4, QStringLiteral("--params ARQUIVO"),
         QStringLiteral("--params ARQUIVO"),
         QStringLiteral("linhas CHAVE=VALOR, até %1 KiB; --set vale mais que o arquivo.")
             .arg(kTamanhoMaximoParametros / 1024),
         QString(), [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) { Leitura.ArquivoParametros = Leitor.Valor(); }},
        {QStringLiteral("--dry-run"), QString(), kEscrevem, 0, 5, QStringLiteral("--dry-run"),
         QStringLiteral("--dry-run"), QStringLiteral("faz tudo e desfaz no fim: mostra o que seria gravado."),
         QString(),
         [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) {
             // Without this call, --dry-run=no would be taken as --dry-run and turn the simulation
             // on.
             Leitor.SemValor();
             Leitura.Opcoes.Simulacao = true;
         }},
        {QStringLiteral("--report"), QString(), kEscrevem, 0, 7, QStringLiteral("--report ARQUIVO.csv"),
         QStringLiteral("--report ARQUIVO.csv"),
         QStringLiteral("uma linha por produto alterado: código, descrição, valores antes e depois."), QString(),
         [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) { Leitura.Opcoes.Relatorio = Leitor.Valor(); }},
        {QStringLiteral("--report"), QString(), kHistorico, 0, 9, QStringLiteral("--report EXECUCAO ARQUIVO.csv"),
         QStringLiteral("--report EXECUCAO ARQUIVO.csv"),
         QStringLiteral("no history, o relatório de uma execução do diário, como o que --report\n"
                        "escreveu para ela."),
         QString(), LeRelatorioDeExecucao},
        {QStringLiteral("--user"), QString(), kConectam | kSenha, 0, 8, QStringLiteral("--user NOME"),
         QStringLiteral("--user NOME"),
         QStringLiteral("usuário do banco (senha: ISC_PASSWORD, o chaveiro do sistema ou o arquivo\n"
                        "de configurações)."),
         QString(), [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) { Leitura.Opcoes.Usuario = Leitor.Valor(); }},
        {QStringLiteral("--backup"), QString(), kEscrevem, 0, 11, QStringLiteral("--backup ARQUIVO.nbk|ARQUIVO.fbk"),
         QStringLiteral("--backup ARQ.nbk"),
         QStringLiteral("antes de gravar (no run e no undo), faz uma cópia de segurança do banco num\n"
                        "arquivo novo; se ela falhar, nada é gravado. .nbk: a cópia rápida (nbackup),\n"
                        "feita e restaurada na velocidade do disco; .fbk (ou outro nome): a cópia\n"
                        "portátil (gbak), que passa o banco para outra versão do Firebird. Num\n"
                        "servidor, quem grava é o servidor. Sem nada a gravar, não há cópia."),
         QString(),
         [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) { Leitura.Opcoes.CopiaSeguranca = Leitor.Valor(); }},
        {QStringLiteral("--allow-unlisted-codes"), QString(), kCorrecao, 0, 12,
         QStringLiteral("--allow-unlisted-codes"), QStringLiteral("--allow-unlisted-codes"),
         QStringLiteral("grava também um código que não está na sua tabela oficial (CST, CSOSN,\n"
                        "CST do PIS e da COFINS); sem ela, a correção é recusada (saída 2)."),
         QString(),
         [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) {
             Leitor.SemValor();
             // ValoresRecusados then leaves out its check of the codes against the official
             // tables, but still refuses values that cannot be written.
             Leitura.Opcoes.AceitaCodigosForaDasTabelas = true;
         }},
        {QStringLiteral("--skip-changed"), QString(), kReversao, 0, 6, QStringLiteral("--skip-changed"),
         QStringLiteral("--skip-changed"),
         QStringLiteral("no undo, deixa como estão os produtos alterados depois da correção e\n"
                        "reverte os demais."),
         QString(),
         [](ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura) {
             Leitor.SemValor();
             // Only undo's set has this row, so for the other commands the field keeps its default
             // of false.
             Leitura.Opcoes.IgnoraAlterados = true;
         }},
        {QStringLiteral("--lock-timeout"), QString(), kEscrevem, 0, 10, QStringLiteral("--lock-timeout SEGUNDOS"),
         QStringLiteral("--lock-timeout SEGUNDOS"),
         QStringLiteral("quanto esperar por um produto que outro programa está usando\n"
                        "(padrão: EsperaBloqueio das configurações, 20; 0 espera sem limite)."),
         QString(), LeEsperaBloqueio},
        {QStringLiteral("--help"), QStringLiteral("-h"), 0, 0, 0, QStringLiteral("--help"), QStringLiteral("--help"),
         QStringLiteral("mostra este texto."), QString(),
         [](ILeitorOpcao&, TLeituraOpcoes& Leitura) { Leitura.Opcoes.Comando = TComando::Ajuda; }},
        {QStringLiteral("--version"), QString(), 0, 0, 0, QStringLiteral("--version"), QStringLiteral("--version"),
         QStringLiteral("mostra a versão do programa."), QString(),
         [](ILeitorOpcao&, TLeituraOpcoes& Leitura) { Leitura.Opcoes.Comando = TComando::Versao; }},
    };
    // The table lives until the program ends, so a caller may keep the reference or a pointer to a
    // row. Building it inside the function, on the first call, keeps it independent of the order
    // in which other files' globals are set up.
    return opcoes;
}
