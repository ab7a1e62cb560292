#pragma once
// Fixtures shared by the tests live beside this header.
