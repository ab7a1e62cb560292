// The text and value normalisers and the distance of two texts, on any text.
#include "conversion/classConversao.h"
#include "db/IBDatabase.h"
#include "fuzz/FuzzInput.h"
#include "runtime/TextUtils.h"
#include "tests/support/TextChecks.h"

#include <algorithm>

namespace {

// The normalisers never touch the connection, which therefore is never opened.
const TConversao& Conversao()
{
    static TIBDatabase banco;
    static const TConversao conversao(banco);
    return conversao;
}

void CheckNormalisers(const QString& s)
{
    const TConversao& c = Conversao();

    const QString mascara = c.TiraMascara(s);
    Require(AllDigits(mascara) || (Trim(mascara) == QLatin1String("ISENTO") && mascara == UpperCase(s)),
            "TiraMascara keeps digits only, or an exempt mark as typed");

    QString data = s;
    Require(c.FValidaData(data) == data, "FValidaData answers the text it leaves");
    if (s.contains(QLatin1Char('/')))
        Require(!data.contains(QLatin1Char('/')) && data.size() == s.size(), "FValidaData turns '/' into '.'");

    Require(!HasAnyOf(c.FValidaTelefone(s), " -./'"), "FValidaTelefone drops blanks and separators");
    Require(!HasAnyOf(c.FRemoveCaracter(s), "-./'"), "FRemoveCaracter drops separators");
    Require(!c.FBarraPonto(s).contains(QLatin1Char('/')), "FBarraPonto leaves no '/'");

    const QString virgulaPonto = c.FVirgulaPonto(s);
    Require(!virgulaPonto.isEmpty() && !virgulaPonto.contains(QLatin1Char(',')), "FVirgulaPonto: never empty, no ','");
    const QString pontoVirgula = c.FPontoVirgula(s);
    Require(!pontoVirgula.isEmpty() && !pontoVirgula.contains(QLatin1Char('.')), "FPontoVirgula: never empty, no '.'");

    const QString semAcento = c.FRetiraAcento(s);
    Require(semAcento.size() == s.size(), "FRetiraAcento keeps the length");
    Require(!HasAnyOf(semAcento, ":;"), "FRetiraAcento turns ':' and ';' into '.'");

    Require(c.FRetiraTraco(s).size() == s.size() - s.count(QLatin1Char('-')), "FRetiraTraco drops only '-'");
    Require(AllDigits(c.FSoNumero(s)), "FSoNumero keeps digits only");
    Require(c.FRetornaFJ(s) == QLatin1String(s.size() > 11 ? "J" : "F"), "FRetornaFJ by length");

    const QString espacos = c.RemoveDuploEspaco(s);
    Require(!espacos.contains(QLatin1String("  ")) && espacos == Trim(espacos), "RemoveDuploEspaco: no double blank");
    Require(c.RemoveDuploEspaco(espacos) == espacos, "RemoveDuploEspaco changes its own result no more");

    const QString ordem = c.TrataOrdemData(s);
    Require(ordem.size() <= 10 && ordem.count(QLatin1Char('/')) >= 2, "TrataOrdemData: at most dd/mm/yyyy");
    if (s.size() == 8 && !s.contains(QLatin1Char('/'))) {
        QString parts = QString(ordem).remove(QLatin1Char('/'));
        QString original = s;
        std::sort(parts.begin(), parts.end());
        std::sort(original.begin(), original.end());
        Require(ordem.size() == 10 && parts == original, "TrataOrdemData reorders the eight units of yyyymmdd");
    }
}

void CheckDistance(const QString& a, const QString& b)
{
    const TConversao& c = Conversao();
    const int distance = c.CalculaDiferencaStrings(a, b);
    Require(distance == c.CalculaDiferencaStrings(b, a), "the distance is symmetric");
    Require(distance >= std::abs(int(a.size() - b.size())) && distance <= std::max(a.size(), b.size()),
            "the distance lies between the difference of the lengths and the longer length");
    Require((distance == 0) == (a == b), "the distance is zero only for equal texts");
    for (const bool ignoreCase : {false, true}) {
        const double similarity = c.RetornaSimilaridadeStrings(a, b, ignoreCase);
        Require(similarity >= 0.0 && similarity <= 1.0, "the similarity lies between 0 and 1");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = TextFromBytes(data, size);
    CheckNormalisers(text);

    // The first unit says where the rest splits into the two texts to compare.
    if (!text.isEmpty()) {
        const QString rest = text.mid(1);
        const qsizetype cut = rest.isEmpty() ? 0 : text.at(0).unicode() % (rest.size() + 1);
        CheckDistance(rest.left(cut), rest.mid(cut));
    }
    return 0;
}
