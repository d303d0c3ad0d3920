#pragma once

#include <QtGlobal>
#include <vector>

namespace korva::server::costing {

//! Splits a whole number of cents by weights so that every share is whole cents and the shares add
//! up to the amount exactly: each share first gets the whole cents of its exact part (amount times
//! its weight over the total weight), then the cents left over go one each to the shares with the
//! largest fraction left, the earlier share first among equal fractions. So no share is off its
//! exact part by a cent or more, and the same input always splits the same way.
//!
//! Weights that are not positive get nothing; without a positive weight the last share takes the
//! whole amount. A negative amount splits as its positive twin. The shares come in the order of the
//! weights.
//!
//! The whole-number form computes the fractions exactly (balances in cents as weights), so that
//! equal fractions are seen as equal; the other form takes weights as configured (PESO).
std::vector<qint64> largestRemainderShares(qint64 amount, const std::vector<qint64>& weights);
std::vector<qint64> largestRemainderShares(qint64 amount, const std::vector<double>& weights);

} // namespace korva::server::costing
