#pragma once

#include <QString>
#include <array>
#include <variant>

#include "runtime/Errors.h"

class TConverteProduto;
class TConverteProdutoDetalhe;

// Which characters a parameter field lets the user type.
enum class TCaracteresCampo { Digitos, DigitosVirgula, SimNao };

// Where the run puts a parameter's value and as what: the record's setter. The detail
// record takes its values for every incomplete product; the product record only when the
// product rows are to be updated.
using TSetterParametro = std::variant<void (TConverteProdutoDetalhe::*)(const QString&),
                                      void (TConverteProdutoDetalhe::*)(double), void (TConverteProdutoDetalhe::*)(int),
                                      void (TConverteProduto::*)(const QString&), void (TConverteProduto::*)(double)>;

// How the run reads a parameter's text: as it is, as a decimal number, as an integer.
enum class TTipoParametro { Texto, Numero, Inteiro };

// The values a number field may hold beyond converting: a rate or a base is a percentage.
enum class TFaixaValor { Livre, Percentual, NaoNegativo };

// One of the twenty correction parameters: its key in the parameter list, the window's
// field for it, what it means and where the run writes it.
struct TCampoParametro {
    const char* Chave;
    const char* Rotulo;  // the field's caption, UTF-8
    int TamanhoMaximo;
    int Largura;  // the field's width in the window, in pixels
    TCaracteresCampo Caracteres;
    const char* Significado;  // what the field holds, for its tooltip, UTF-8
    int Ordem;                // place in the run's filling of the records, from 1
    TSetterParametro Setter;
    const char* Coluna;  // TABLE.COLUMN
    TFaixaValor Faixa = TFaixaValor::Livre;
};

// A key that is not one of the twenty, or a value its field could not hold.
class EParametroInvalido : public Exception {
public:
    using Exception::Exception;
};

// The twenty fields in the window's order: left column top to bottom, then the right.
const std::array<TCampoParametro, 20>& CamposParametros();

// The twenty in the order the run fills its records: the detail record's, then the
// product record's, so that of several invalid values the first one is reported.
const std::array<const TCampoParametro*, 20>& CamposNaOrdemDoPreenchimento();

// Whether the run writes the value only into the product row (when asked to).
bool SoDoProduto(const TCampoParametro& Campo);
TTipoParametro TipoParametro(const TCampoParametro& Campo);

// The caption ending in ":" (one of them has none), to start a sentence about the field.
QString RotuloComDoisPontos(const TCampoParametro& Campo);

// The field of a key, letter case ignored as in the parameter list; raises
// EParametroInvalido naming the key for any other text. The field is one of the static
// table's, never a part of the key, so the reference outlives a temporary key; GCC 14's
// -Wdangling-reference cannot see that and is told so.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::no_dangling)
#define CD_NO_DANGLING [[gnu::no_dangling]]
#endif
#endif
#ifndef CD_NO_DANGLING
#define CD_NO_DANGLING
#endif
CD_NO_DANGLING const TCampoParametro& CampoParametro(const QString& Chave);

// Whether the field takes the character when typed: the one rule of the window's key
// filters and of the values the command line accepts.
bool AceitaCaractere(const TCampoParametro& Campo, QChar c);

// The character a typed one enters into the field: in the fields that take a decimal
// comma a full stop (the numeric keypad's decimal key on many layouts) is that comma.
QChar CaractereDigitado(const TCampoParametro& Campo, QChar c);

// The value as its field holds it once typed (the S/N field keeps upper case); raises
// EParametroInvalido naming the key and the rule when the field could not hold it.
QString ValorCampo(const TCampoParametro& Campo, const QString& Valor);
