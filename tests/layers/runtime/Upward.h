#pragma once

#include "db/Lower.h"
