// The text and value normalisers and the distance of two texts, on any text.
#include "conversion/classConversao.h"
#include "fuzz/FuzzInput.h"
#include "runtime/TextUtils.h"
#include "tests/support/TextChecks.h"

#include <algorithm>

namespace {

// Each check starts from the same untouched s, so their order does not matter. Any text can arrive
// here, the empty one and unpaired surrogates included.
void CheckNormalisers(const QString& s)
{
    const QString mascara = TConversao::TiraMascara(s);
    // The exempt mark may have blanks around it, and these must survive: " isento " may only
    // become " ISENTO ".
    Require(AllDigits(mascara) || (Trim(mascara) == QLatin1String("ISENTO") && mascara == UpperCase(s)),
            "TiraMascara keeps digits only, or an exempt mark as typed");

    // FValidaData changes its argument in place, so it gets a copy and s stays as typed for the
    // checks below.
    QString data = s;
    Require(TConversao::FValidaData(data) == data, "FValidaData answers the text it leaves");
    if (s.contains(QLatin1Char('/')))
        Require(!data.contains(QLatin1Char('/')) && data.size() == s.size(), "FValidaData turns '/' into '.'");

    Require(!HasAnyOf(TConversao::FValidaTelefone(s), " -./'"), "FValidaTelefone drops blanks and separators");
    Require(!HasAnyOf(TConversao::FRemoveCaracter(s), "-./'"), "FRemoveCaracter drops separators");
    Require(!TConversao::FBarraPonto(s).contains(QLatin1Char('/')), "FBarraPonto leaves no '/'");

    const QString virgulaPonto = TConversao::FVirgulaPonto(s);
    // The result must hold something even when s is empty.
    Require(!virgulaPonto.isEmpty() && !virgulaPonto.contains(QLatin1Char(',')), "FVirgulaPonto: never empty, no ','");
    const QString pontoVirgula = TConversao::FPontoVirgula(s);
    Require(!pontoVirgula.isEmpty() && !pontoVirgula.contains(QLatin1Char('.')), "FPontoVirgula: never empty, no '.'");

    const QString semAcento = TConversao::FRetiraAcento(s);
    Require(semAcento.size() == s.size(), "FRetiraAcento keeps the length");
    Require(!HasAnyOf(semAcento, ":;"), "FRetiraAcento turns ':' and ';' into '.'");

    // For "a-b-" the size must be 4 - 2 = 2.
    Require(TConversao::FRetiraTraco(s).size() == s.size() - s.count(QLatin1Char('-')), "FRetiraTraco drops only '-'");
    Require(AllDigits(TConversao::FSoNumero(s)), "FSoNumero keeps digits only");
    // Eleven units still give "F" and twelve give "J"; an empty text gives "F".
    Require(TConversao::FRetornaFJ(s) == QLatin1String(s.size() > 11 ? "J" : "F"), "FRetornaFJ by length");

    const QString espacos = TConversao::RemoveDuploEspaco(s);
    Require(!espacos.contains(QLatin1String("  ")) && espacos == Trim(espacos), "RemoveDuploEspaco: no double blank");
    Require(TConversao::RemoveDuploEspaco(espacos) == espacos, "RemoveDuploEspaco changes its own result no more");

    const QString ordem = TConversao::TrataOrdemData(s);
    Require(ordem.size() <= 10 && ordem.count(QLatin1Char('/')) >= 2, "TrataOrdemData: at most dd/mm/yyyy");
    // Sorting both sides compares which units are present, not their order: "20240131" must come
    // back as the same eight units plus two slashes, ten in all.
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
    const int distance = TConversao::CalculaDiferencaStrings(a, b);
    Require(distance == TConversao::CalculaDiferencaStrings(b, a), "the distance is symmetric");
    // For texts of 5 and 3 units the distance must be from 2 to 5.
    Require(distance >= std::abs(int(a.size() - b.size())) && distance <= std::max(a.size(), b.size()),
            "the distance lies between the difference of the lengths and the longer length");
    Require((distance == 0) == (a == b), "the distance is zero only for equal texts");
    for (const bool ignoreCase : {false, true}) {
        const double similarity = TConversao::RetornaSimilaridadeStrings(a, b, ignoreCase);
        Require(similarity >= 0.0 && similarity <= 1.0, "the similarity lies between 0 and 1");
    }
}

}  // namespace

// The whole input goes through the normalisers first; the same text is then split in two for the
// distance checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = TextFromBytes(data, size);
    CheckNormalisers(text);

    // The first unit says where the rest splits into the two texts to compare.
    if (!text.isEmpty()) {
        const QString rest = text.mid(1);
        // The remainder runs from 0 to rest.size(), so either text may be empty. With a rest of 4
        // units and a first unit of 7, the cut is 7 % 5 = 2.
        const qsizetype cut = rest.isEmpty() ? 0 : text.at(0).unicode() % (rest.size() + 1);
        CheckDistance(rest.left(cut), rest.mid(cut));
    }
    return 0;
}
