#pragma once

#include "journal/TextosHistorico.h"

// What the command line's messages send the technician to: its command and options.
const TPalavrasFrente& PalavrasLinhaComando();
