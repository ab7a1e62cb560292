#pragma once

// Keeps the process out of core dumps and out of other users' debuggers, as password
// managers do: its memory holds the database password and a store's data. Called first
// thing in main; a sanitizer's leak check still attaches (it lifts the flag for itself).
void DisableCoreDumps();
