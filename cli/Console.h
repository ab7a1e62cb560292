#pragma once

#include <QString>
#include <cstdio>

// A line of text to standard output or standard error, in the terminal's encoding, at once.
void Escreve(FILE* Saida, const QString& Texto);
