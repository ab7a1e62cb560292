#pragma once

#include <QString>
#include <array>

#include "runtime/Errors.h"

// Which characters a parameter field lets the user type.
enum class TCaracteresCampo { Digitos, DigitosVirgula, SimNao };

// One of the twenty correction parameters: its key in the parameter list and what the
// window's field for it can hold.
struct TCampoParametro {
    const char* Chave;
    int TamanhoMaximo;
    TCaracteresCampo Caracteres;
};

// A key that is not one of the twenty, or a value its field could not hold.
class EParametroInvalido : public Exception {
public:
    using Exception::Exception;
};

// The twenty fields in the window's order: left column top to bottom, then the right.
const std::array<TCampoParametro, 20>& CamposParametros();

// The field of a key, letter case ignored as in the parameter list; raises
// EParametroInvalido naming the key for any other text. The field is one of the static
// table's, never a part of the key, so the reference outlives a temporary key; GCC 14's
// -Wdangling-reference cannot see that and is told so.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::no_dangling)
[[gnu::no_dangling]]
#endif
#endif
const TCampoParametro& FCampoParametro(const QString& Chave);

// Whether the field takes the character when typed: the one rule of the window's key
// filters and of the values the command line accepts.
bool FAceitaCaractere(const TCampoParametro& Campo, QChar c);

// The value as its field holds it once typed (the S/N field keeps upper case); raises
// EParametroInvalido naming the key and the rule when the field could not hold it.
QString FValorCampo(const TCampoParametro& Campo, const QString& Valor);
