#include "cli/Ajuda.h"

#include <QStringList>
#include <algorithm>

#include "cli/TabelaOpcoes.h"
#include "controllers/CamposParametros.h"

namespace {

// A usage line breaks before what would pass this column, the program's name left out, so
// that the lines break alike whatever the program is called.
constexpr int kLarguraUso = 90;
constexpr int kRecuoUso = 17;
// Where the text of a command or an option starts in the lists below the usage lines.
constexpr int kColunaComando = 10;
constexpr int kColunaOpcao = 19;

// A name and its text: the text beside the name where the name leaves room, else on the
// next line; its other lines under its first.
QString Verbete(const QString& nome, const QString& texto, int coluna)
{
    const QString recuo(coluna, QLatin1Char(' '));
    QString verbete = nome.size() + 2 <= coluna ? nome.leftJustified(coluna) : nome + QLatin1Char('\n') + recuo;
    verbete += texto.split(QLatin1Char('\n')).join(QLatin1Char('\n') + recuo);
    return verbete + QLatin1Char('\n');
}

QString LinhasUso(const QString& programa, const TComandoLinha& comando)
{
    std::vector<const TOpcaoLinha*> opcoes;
    for (const TOpcaoLinha& opcao : OpcoesLinha())
        if ((opcao.Comandos & Em(comando.Comando)) != 0)
            opcoes.push_back(&opcao);
    std::stable_sort(opcoes.begin(), opcoes.end(),
                     [](const TOpcaoLinha* a, const TOpcaoLinha* b) { return a->OrdemUso < b->OrdemUso; });
    QStringList partes;
    if (!comando.Operando.isEmpty())
        partes << comando.Operando;
    for (const TOpcaoLinha* opcao : opcoes)
        partes << ((opcao->Obrigatoria & Em(comando.Comando)) != 0 ? opcao->Uso
                                                                   : QLatin1Char('[') + opcao->Uso + QLatin1Char(']'));

    QString linhas;
    QString linha = QStringLiteral("   ") + comando.Nome.leftJustified(comando.LarguraNome) + QLatin1Char(' ');
    bool primeiraDaLinha = true;
    bool primeiraLinha = true;
    const auto fecha = [&]() {
        linhas += (primeiraLinha ? linha.left(2) + programa + linha.mid(2) : linha) + QLatin1Char('\n');
        primeiraLinha = false;
    };
    for (const QString& parte : partes) {
        if (!primeiraDaLinha && linha.size() + 1 + parte.size() > kLarguraUso) {
            fecha();
            linha = QString(kRecuoUso, QLatin1Char(' '));
            primeiraDaLinha = true;
        }
        linha += (primeiraDaLinha ? QString() : QStringLiteral(" ")) + parte;
        primeiraDaLinha = false;
    }
    fecha();
    return linhas;
}

}  // namespace

QString TextoAjuda(const QString& Programa)
{
    QString texto = QStringLiteral("Uso:\n");
    for (const TComandoLinha& comando : ComandosLinha())
        texto += LinhasUso(Programa, comando);
    for (const TOpcaoLinha& opcao : OpcoesLinha())
        if (opcao.Comandos == 0)
            texto += QStringLiteral("  ") + Programa + QLatin1Char(' ') + opcao.Uso + QLatin1Char('\n');
    texto += QLatin1Char('\n');
    for (const TComandoLinha& comando : ComandosLinha())
        texto += Verbete(comando.Nome, comando.Ajuda, kColunaComando);
    texto += QLatin1Char('\n');
    for (const TOpcaoLinha& opcao : OpcoesLinha())
        texto += Verbete(opcao.Rotulo, opcao.Ajuda, kColunaOpcao);

    // Each key with its field's caption and the column the run writes it to.
    texto += QStringLiteral("\nChaves (o campo da janela e a coluna gravada):\n");
    for (const TCampoParametro& campo : CamposParametros())
        texto += QStringLiteral("  %1 %2 %3%4\n")
                     .arg(QLatin1String(campo.Chave), -14)
                     .arg(QString::fromUtf8(campo.Rotulo), -20)
                     .arg(QLatin1String(campo.Coluna),
                          SoDoProduto(campo) ? QStringLiteral(" (com --update-products)") : QString());
    texto += QStringLiteral(
        "\n"
        "Saída: 0 gravado; 1 a correção (ou a reversão) falhou e nada foi gravado; 2 erro de uso ou de\n"
        "valor; 3 o banco não abriu; 4 gravado, mas o relatório não pôde ser escrito; 5 a cópia de\n"
        "segurança falhou e nada foi gravado.\n");
    return texto;
}
