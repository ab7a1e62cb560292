#pragma once

// The command line's exit status.
enum TSaida {
    kGravado = 0,              // done (or the dry run finished)
    kFalhou = 1,               // the run failed and was rolled back
    kUso = 2,                  // a usage or value error; nothing opened
    kBancoNaoAbriu = 3,
    kRelatorioNaoEscrito = 4,  // done, but the report or the journal's end could not be written
    kCopiaFalhou = 5,          // the backup before the run failed; nothing written
};
