#pragma once

// The trend window and what draws it are one shared library, libkorva_trend.so, that the costing
// windows load when the first trend is shown (TrendWindowLibrary) and the tests link: its classes
// are visible to both, so that a window the module opens is the class its tests know.
#define KORVA_TREND_EXPORT __attribute__((visibility("default")))
