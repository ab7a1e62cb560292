#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "cli/Opcoes.h"

// What the reading of the options gathers before the parameters are put together.
struct TLeituraOpcoes {
    TOpcoes Opcoes;
    QString ArquivoParametros;  // --params
    QStringList Definicoes;     // --set's KEY=VALUE pairs, in the order given
};

// What an option's reading may ask of the command line it stands in.
class ILeitorOpcao {
public:
    virtual ~ILeitorOpcao() = default;
    // The option's one value, given as --name=value or as the next argument. A missing or
    // empty value is refused, and so is an option given twice.
    virtual QString Valor() = 0;
    // --set's pairs: its value and, unless given as --set=KEY=VALUE, the arguments up to
    // the next option. It may be given again.
    virtual QStringList Pares() = 0;
    // For an option that takes no value: refuses --name=value.
    virtual void SemValor() = 0;
    // The argument after the option's value; refused with Falta when there is none.
    virtual QString Seguinte(const QString& Falta) = 0;
};

// The commands' set, one bit a command.
using TComandos = unsigned;
constexpr TComandos Em(TComando Comando)
{
    return 1u << static_cast<unsigned>(Comando);
}

// One option of the command line: how the parser reads it and how --help shows it.
struct TOpcaoLinha {
    QString Nome;           // --name
    QString Apelido;        // a second name, not shown; empty: none
    TComandos Comandos;     // the commands that take it; none: asked before any command
    TComandos Obrigatoria;  // the commands that cannot run without it
    int OrdemUso;           // its place in a usage line, lowest first
    QString Uso;            // as a usage line shows it, without the brackets of an optional one
    QString Rotulo;         // as --help's list names it
    QString Ajuda;          // --help's text of it, its lines broken as the list shows them
    QString Falta;          // what a command that needs it says when it is missing
    void (*Le)(ILeitorOpcao& Leitor, TLeituraOpcoes& Leitura);
};

// One command: its name, its operand and --help's text of it.
struct TComandoLinha {
    QString Nome;
    TComando Comando;
    int LarguraNome;        // the usage line pads the name to this width, to line up with another's
    QString Operando;       // as the usage line shows it; empty: it takes none
    QString FaltaOperando;  // what it says when the operand is missing
    void (*LeOperando)(const QString& Argumento, TLeituraOpcoes& Leitura);
    QString Ajuda;  // its lines broken as --help shows them
};

// In the order --help lists them.
const std::vector<TComandoLinha>& ComandosLinha();
const std::vector<TOpcaoLinha>& OpcoesLinha();
