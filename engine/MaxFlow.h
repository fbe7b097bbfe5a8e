#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessivo {

// A minimum s-t cut by augmenting paths over two search trees (Boykov and
// Kolmogorov), for graphs whose edges are fixed and whose terminal capacities
// change between solves: a re-solve keeps the residual graph and the trees of
// the last one and repairs them only around the nodes that changed (Kohli and
// Torr's dynamic cuts), so a few changed pixels cost a few augmentations.
class MaxFlow {
public:
    explicit MaxFlow(int32_t nodeCount = 0);

    int32_t nodeCount() const { return int32_t(_nodes.size()); }

    void reserveEdges(size_t count);
    // Edges first, all of them, then solves; adding an edge after a solve
    // starts the flow over.
    void addEdge(int32_t from, int32_t to, float capacity, float reverseCapacity);
    // The cost of cutting `node` off the source (it ends on the sink side) and
    // off the sink. Changing them after a solve keeps the flow found so far.
    void setTerminals(int32_t node, float source, float sink);

    // Solves (or re-solves) and returns the cut's value when solved from
    // scratch; after terminal changes only the cut itself is meaningful.
    double solve();
    // After solve(): whether `node` lies on the source side of the cut.
    bool onSourceSide(int32_t node) const;

private:
    static constexpr int32_t kFree = -1;
    static constexpr int32_t kTerminal = -2;
    static constexpr int32_t kOrphan = -3;
    static constexpr int32_t kNotQueued = -1;
    static constexpr int kDownhillRounds = 30;
    static constexpr double kDownhillEnough = 0.01;

    struct Node {
        int32_t parent = kFree; // arc to the parent, or one of the states above
        int32_t nextActive = kNotQueued;
        int32_t stamp = 0;
        int32_t distance = 0;
        float residual = 0; // > 0: from the source, < 0: to the sink
        float source = 0;   // the terminal capacities as last set
        float sink = 0;
        bool inSinkTree = false;
        bool changed = false;
    };
    struct Edge {
        int32_t from, to;
        float capacity, reverse;
    };

    void buildArcs();
    void startTrees();
    void pushDownhill();
    void repairTrees();
    void makeRoot(int32_t node);
    void orphanChildren(int32_t node);
    void activateNeighbours(int32_t node);
    void activate(int32_t node);
    int32_t nextActive();
    int32_t grow(int32_t node, int32_t* middleArc);
    void augment(int32_t middleArc);
    void adoptOrphans();
    void adopt(int32_t node);
    bool originDistance(int32_t node, int32_t* distance);
    void addOrphan(int32_t node);

    int32_t sister(int32_t arc) const { return _arcs[size_t(arc)].sister; }

    std::vector<Node> _nodes;
    std::vector<Edge> _edges;
    // Arcs by tail: those of node i are _firstArc[i] .. _firstArc[i + 1] - 1.
    std::vector<int32_t> _firstArc;
    // Together, as growing and adopting read all three of an arc.
    struct Arc {
        int32_t head;
        int32_t sister; // the arc back
        float capacity; // residual
    };
    std::vector<Arc> _arcs;
    std::vector<int32_t> _orphans;
    std::vector<int32_t> _changedNodes;
    int32_t _queueFirst = kNotQueued;
    int32_t _queueLast = kNotQueued;
    int32_t _time = 0;
    double _flow = 0;
    bool _built = false;
    bool _solved = false;
};

} // namespace tessivo
