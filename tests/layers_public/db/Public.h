#pragma once

#include "db/internal/Hidden.h"
