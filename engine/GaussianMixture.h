#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessivo {

// One side's colour model in GrabCut: five full-covariance Gaussians over
// RGB, fitted to the pixels assigned to each. Fitting sums in doubles; the
// evaluation the cut needs for every pixel runs in floats.
class GaussianMixture {
public:
    static constexpr int kComponents = 5;

    // What fitting one component needs of its pixels.
    struct Sums {
        double count = 0;
        std::array<double, 3> sum{};
        std::array<double, 6> products{}; // rr rg rb gg gb bb
        void add(const float* colour);
        void add(const Sums& other);
    };
    using AllSums = std::array<Sums, kComponents>;

    // Components without pixels drop out.
    void fit(const AllSums& sums);
    bool isEmpty() const { return _components == 0; }

    // -log of the mixture's likelihood of `colour` (up to one constant shared
    // by both sides), and in `best` the component that explains it best.
    float cost(const float* colour, uint8_t* best) const;
    // Only the best component, for pixels whose side is certain.
    uint8_t bestComponent(const float* colour) const;

    // Mixture weight, mean and covariance of component `k`, for comparison
    // with other implementations (weight 0: unused).
    double weight(int k) const { return _weight[size_t(k)]; }
    const std::array<double, 3>& mean(int k) const { return _mean[size_t(k)]; }
    const std::array<double, 9>& covariance(int k) const { return _covariance[size_t(k)]; }

private:
    struct Evaluation {
        float mean[3];
        float factor[6];   // inverse Cholesky factor, lower triangle by rows
        float logWeighted; // log weight - log det / 2
        float logDensity;  // - log det / 2
    };
    static void whitening(std::array<double, 9>& covariance, Evaluation* e);
    // -q/2 + constant for each used component.
    void exponents(const float* colour, float* out, bool weighted) const;

    std::array<Evaluation, kComponents> _used{};
    std::array<uint8_t, kComponents> _index{}; // component number of each used one
    int _components = 0;
    std::array<double, kComponents> _weight{};
    std::array<std::array<double, 3>, kComponents> _mean{};
    std::array<std::array<double, 9>, kComponents> _covariance{};
};

} // namespace tessivo
