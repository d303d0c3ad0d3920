#pragma once

#include <QString>

namespace korva::costing {

//! The costing windows' settings file, "apuracaocusteio.ini" beside the host's executable, as far
//! as the variance colours read it:
//!
//! @code
//! [ResultViews]
//! VarianceThresholdPercent=7.5
//! @endcode
//!
//! A missing file or key gives the default threshold (VarianceRule::DefaultThresholdPercent); a
//! value that is not a number, or is negative, gives the default too and logs a warning naming it.
class VarianceSettings {
public:
    static constexpr const char* FileName = "apuracaocusteio.ini";
    static constexpr const char* ThresholdKey = "ResultViews/VarianceThresholdPercent";

    //! The settings file beside the running executable.
    static QString defaultPath();
    //! The threshold, in percent of the plan, that the file at path sets.
    static double thresholdPercent(const QString& path);
};

} // namespace korva::costing
