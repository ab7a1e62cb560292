#pragma once

#include <qt6keychain/keychain.h>
