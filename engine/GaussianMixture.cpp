#include "GaussianMixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessivo {

namespace {

// Added to the variances of a component whose covariance is singular (a
// flat colour), as GrabCut does, so that it still has a density.
constexpr double kFlatVariance = 0.01;
constexpr float kNegligible = -17.0f;

double determinant(const std::array<double, 9>& c) {
    return c[0] * (c[4] * c[8] - c[5] * c[7]) - c[1] * (c[3] * c[8] - c[5] * c[6]) +
           c[2] * (c[3] * c[7] - c[4] * c[6]);
}

} // namespace

// The inverse of the covariance's Cholesky factor: the squared length of its
// product with a colour's offset is the Mahalanobis distance. Unlike a
// product with the inverse covariance it sums squares, so it stays exact in
// floats for the near-flat, thin components of noise on one grey line, where
// the inverse's large terms cancel.
void GaussianMixture::whitening(std::array<double, 9>& c, Evaluation* e) {
    for (;;) {
        const double l00 = std::sqrt(c[0]);
        const double l10 = c[3] / l00, l20 = c[6] / l00;
        const double d11 = c[4] - l10 * l10;
        const double l11 = std::sqrt(d11);
        const double l21 = (c[7] - l20 * l10) / l11;
        const double d22 = c[8] - l20 * l20 - l21 * l21;
        if (!(c[0] > 0 && d11 > 0 && d22 > 0)) {
            // Not positive definite once rounded: widen as for a flat colour.
            c[0] += kFlatVariance;
            c[4] += kFlatVariance;
            c[8] += kFlatVariance;
            continue;
        }
        const double l22 = std::sqrt(d22);
        const double m00 = 1 / l00, m11 = 1 / l11, m22 = 1 / l22;
        const double m10 = -l10 * m00 / l11;
        const double m21 = -l21 * m11 / l22;
        const double m20 = -(l20 * m00 + l21 * m10) / l22;
        const double w[6] = {m00, m10, m11, m20, m21, m22};
        for (int i = 0; i < 6; ++i)
            e->factor[i] = float(w[i]);
        e->logDensity = float(-(std::log(l00) + std::log(l11) + std::log(l22)));
        return;
    }
}

void GaussianMixture::Sums::add(const float* colour) {
    const double r = colour[0], g = colour[1], b = colour[2];
    count += 1;
    sum[0] += r;
    sum[1] += g;
    sum[2] += b;
    products[0] += r * r;
    products[1] += r * g;
    products[2] += r * b;
    products[3] += g * g;
    products[4] += g * b;
    products[5] += b * b;
}

void GaussianMixture::Sums::add(const Sums& other) {
    count += other.count;
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] += other.sum[i];
    for (size_t i = 0; i < products.size(); ++i)
        products[i] += other.products[i];
}

void GaussianMixture::fit(const AllSums& sums) {
    double total = 0;
    for (const Sums& s : sums)
        total += s.count;
    _components = 0;
    for (int k = 0; k < kComponents; ++k) {
        const Sums& s = sums[size_t(k)];
        _weight[size_t(k)] = total > 0 ? s.count / total : 0.0;
        if (s.count <= 0) {
            _mean[size_t(k)] = {};
            _covariance[size_t(k)] = {};
            continue;
        }
        std::array<double, 3>& m = _mean[size_t(k)];
        for (int i = 0; i < 3; ++i)
            m[size_t(i)] = s.sum[size_t(i)] / s.count;
        const double* p = s.products.data();
        std::array<double, 9>& c = _covariance[size_t(k)];
        c[0] = p[0] / s.count - m[0] * m[0];
        c[1] = c[3] = p[1] / s.count - m[0] * m[1];
        c[2] = c[6] = p[2] / s.count - m[0] * m[2];
        c[4] = p[3] / s.count - m[1] * m[1];
        c[5] = c[7] = p[4] / s.count - m[1] * m[2];
        c[8] = p[5] / s.count - m[2] * m[2];
        if (determinant(c) <= std::numeric_limits<double>::epsilon()) {
            c[0] += kFlatVariance;
            c[4] += kFlatVariance;
            c[8] += kFlatVariance;
        }
        Evaluation& e = _used[size_t(_components)];
        _index[size_t(_components)] = uint8_t(k);
        ++_components;
        for (int i = 0; i < 3; ++i)
            e.mean[i] = float(m[size_t(i)]);
        whitening(c, &e);
        e.logWeighted = float(std::log(_weight[size_t(k)])) + e.logDensity;
    }
}

void GaussianMixture::exponents(const float* colour, float* out, bool weighted) const {
    for (int u = 0; u < _components; ++u) {
        const Evaluation& e = _used[size_t(u)];
        const float r = colour[0] - e.mean[0];
        const float g = colour[1] - e.mean[1];
        const float b = colour[2] - e.mean[2];
        const float* w = e.factor;
        const float x = w[0] * r;
        const float y = w[1] * r + w[2] * g;
        const float z = w[3] * r + w[4] * g + w[5] * b;
        const float q = x * x + y * y + z * z;
        out[u] = (weighted ? e.logWeighted : e.logDensity) - 0.5f * q;
    }
}

float GaussianMixture::cost(const float* colour, uint8_t* best) const {
    float weighted[kComponents];
    exponents(colour, weighted, true);
    // The component choice compares densities without the weights.
    int chosen = 0;
    float highest = -std::numeric_limits<float>::infinity();
    float top = highest;
    for (int u = 0; u < _components; ++u) {
        const float density =
            weighted[u] - _used[size_t(u)].logWeighted + _used[size_t(u)].logDensity;
        if (density > highest) {
            highest = density;
            chosen = u;
        }
        top = std::max(top, weighted[u]);
    }
    *best = _index[size_t(chosen)];
    // In the log domain: far colours keep a finite cost instead of the
    // infinite one a density that underflows would give.
    // Terms below exp(-17) vanish beside the top one's 1 in floats, so
    // they are not worked out; with one term left the logarithm is 0.
    float sum = 0;
    for (int u = 0; u < _components; ++u) {
        const float d = weighted[u] - top;
        if (d > kNegligible)
            sum += d == 0 ? 1.0f : std::exp(d);
    }
    return sum == 1.0f ? -top : -(top + std::log(sum));
}

uint8_t GaussianMixture::bestComponent(const float* colour) const {
    float density[kComponents];
    exponents(colour, density, false);
    return _index[size_t(std::max_element(density, density + _components) - density)];
}

} // namespace tessivo
