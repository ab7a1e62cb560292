#pragma once

#include <firebird/Interface.h>
