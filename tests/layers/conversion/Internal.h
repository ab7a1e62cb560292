#pragma once

#include "db/internal/FbApi.h"
