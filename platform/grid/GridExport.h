#pragma once

// The grid layer is a shared library that every window of the module links.
#define KORVA_GRID_EXPORT __attribute__((visibility("default")))
