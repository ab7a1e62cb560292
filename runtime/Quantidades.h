#pragma once

#include <QString>
#include <cstdint>

// Counts as the window and the messages say them: with the thousands separator of
// Brazilian Portuguese whatever the running locale ("50.000"), and the noun agreeing
// with the count.

// "100.000"
QString NumeroComMilhar(int64_t Numero);

// "1 linha", "2 linhas", "1.500 linhas"; zero reads Nenhum when given ("nenhuma linha"),
// else "0 linhas". The nouns are UTF-8.
QString Quantidade(int64_t Numero, const char* Singular, const char* Plural, const char* Nenhum = nullptr);
