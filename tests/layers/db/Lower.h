#pragma once

#include "runtime/Upward.h"
