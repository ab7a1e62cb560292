#pragma once

#include <QString>
#include <cstdio>

struct TFailureMessage;

// A line of text to standard output or standard error, in the terminal's encoding, at once,
// each of its lines as TextoVisivel shows it.
void Escreve(FILE* Saida, const QString& Texto);

// A failure to standard error: the explanation, then the server's own text on a line of its own.
void EscreveFalha(const TFailureMessage& Falha);

// Text that may come from a database (a product's code, a trigger's message) as a terminal
// should show it: every control character, which could move the cursor, change colours,
// clear the screen or stand for a line of ours, spelled out as \xHH (ESC is \x1B).
QString TextoVisivel(const QString& Texto);

// The same for text of several lines: the line breaks are kept.
QString LinhasVisiveis(const QString& Texto);
