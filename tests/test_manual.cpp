// The manual page and "corrige-detalhes-cli --help" tell the same: the same synopsis,
// commands and options. A command or option added to one must be added to the other
// (docs/corrige-detalhes-cli.1.in and the options table in cli/TabelaOpcoes.cpp); the failure names
// what is missing where.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

const QString kPrograma = QStringLiteral("corrige-detalhes-cli");

// What a text says of the command line, read the way a person reads it.
struct TDescricao {
    QStringList Sinopse;  // one entry a form of use, blanks folded
    QSet<QString> Comandos;
    QSet<QString> Opcoes;
};

QString Executa(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        ADD_FAILURE() << programa << " " << argumentos.join(QLatin1Char(' ')) << " failed: " << processo.errorString()
                      << "\n"
                      << QString::fromUtf8(processo.readAllStandardError());
        return QString();
    }
    return QString::fromUtf8(processo.readAllStandardOutput());
}

QString Dobra(const QString& texto)
{
    return texto.simplified();
}

// Entries of a synopsis: a line that starts with the program's name starts one; the more
// indented lines below it continue it.
QStringList Entradas(const QStringList& linhas)
{
    QStringList entradas;
    for (const QString& linha : linhas) {
        if (linha.trimmed().startsWith(kPrograma + QLatin1Char(' ')))
            entradas << Dobra(linha);
        else if (!linha.trimmed().isEmpty() && !entradas.isEmpty())
            entradas.last() = Dobra(entradas.last() + QLatin1Char(' ') + linha);
    }
    return entradas;
}

QString PrimeiraPalavra(const QString& linha)
{
    return linha.trimmed().section(QLatin1Char(' '), 0, 0);
}

TDescricao LeAjuda(const QString& ajuda)
{
    TDescricao d;
    const QStringList linhas = ajuda.split(QLatin1Char('\n'));
    const int uso = linhas.indexOf(QStringLiteral("Uso:"));
    if (uso < 0) {
        ADD_FAILURE() << "no \"Uso:\" line in --help:\n" << ajuda;
        return d;
    }
    QStringList sinopse;
    for (int i = uso + 1; i < linhas.size() && !linhas[i].trimmed().isEmpty(); ++i)
        sinopse << linhas[i];
    d.Sinopse = Entradas(sinopse);

    // At the left margin: "--option ..." describes an option, "command  ..." a command.
    static const QRegularExpression comando(QStringLiteral("^([a-z][a-z-]*)( [A-Z][^ ]*)* {2,}\\S"));
    for (const QString& linha : linhas) {
        if (linha.startsWith(QLatin1String("--")))
            d.Opcoes << PrimeiraPalavra(linha);
        else if (const QRegularExpressionMatch m = comando.match(linha); m.hasMatch())
            d.Comandos << m.captured(1);
    }
    return d;
}

// The rendered page's sections by heading; a heading stands at the left margin.
QHash<QString, QStringList> Secoes(const QString& pagina)
{
    QHash<QString, QStringList> secoes;
    QString atual;
    for (const QString& linha : pagina.split(QLatin1Char('\n'))) {
        // The running header and footer.
        if (linha.contains(QLatin1String("CORRIGE-DETALHES-CLI(1)")))
            continue;
        if (!linha.isEmpty() && !linha.startsWith(QLatin1Char(' ')))
            atual = linha.trimmed();
        else
            secoes[atual] << linha;
    }
    return secoes;
}

// The tags of a list (.TP): the lines at the section's own margin.
QSet<QString> Rotulos(const QStringList& linhas)
{
    QSet<QString> rotulos;
    for (const QString& linha : linhas)
        if (linha.startsWith(QLatin1String("       ")) && !linha.startsWith(QLatin1String("        ")))
            rotulos << PrimeiraPalavra(linha);
    return rotulos;
}

TDescricao LeManual(const QString& pagina)
{
    const QHash<QString, QStringList> secoes = Secoes(pagina);
    for (const char* secao : {"SINOPSE", "COMANDOS", "OPÇÕES"})
        if (!secoes.contains(QString::fromUtf8(secao)))
            ADD_FAILURE() << "no section " << secao << " in the manual page:\n" << pagina;
    TDescricao d;
    d.Sinopse = Entradas(secoes.value(QStringLiteral("SINOPSE")));
    d.Comandos = Rotulos(secoes.value(QStringLiteral("COMANDOS")));
    d.Opcoes = Rotulos(secoes.value(QString::fromUtf8("OPÇÕES")));
    return d;
}

