#pragma once

#include "TrendSeries.h"

#include <QString>

class QWidget;

namespace korva::costing {

//! The trend window's own library, libkorva_trend.so, beside the library of the costing windows.
//! It is loaded when the first trend is shown, not when the module starts: Qt Charts, which draws
//! the chart, pulls Qt OpenGL and Qt OpenGL Widgets in, whose loading would otherwise be paid by
//! every start, trend or not. Once loaded it stays loaded to the end of the process.
//!
//! @code
//! TrendWindowLibrary::exec(editor, TrendSeries::read(kind, period, branch, key, caption), branchName);
//! @endcode
class TrendWindowLibrary {
public:
    //! The function the library exports under EntryName: shows the trend window modally over owner.
    using Entry = void (*)(QWidget* owner, const TrendSeries& series, const QString& heading);
    static constexpr const char* EntryName = "korva_exec_trend_window";

    //! Shows the trend modally, the library loaded first when it is not yet; throws
    //! std::runtime_error naming the library when it cannot be loaded.
    static void exec(QWidget* owner, const TrendSeries& series, const QString& heading);
    //! The library's file: libkorva_trend.so in the folder of the code that shows the trend.
    static QString fileName();
};

} // namespace korva::costing
