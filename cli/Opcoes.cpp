#include "cli/Opcoes.h"

#include <QHash>

#include "cli/TabelaOpcoes.h"
#include "controllers/ArquivoParametros.h"
#include "controllers/CamposParametros.h"

namespace {

bool EhOpcao(const QString& argumento)
{
    // "-" alone is a value: standard output, for a report.
    return argumento.size() > 1 && argumento.startsWith(QLatin1Char('-'));
}

// "run, count, history e undo", with the word that joins the last.
QString ListaComandos(const QString& ultimaJuncao)
{
    QStringList nomes;
    for (const TComandoLinha& comando : ComandosLinha())
        nomes << comando.Nome;
    const QString ultimo = nomes.takeLast();
    return nomes.join(QStringLiteral(", ")) + QLatin1Char(' ') + ultimaJuncao + QLatin1Char(' ') + ultimo;
}

const TOpcaoLinha* OpcaoDoComando(TComando comando, const QString& nome)
{
    for (const TOpcaoLinha& opcao : OpcoesLinha())
        if ((opcao.Comandos & Em(comando)) != 0 && opcao.Nome == nome)
            return &opcao;
    return nullptr;
}

// One argument of the command line, with the option it names, read as the table says.
class TLeitor : public ILeitorOpcao {
public:
    TLeitor(const QStringList& argumentos, int& posicao, QStringList& dadas)
        : FArgumentos(argumentos), FPosicao(posicao), FDadas(dadas)
    {
        FNome = FArgumentos[FPosicao];
        const int igual = FNome.indexOf(QLatin1Char('='));
        if (FNome.startsWith(QLatin1String("--")) && igual > 0) {
            FValor = FNome.mid(igual + 1);
            FNome = FNome.left(igual);
            FTemValor = true;
        }
    }

    const QString& Nome() const { return FNome; }

    QString Valor() override
    {
        // Two databases, backups or reports in one command line are a slip, not a choice
        // for the last one.
        const QString dado = ValorDado();
        if (FDadas.contains(FNome))
            throw EUso(QStringLiteral("%1 foi dada mais de uma vez.").arg(FNome));
        FDadas << FNome;
        return dado;
    }

    QStringList Pares() override
    {
        QStringList pares{ValorDado()};
        // --set KEY=VALUE KEY=VALUE ...: the pairs run up to the next option. --set=KEY=VALUE
        // is one pair, like any --name=value: what follows it is no value of it.
        while (!FTemValor && FPosicao + 1 < FArgumentos.size() && !EhOpcao(FArgumentos[FPosicao + 1]))
            pares << FArgumentos[++FPosicao];
        return pares;
    }

    void SemValor() override
    {
        if (FTemValor)
            throw EUso(QStringLiteral("%1 não leva valor.").arg(FNome));
    }

    QString Seguinte(const QString& Falta) override
    {
        if (FTemValor || FPosicao + 1 >= FArgumentos.size() || EhOpcao(FArgumentos[FPosicao + 1]))
            throw EUso(Falta);
        return FArgumentos[++FPosicao];
    }

private:
    // The value that follows an option, given as --name=value or as the next argument.
    // An empty one is refused, not taken for the option left out: a script's unset
    // variable must not run without its parameters, its backup or its report.
    QString ValorDado()
    {
        if (!FTemValor && (FPosicao + 1 >= FArgumentos.size() || EhOpcao(FArgumentos[FPosicao + 1])))
            throw EUso(QStringLiteral("%1 precisa de um valor.").arg(FNome));
        const QString dado = FTemValor ? FValor : FArgumentos[++FPosicao];
        if (dado.isEmpty())
            throw EUso(QStringLiteral("%1 recebeu um valor vazio.").arg(FNome));
        return dado;
    }

    const QStringList& FArgumentos;
    int& FPosicao;
    QStringList& FDadas;
    QString FNome;
    QString FValor;
    bool FTemValor = false;
};

}  // namespace

