#pragma once

#include <QString>
#include <QStringList>

#include "runtime/Errors.h"
#include "runtime/StringList.h"

enum class TComando { Ajuda, Versao, Correcao, Contagem, Historico, Reversao, Senha };

// What the command line asks for, checked before anything is opened.
struct TOpcoes {
    TComando Comando = TComando::Ajuda;
    QString Banco;    // history: only that database's runs, when given
    QString Usuario;  // empty: the settings' user
    bool AtualizaProdutos = false;
    bool Simulacao = false;
    QString Relatorio;                         // empty: no report
    int EsperaBloqueio = -1;                   // seconds; -1: the settings' value
    QString CopiaSeguranca;                    // run, undo: the backup file to take first; empty: none
    qint64 Execucao = 0;                       // undo: the journalled run to take back; history: the run to report
    bool IgnoraAlterados = false;              // undo: leave the products changed since the run
    bool AceitaCodigosForaDasTabelas = false;  // run: write codes the official tables do not list
    TStringList Parametros;                    // as the window builds it from its twenty fields
};

// A command line that cannot be run: unknown option, missing value, bad parameter.
class EUso : public Exception {
public:
    using Exception::Exception;
};

// Reads the arguments that follow the program's name, as the table of the options says
// (cli/TabelaOpcoes.h). Raises EUso, EArquivoParametros (the --params file, or a --set
// pair), or EParametroInvalido
// for a key or value that the window's fields could not take; reads the --params file.
TOpcoes LeOpcoes(const QStringList& Argumentos);
