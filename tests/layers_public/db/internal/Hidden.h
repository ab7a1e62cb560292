#pragma once

#include "db/internal/Deeper.h"