// The commands and the options a synopsis names.
QSet<QString> Comandos(const QStringList& sinopse)
{
    QSet<QString> comandos;
    for (const QString& entrada : sinopse) {
        const QString palavra = entrada.section(QLatin1Char(' '), 1, 1);
        if (!palavra.startsWith(QLatin1Char('-')))
            comandos << palavra;
    }
    return comandos;
}

QSet<QString> Opcoes(const QStringList& sinopse)
{
    static const QRegularExpression opcao(QStringLiteral("--[a-z][a-z0-9-]*"));
    QSet<QString> opcoes;
    for (const QString& entrada : sinopse)
        for (const QRegularExpressionMatch& m : opcao.globalMatch(entrada))
            opcoes << m.captured();
    return opcoes;
}

// What one set has and the other lacks, for the failure message.
QString Faltas(const QSet<QString>& tem, const QSet<QString>& falta)
{
    QStringList faltas = (tem - falta).values();
    faltas.sort();
    return faltas.join(QStringLiteral(", "));
}

void EsperaIguais(const QSet<QString>& ajuda, const QSet<QString>& manual, const char* oque)
{
    EXPECT_EQ(ajuda, manual)
        << oque << " in --help but not in the manual page: " << Faltas(ajuda, manual) << "\n"
        << oque << " in the manual page but not in --help: " << Faltas(manual, ajuda)
        << "\n(the page is docs/corrige-detalhes-cli.1.in, the help from the table in cli/TabelaOpcoes.cpp)";
}

class Manual : public ::testing::Test {
protected:
    Manual()
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // One line a paragraph is wide enough for every form of use to stay on its line.
        ambiente.insert(QStringLiteral("MANWIDTH"), QStringLiteral("1000"));
        ambiente.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
        ajuda = LeAjuda(Executa(QStringLiteral(CLI_EXECUTABLE), {QStringLiteral("--help")}, ambiente));
        QString pagina =
            Executa(QStringLiteral("man"),
                    {QStringLiteral("-P"), QStringLiteral("cat"), QStringLiteral("-l"), QStringLiteral(MANUAL_PAGE)},
                    ambiente);
        // Bold and underline drawn by overstriking, should the formatter keep them.
        pagina.remove(QRegularExpression(QStringLiteral(".\b")));
        manual = LeManual(pagina);
    }

    TDescricao ajuda;
    TDescricao manual;
};

TEST_F(Manual, SynopsisIsTheHelpsUsage)
{
    ASSERT_FALSE(ajuda.Sinopse.isEmpty());
    EXPECT_EQ(manual.Sinopse, ajuda.Sinopse);
}

TEST_F(Manual, DescribesTheCommandsTheHelpDescribes)
{
    EsperaIguais(ajuda.Comandos, manual.Comandos, "commands");
}

TEST_F(Manual, DescribesTheOptionsTheHelpDescribes)
{
    EsperaIguais(ajuda.Opcoes, manual.Opcoes, "options");
}

// Within each text, every command and option of the synopsis has its description.
TEST_F(Manual, EachTextDescribesWhatItsSynopsisNames)
{
    const std::pair<const char*, const TDescricao*> textos[] = {{"--help", &ajuda}, {"the manual page", &manual}};
    for (const auto& [nome, texto] : textos) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(Comandos(texto->Sinopse), texto->Comandos)
            << "without a description: " << Faltas(Comandos(texto->Sinopse), texto->Comandos)
            << "\nnot in the synopsis: " << Faltas(texto->Comandos, Comandos(texto->Sinopse));
        EXPECT_EQ(Opcoes(texto->Sinopse), texto->Opcoes)
            << "without a description: " << Faltas(Opcoes(texto->Sinopse), texto->Opcoes)
            << "\nnot in the synopsis: " << Faltas(texto->Opcoes, Opcoes(texto->Sinopse));
    }
}

}  // namespace
