/*
 * Splits cents by weight in one pass, leaving the rounding difference to the last share: 100 over
 * three equal weights gives 33, 33 and 34.
 */
#include "CentShares.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korva::server::costing {

std::vector<qint64> centShares(qint64 amount, const std::vector<double>& weights) {
    std::vector<qint64> shares(weights.size(), 0);
    if (shares.empty())
        return shares;
    const double totalWeight = std::accumulate(weights.begin(), weights.end(), 0.0);
    // The rounding works on the magnitude so that a negative amount splits as its positive twin.
    const qint64 sign = amount < 0 ? -1 : 1;
    const qint64 magnitude = amount * sign;
    qint64 given = 0;
    if (totalWeight > 0) {
        for (std::size_t i = 0; i + 1 < weights.size(); ++i) {
            // The clamp matters when several shares round up: 2 cents over four equal weights
            // gives 1 and 1, then 0 and 0, where unclamped rounding would hand out 3 before the
            // last share.
            const qint64 share =
                std::clamp<qint64>(std::llround(static_cast<double>(magnitude) * weights[i] / totalWeight), 0,
                                   magnitude - given);
            shares[i] = share * sign;
            given += share;
        }
    }
    shares.back() = (magnitude - given) * sign;
    return shares;
}

} // namespace korva::server::costing
