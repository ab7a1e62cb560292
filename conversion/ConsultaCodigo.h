#pragma once

#include <array>

// One member of the generated-code lookup family: look a text up in a reference table,
// and when it is missing store it under the greatest code as a number + 1. The members
// differ only by this description; TConversao::FConsultaCodigo runs it.

enum class TComparacao {
    // The search text is followed, per prepared text, by a blank and its text literal.
    Literal,
    // The search binds the first prepared text as a parameter; an empty text that
    // matches nothing is not stored.
    Parametro,
};

struct TConsultaCodigo {
    int Corte;                       // prepared text keeps its first Corte characters; 0: whole
    bool Maiusculas;                 // prepared text has a-z upper-cased
    TComparacao Comparacao;
    int Largura;                     // codes are zero-filled to this width; the first is 1
    bool Confirma;                   // "COMMIT" runs right after the insert
    const char* Falha;               // null: errors reach the caller; else a warning starting so

    // Literal kind: one part per prepared text. Parameter kind: the whole statement.
    std::array<const char*, 2> Busca;
    const char* Tabela;              // the reference table, as its system tables name it
    const char* Inclusao;
    const char* ColunaCodigo;        // read from the search; its greatest value gives the next code
    const char* ParamCodigo;         // insert parameter of the new code
    // Insert parameters of the prepared texts, in order (null: the text is only searched).
    // The parameter kind binds the first one in the search as well.
    std::array<const char*, 2> ParamTextos;

    // A matching row whose code is null counts as no row: the text is stored anew.
    bool NuloComoAusente = false;

    // A text that may stand for another row: when the search finds nothing and the first
    // text is exactly Apelido, BuscaApelido runs and its row's code is the answer.
    const char* Apelido = nullptr;
    const char* BuscaApelido = nullptr;
};
