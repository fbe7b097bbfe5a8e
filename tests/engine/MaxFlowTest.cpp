/*
 * Tests the minimum-cut solver against costs worked out independently of it. Graph holds the same
 * arcs and terminal capacities that are fed to the solver, so it can price whichever cut the
 * solver reports. Small graphs are compared with an exhaustive search over all cuts, and a larger
 * grid with a freshly built solver. Two of the tests also change terminals and solve again on the
 * same solver, so the Graph must be changed first and then passed on through setTerminals.
 */
#include "MaxFlow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tessivo {

namespace {

// The capacity applies from `from` to `to`, and reverse applies the other way.
struct Arc {
    int32_t from, to;
    float capacity, reverse;
};

// A graph kept beside the solver, to price any cut of it.
struct Graph {
    int32_t nodes = 0;
    std::vector<Arc> arcs;
    std::vector<float> source, sink;

    // Meant for a new solver: it adds the arcs as well. A re-solve calls setTerminals alone, as
    // the arcs are already in place.
    void addTo(MaxFlow& flow) const {
        for (const Arc& a : arcs)
            flow.addEdge(a.from, a.to, a.capacity, a.reverse);
        setTerminals(flow);
    }
    void setTerminals(MaxFlow& flow) const {
        for (int32_t i = 0; i < nodes; ++i)
            flow.setTerminals(i, source[size_t(i)], sink[size_t(i)]);
    }
    // `onSource`: bit i set when node i lies on the source side.
    double cost(uint32_t onSource) const {
        // A node on the source side pays its sink capacity, and a node on the sink side its source
        // capacity. With sources {4, 1}, sinks {2, 6} and an arc 0 to 1 of capacity 3, reverse 5,
        // onSource = 1 costs 2 + 1 + 3 = 6, while onSource = 2 costs 4 + 6 + 5 = 15.
        double sum = 0;
        for (int32_t i = 0; i < nodes; ++i)
            sum += (onSource >> i) & 1u ? sink[size_t(i)] : source[size_t(i)];
        for (const Arc& a : arcs) {
            const bool from = (onSource >> a.from) & 1u, to = (onSource >> a.to) & 1u;
            sum += from && !to ? a.capacity : !from && to ? a.reverse : 0.0;
        }
        return sum;
    }
    // Tries all 2^nodes assignments, 4096 for 12 nodes. The 32-bit mask requires fewer than 32
    // nodes, and the time doubles with each node added.
    double bruteForceMinimum() const {
        double best = cost(0);
        for (uint32_t s = 1; s < (1u << nodes); ++s)
            best = std::min(best, cost(s));
        return best;
    }
};

// Packs the solver's answer into the mask that Graph::cost reads, so it shares that limit on
// nodes.
uint32_t cutOf(const MaxFlow& flow) {
    uint32_t onSource = 0;
    for (int32_t i = 0; i < flow.nodeCount(); ++i)
        onSource |= flow.onSourceSide(i) ? 1u << i : 0u;
    return onSource;
}

// Whole-number capacities keep the sums exact; zeros make saturated and
// free nodes common.
Graph randomGraph(std::mt19937& random, int32_t nodes, int32_t edges) {
    std::uniform_int_distribution<int> capacity(0, 9);
    std::uniform_int_distribution<int32_t> node(0, nodes - 1);
    Graph g;
    g.nodes = nodes;
    for (int32_t e = 0; e < edges; ++e) {
        const int32_t from = node(random);
        int32_t to = node(random);
        // Turns a self-loop into an arc to the next node. This needs at least two nodes, which is
        // why the one-node shape has no edges. Repeated arcs between the same pair can occur.
        if (to == from)
            to = (from + 1) % nodes;
        g.arcs.push_back({from, to, float(capacity(random)), float(capacity(random))});
    }
    for (int32_t i = 0; i < nodes; ++i) {
        g.source.push_back(float(capacity(random)));
        g.sink.push_back(float(capacity(random)));
    }
    return g;
}

// Redraws both terminals of roughly 40% of the nodes and leaves the arcs alone. The range reaches
// 12, above the 9 of randomGraph, so capacities can rise as well as fall.
void changeSomeTerminals(std::mt19937& random, Graph& g) {
    std::uniform_int_distribution<int> capacity(0, 12);
    std::bernoulli_distribution change(0.4);
    for (int32_t i = 0; i < g.nodes; ++i)
        if (change(random)) {
            g.source[size_t(i)] = float(capacity(random));
            g.sink[size_t(i)] = float(capacity(random));
        }
}

struct Shape {
    int32_t nodes, edges;
};

const Shape kShapes[] = {{1, 0}, {2, 1}, {3, 3}, {5, 4}, {6, 12}, {8, 10}, {10, 30}, {12, 20}};

} // namespace

