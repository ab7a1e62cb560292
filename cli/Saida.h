#pragma once

// The command line's exit status.
enum TSaida {
    kSucesso = 0,  // the command did what it was asked: a run or its dry run, count, --help
    kFalhou = 1,   // the run failed and was rolled back
    kUso = 2,      // a usage or value error; nothing opened
    kBancoNaoAbriu = 3,
    kRelatorioNaoEscrito = 4,  // done, but the report or the journal's end could not be written
    kCopiaFalhou = 5,          // the backup before the run failed; nothing written
};
