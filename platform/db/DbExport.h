#pragma once

// The data-access layer is one shared library that the host and the module both link, so that
// a connection pointer handed across the module boundary means the same object on both sides.
#if defined(KORVA_DB_BUILD)
#define KORVA_DB_EXPORT __attribute__((visibility("default")))
#else
#define KORVA_DB_EXPORT __attribute__((visibility("default")))
#endif