TEST(MaxFlowTest, FindsTheMinimumCutOfSmallGraphs) {
    std::mt19937 random(5);
    for (const Shape& shape : kShapes)
        for (int round = 0; round < 40; ++round) {
            const Graph g = randomGraph(random, shape.nodes, shape.edges);
            MaxFlow flow(g.nodes);
            g.addTo(flow);
            const double minimum = g.bruteForceMinimum();
            SCOPED_TRACE(testing::Message() << shape.nodes << " nodes, round " << round);
            // The returned flow and the price of the reported cut are checked separately, since
            // either could be wrong while the other is right.
            EXPECT_DOUBLE_EQ(flow.solve(), minimum);
            EXPECT_DOUBLE_EQ(g.cost(cutOf(flow)), minimum);
        }
}

TEST(MaxFlowTest, ResolvingAfterTerminalChangesFindsTheMinimumCut) {
    std::mt19937 random(11);
    for (const Shape& shape : kShapes)
        for (int round = 0; round < 20; ++round) {
            Graph g = randomGraph(random, shape.nodes, shape.edges);
            MaxFlow flow(g.nodes);
            g.addTo(flow);
            flow.solve();
            // The changes accumulate on one solver, so each solve starts from the state the
            // previous one left.
            for (int change = 0; change < 6; ++change) {
                changeSomeTerminals(random, g);
                g.setTerminals(flow);
                flow.solve();
                SCOPED_TRACE(testing::Message()
                             << shape.nodes << " nodes, round " << round << ", change " << change);
                EXPECT_DOUBLE_EQ(g.cost(cutOf(flow)), g.bruteForceMinimum());
            }
        }
}

// Too large to try every cut: the re-solve must cost what a fresh solve does.
TEST(MaxFlowTest, ResolvingAGridMatchesAFreshSolve) {
    std::mt19937 random(3);
    constexpr int32_t kSide = 40;
    std::uniform_int_distribution<int> capacity(0, 20);
    Graph g;
    g.nodes = kSide * kSide;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const int32_t i = y * kSide + x;
            // Linking right and down is enough to join all four neighbours, because an arc carries
            // a capacity for both directions.
            if (x + 1 < kSide)
                g.arcs.push_back({i, i + 1, float(capacity(random)), float(capacity(random))});
            if (y + 1 < kSide)
                g.arcs.push_back({i, i + kSide, float(capacity(random)), float(capacity(random))});
            g.source.push_back(float(capacity(random)));
            g.sink.push_back(float(capacity(random)));
        }
    // Same pricing as Graph::cost, but it asks the solver for each node's side, since 1600 nodes
    // do not fit in a 32-bit mask. It reads g by reference and so uses the current terminals.
    auto costOf = [&](const MaxFlow& flow) {
        double sum = 0;
        for (int32_t i = 0; i < g.nodes; ++i)
            sum += flow.onSourceSide(i) ? g.sink[size_t(i)] : g.source[size_t(i)];
        for (const Arc& a : g.arcs) {
            const bool from = flow.onSourceSide(a.from), to = flow.onSourceSide(a.to);
            sum += from && !to ? a.capacity : !from && to ? a.reverse : 0.0;
        }
        return sum;
    };
    MaxFlow reused(g.nodes);
    g.addTo(reused);
    reused.solve();
    for (int change = 0; change < 8; ++change) {
        changeSomeTerminals(random, g);
        g.setTerminals(reused);
        reused.solve();
        MaxFlow fresh(g.nodes);
        g.addTo(fresh);
        const double minimum = fresh.solve();
        EXPECT_DOUBLE_EQ(costOf(fresh), minimum);
        // Cuts are compared by cost and not node by node, because several different cuts can share
        // the minimum.
        EXPECT_DOUBLE_EQ(costOf(reused), minimum) << "change " << change;
    }
}

} // namespace tessivo
