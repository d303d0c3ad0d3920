#include "LargestRemainder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korva::server::costing {

namespace {

// 128-bit products: a cent amount times a cent balance does not fit 64 bits on large ledgers.
__extension__ typedef __int128 Wide;

// One share's whole cents and what is left of its exact part, as a comparable fraction.
template <typename Fraction> struct Part {
    qint64 cents = 0;
    Fraction left{};
};

// Hands the cents that the whole parts leave over to the largest fractions, earlier first on ties.
template <typename Fraction> std::vector<qint64> settle(qint64 amount, std::vector<Part<Fraction>> parts) {
    std::vector<qint64> shares(parts.size(), 0);
    if (shares.empty())
        return shares;
    const qint64 sign = amount < 0 ? -1 : 1;
    qint64 given = 0;
    for (const Part<Fraction>& part : parts)
        given += part.cents;
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&parts](std::size_t a, std::size_t b) { return parts[b].left < parts[a].left; });
    qint64 leftOver = amount * sign - given;
    for (std::size_t i = 0; leftOver > 0; ++i, --leftOver)
        ++parts[order[i % order.size()]].cents;
    // Weights as doubles may round an exact part up past a whole cent; the smallest fractions give
    // such a cent back, so that the shares still add up.
    for (std::size_t i = order.size(); leftOver < 0 && i > 0; --i) {
        Part<Fraction>& part = parts[order[i - 1]];
        const qint64 back = std::min(part.cents, -leftOver);
        part.cents -= back;
        leftOver += back;
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        shares[i] = parts[i].cents * sign;
    return shares;
}

std::vector<qint64> allOnTheLast(qint64 amount, std::size_t count) {
    std::vector<qint64> shares(count, 0);
    if (!shares.empty())
        shares.back() = amount;
    return shares;
}

} // namespace

std::vector<qint64> largestRemainderShares(qint64 amount, const std::vector<qint64>& weights) {
    Wide total = 0;
    for (const qint64 weight : weights)
        total += std::max<qint64>(weight, 0);
    if (total <= 0)
        return allOnTheLast(amount, weights.size());
    const Wide magnitude = amount < 0 ? -static_cast<Wide>(amount) : amount;
    std::vector<Part<Wide>> parts;
    parts.reserve(weights.size());
    for (const qint64 weight : weights) {
        const Wide product = magnitude * std::max<qint64>(weight, 0);
        parts.push_back({static_cast<qint64>(product / total), product % total});
    }
    return settle(amount, std::move(parts));
}

std::vector<qint64> largestRemainderShares(qint64 amount, const std::vector<double>& weights) {
    double total = 0;
    for (const double weight : weights)
        total += std::max(weight, 0.0);
    if (!(total > 0) || !std::isfinite(total))
        return allOnTheLast(amount, weights.size());
    const double magnitude = std::fabs(static_cast<double>(amount));
    std::vector<Part<double>> parts;
    parts.reserve(weights.size());
    for (const double weight : weights) {
        const double exact = magnitude * (std::max(weight, 0.0) / total);
        const double whole = std::floor(exact);
        parts.push_back({static_cast<qint64>(whole), exact - whole});
    }
    return settle(amount, std::move(parts));
}

} // namespace korva::server::costing
