#include "db/Public.h"

#include "db/internal/Hidden.h"
