#pragma once

#include <cstdint>

#include "runtime/DateTime.h"

// Firebird counts days from 17 November 1858 and the time of day in ten-thousandths of a
// second; the tool counts days from 30 December 1899, the time of day as their fraction.
TDateTime FbDateToDateTime(int32_t date);
TDateTime FbTimestampToDateTime(int32_t date, uint32_t time);
// Writes the eight bytes of an ISC_TIMESTAMP: the day, then the time of day.
void StoreFbTimestamp(unsigned char* p, TDateTime dt);
