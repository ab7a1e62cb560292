#pragma once

#include <QString>

class TDiario;
struct TExecucao;

// Whether the journal holds a run's products whole, before anything is written from
// them: every block is there, in sequence, its checksum holds, it unpacks to its count,
// and together they add up to the run's counts. What is wrong, for a message; empty when
// nothing is. Blocks written before checksums were kept cannot be checked, and say so.
QString ProblemaNosProdutos(TDiario& Diario, const TExecucao& Execucao);