TOpcoes LeOpcoes(const QStringList& Argumentos)
{
    TLeituraOpcoes leitura;
    if (Argumentos.isEmpty())
        throw EUso(QStringLiteral("Falta o comando: %1.").arg(ListaComandos(QStringLiteral("ou"))));
    // --help and --version, wherever they stand, before anything else is read.
    for (const TOpcaoLinha& opcao : OpcoesLinha()) {
        if (opcao.Comandos == 0
            && (Argumentos.contains(opcao.Nome) || (!opcao.Apelido.isEmpty() && Argumentos.contains(opcao.Apelido)))) {
            // Neither takes a value: the reader is only what their reading is given.
            int posicao = 0;
            QStringList dadas;
            TLeitor leitor(Argumentos, posicao, dadas);
            opcao.Le(leitor, leitura);
            return leitura.Opcoes;
        }
    }

    const QString nomeComando = Argumentos.first();
    const TComandoLinha* comando = nullptr;
    for (const TComandoLinha& candidato : ComandosLinha())
        if (candidato.Nome == nomeComando)
            comando = &candidato;
    if (comando == nullptr)
        throw EUso(QStringLiteral("Comando desconhecido: \"%1\". Os comandos são %2.")
                       .arg(nomeComando, ListaComandos(QStringLiteral("e"))));
    leitura.Opcoes.Comando = comando->Comando;

    bool temOperando = false;
    QStringList dadas;
    for (int i = 1; i < Argumentos.size(); ++i) {
        TLeitor leitor(Argumentos, i, dadas);
        const QString& nome = leitor.Nome();
        if (EhOpcao(nome)
            && (nome.contains(QLatin1String("password"), Qt::CaseInsensitive)
                || nome.contains(QLatin1String("senha"), Qt::CaseInsensitive)))
            throw EUso(QStringLiteral("A senha não é aceita na linha de comando, onde outros usuários a veriam: "
                                      "use a variável de ambiente ISC_PASSWORD ou o arquivo de configurações."));
        if (const TOpcaoLinha* opcao = OpcaoDoComando(comando->Comando, nome)) {
            opcao->Le(leitor, leitura);
        } else if (EhOpcao(nome)) {
            throw EUso(QStringLiteral("Opção desconhecida para %1: %2.").arg(nomeComando, nome));
        } else if (comando->LeOperando != nullptr && !temOperando) {
            comando->LeOperando(nome, leitura);
            temOperando = true;
        } else {
            // Not echoed: a stray argument may be something that should not be shown.
            const bool par = OpcaoDoComando(comando->Comando, QStringLiteral("--set")) != nullptr
                             && nome.contains(QLatin1Char('='));
            throw EUso(QStringLiteral("Argumento inesperado na posição %1.%2")
                           .arg(i + 1)
                           .arg(par ? QStringLiteral(" Vários pares CHAVE=VALOR seguem um --set sem \"=\" "
                                                     "(--set CHAVE=VALOR CHAVE=VALOR); --set=CHAVE=VALOR leva um só.")
                                    : QString()));
        }
    }
    if (comando->LeOperando != nullptr && !temOperando)
        throw EUso(comando->FaltaOperando);
    for (const TOpcaoLinha& opcao : OpcoesLinha())
        if ((opcao.Obrigatoria & Em(comando->Comando)) != 0 && !dadas.contains(opcao.Nome))
            throw EUso(opcao.Falta);

    QHash<QString, QString> definidos;
    for (const QString& definicao : leitura.Definicoes)
        GuardaParametro(definidos, definicao, QStringLiteral("--set %1").arg(definicao));
    // The file first, then --set, so that the command line has the last word.
    QHash<QString, QString> valores;
    if (!leitura.ArquivoParametros.isEmpty())
        valores = LeArquivoParametros(leitura.ArquivoParametros);
    valores.insert(definidos);
    for (const TCampoParametro& campo : CamposParametros()) {
        const QString chave = QLatin1String(campo.Chave);
        leitura.Opcoes.Parametros.SetValues(chave, valores.value(chave));
    }
    return leitura.Opcoes;
}
