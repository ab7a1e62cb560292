#pragma once

#include <QString>
#include <QStringList>

#include "runtime/Errors.h"
#include "runtime/StringList.h"

enum class TComando { Ajuda, Versao, Correcao, Contagem };

// What the command line asks for, checked before anything is opened.
struct TOpcoes {
    TComando Comando = TComando::Ajuda;
    QString Banco;
    QString Usuario;             // empty: the settings' user
    bool AtualizaProdutos = false;
    bool Simulacao = false;
    QString Relatorio;           // empty: no report
    int EsperaBloqueio = -1;     // seconds; -1: the settings' value
    TStringList Parametros;      // as the window builds it from its twenty fields
};

// A command line that cannot be run: unknown option, missing value, bad parameter.
class EUso : public Exception {
public:
    using Exception::Exception;
};

// Reads the arguments that follow the program's name. Raises EUso, or EParametroInvalido
// for a key or value that the window's fields could not take; reads the --params file.
TOpcoes FLeOpcoes(const QStringList& Argumentos);

QString TextoAjuda(const QString& Programa);
