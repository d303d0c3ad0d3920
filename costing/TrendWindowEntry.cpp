// The trend library's entry point, which the costing windows look up when they load the library
// for the first trend (costing/TrendWindowLibrary).

#include "TrendWindow.h"
#include "TrendWindowLibrary.h"

#include <type_traits>

//! Shows the trend window modally over owner until the user closes it. Its handlers run guarded;
//! an error while it is made leaves as a C++ exception: the library and its caller share the C++
//! runtime.
extern "C" KORVA_TREND_EXPORT void
korva_exec_trend_window(QWidget* owner, const korva::costing::TrendSeries& series, const QString& heading) {
    korva::costing::TrendWindow window(owner, series, heading);
    window.exec();
}

// The entry point has the type the costing windows resolve it as.
static_assert(std::is_same_v<decltype(&korva_exec_trend_window), korva::costing::TrendWindowLibrary::Entry>);
