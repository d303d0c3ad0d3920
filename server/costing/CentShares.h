#pragma once

#include <QtGlobal>
#include <vector>

namespace korva::server::costing {

//! Splits an amount of cents by weights: every share but the last is the amount times its weight's
//! part of the total weight, rounded to the cent; the last share takes the remainder, so that the
//! shares add up to the amount exactly. A share never carries the running total past the amount, so
//! no share has the opposite sign of the amount. Without a positive total weight the last share
//! takes everything. The shares come in the order of the weights.
std::vector<qint64> centShares(qint64 amount, const std::vector<double>& weights);

} // namespace korva::server::costing
