#include "MaxFlow.h"

#include <algorithm>
#include <climits>

namespace tessivo {

MaxFlow::MaxFlow(int32_t nodeCount) : _nodes(size_t(std::max(nodeCount, 0))) {
}

void MaxFlow::reserveEdges(size_t count) {
    _edges.reserve(count);
}

void MaxFlow::addEdge(int32_t from, int32_t to, float capacity, float reverseCapacity) {
    _edges.push_back({from, to, capacity, reverseCapacity});
    _built = false;
    _solved = false;
}

void MaxFlow::setTerminals(int32_t node, float source, float sink) {
    Node& n = _nodes[size_t(node)];
    if (_solved) {
        // Only the difference of the two capacities decides the cut, so the
        // residual takes the change of the difference and stays valid
        // whatever flow already runs through the node.
        n.residual += (source - sink) - (n.source - n.sink);
        if (!n.changed) {
            n.changed = true;
            _changedNodes.push_back(node);
        }
    }
    n.source = source;
    n.sink = sink;
}

void MaxFlow::buildArcs() {
    const size_t nodes = _nodes.size();
    _firstArc.assign(nodes + 1, 0);
    for (const Edge& e : _edges) {
        ++_firstArc[size_t(e.from) + 1];
        ++_firstArc[size_t(e.to) + 1];
    }
    for (size_t i = 0; i < nodes; ++i)
        _firstArc[i + 1] += _firstArc[i];
    _arcs.resize(2 * _edges.size());
    std::vector<int32_t> next(_firstArc.begin(), _firstArc.end() - 1);
    for (const Edge& e : _edges) {
        const int32_t forward = next[size_t(e.from)]++;
        const int32_t backward = next[size_t(e.to)]++;
        _arcs[size_t(forward)] = {e.to, backward, e.capacity};
        _arcs[size_t(backward)] = {e.from, forward, e.reverse};
    }
    _edges.clear();
    _edges.shrink_to_fit();
    _built = true;
}

void MaxFlow::activate(int32_t node) {
    Node& n = _nodes[size_t(node)];
    if (n.nextActive != kNotQueued)
        return;
    n.nextActive = node; // the last in the queue points at itself
    if (_queueLast == kNotQueued)
        _queueFirst = node;
    else
        _nodes[size_t(_queueLast)].nextActive = node;
    _queueLast = node;
}

int32_t MaxFlow::nextActive() {
    while (_queueFirst != kNotQueued) {
        const int32_t node = _queueFirst;
        Node& n = _nodes[size_t(node)];
        _queueFirst = n.nextActive == node ? kNotQueued : n.nextActive;
        if (_queueFirst == kNotQueued)
            _queueLast = kNotQueued;
        n.nextActive = kNotQueued;
        if (n.parent != kFree)
            return node;
    }
    return -1;
}

void MaxFlow::makeRoot(int32_t node) {
    Node& n = _nodes[size_t(node)];
    n.inSinkTree = n.residual < 0;
    n.parent = kTerminal;
    n.stamp = _time;
    n.distance = 1;
    activate(node);
}

void MaxFlow::startTrees() {
    _flow = 0;
    _time = 0;
    _queueFirst = _queueLast = kNotQueued;
    for (size_t i = 0; i < _nodes.size(); ++i) {
        Node& n = _nodes[i];
        n.residual = n.source - n.sink;
        n.changed = false;
        n.nextActive = kNotQueued;
        _flow += std::min(n.source, n.sink);
    }
    pushDownhill();
    for (size_t i = 0; i < _nodes.size(); ++i) {
        Node& n = _nodes[i];
        if (n.residual != 0)
            makeRoot(int32_t(i));
        else
            n.parent = kFree;
    }
    _changedNodes.clear();
}

// Before the trees grow, excess is pushed in bulk toward the nodes that
// drain to the sink, downhill along the distances to them: where most nodes
// hold a little excess (a flat colour, noise), the trees would otherwise
// carry each node's share on a path of its own. Any push along an arc with
// room keeps every cut's cost, so what is left is the same problem.
void MaxFlow::pushDownhill() {
    const size_t nodes = _nodes.size();
    std::vector<int32_t> distance(nodes);
    std::vector<int32_t> order;
    order.reserve(nodes);
    double firstMoved = 0;
    for (int round = 0; round < kDownhillRounds; ++round) {
        std::fill(distance.begin(), distance.end(), INT_MAX);
        order.clear();
        for (size_t i = 0; i < nodes; ++i)
            if (_nodes[i].residual < 0) {
                distance[i] = 0;
                order.push_back(int32_t(i));
            }
        for (size_t next = 0; next < order.size(); ++next) {
            const int32_t j = order[next];
            for (int32_t a = _firstArc[size_t(j)]; a < _firstArc[size_t(j) + 1]; ++a) {
                const int32_t i = _arcs[size_t(a)].head;
                if (distance[size_t(i)] == INT_MAX && _arcs[size_t(sister(a))].capacity > 0) {
                    distance[size_t(i)] = distance[size_t(j)] + 1;
                    order.push_back(i);
                }
            }
        }
        double moved = 0;
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const int32_t i = *it;
            Node& n = _nodes[size_t(i)];
            for (int32_t a = _firstArc[size_t(i)]; a < _firstArc[size_t(i) + 1] && n.residual > 0;
                 ++a) {
                const int32_t j = _arcs[size_t(a)].head;
                if (distance[size_t(j)] >= distance[size_t(i)] || _arcs[size_t(a)].capacity <= 0)
                    continue;
                const float pushed = std::min(n.residual, _arcs[size_t(a)].capacity);
                Node& m = _nodes[size_t(j)];
                // What the neighbour drains to the sink has gone through.
                _flow += std::min(pushed, std::max(-m.residual, 0.0f));
                n.residual -= pushed;
                m.residual += pushed;
                _arcs[size_t(a)].capacity -= pushed;
                _arcs[size_t(sister(a))].capacity += pushed;
                moved += pushed;
            }
        }
        // Rounds go on while they move a useful share of what the first did.
        if (round == 0)
            firstMoved = moved;
        if (moved <= firstMoved * kDownhillEnough)
            break;
    }
}

void MaxFlow::addOrphan(int32_t node) {
    _nodes[size_t(node)].parent = kOrphan;
    _orphans.push_back(node);
}

void MaxFlow::orphanChildren(int32_t node) {
    for (int32_t a = _firstArc[size_t(node)]; a < _firstArc[size_t(node) + 1]; ++a) {
        const int32_t j = _arcs[size_t(a)].head;
        const int32_t parent = _nodes[size_t(j)].parent;
        if (parent >= 0 && _arcs[size_t(parent)].head == node)
            addOrphan(j);
    }
}

void MaxFlow::activateNeighbours(int32_t node) {
    for (int32_t a = _firstArc[size_t(node)]; a < _firstArc[size_t(node) + 1]; ++a) {
        const int32_t j = _arcs[size_t(a)].head;
        if (_nodes[size_t(j)].parent != kFree)
            activate(j);
    }
}

// Nodes whose terminals changed become roots of the tree their residual
// points to; the subtrees they leave lose their parent and are adopted or
// freed as after an augmentation.
void MaxFlow::repairTrees() {
    ++_time;
    for (const int32_t node : _changedNodes) {
        Node& n = _nodes[size_t(node)];
        n.changed = false;
        if (n.residual == 0) {
            if (n.parent == kTerminal)
                addOrphan(node);
            continue;
        }
        const bool toSink = n.residual < 0;
        if (n.parent != kFree && n.inSinkTree == toSink) {
            // Still in its tree, now as a root: no arc changed, so it has
            // nothing new to grow into.
            n.parent = kTerminal;
            n.stamp = _time;
            n.distance = 1;
            continue;
        }
        if (n.parent != kFree) {
            orphanChildren(node);
            // Arcs into the node from its old tree now cross between the
            // trees, and the nodes at their tails were done growing.
            activateNeighbours(node);
        }
        makeRoot(node);
    }
    _changedNodes.clear();
    adoptOrphans();
}

int32_t MaxFlow::grow(int32_t node, int32_t* middleArc) {
    Node& n = _nodes[size_t(node)];
    for (int32_t a = _firstArc[size_t(node)]; a < _firstArc[size_t(node) + 1]; ++a) {
        const int32_t along = n.inSinkTree ? sister(a) : a;
        if (_arcs[size_t(along)].capacity <= 0)
            continue;
        const int32_t j = _arcs[size_t(a)].head;
        Node& m = _nodes[size_t(j)];
        if (m.parent == kFree) {
            m.inSinkTree = n.inSinkTree;
            m.parent = sister(a);
            m.stamp = n.stamp;
            m.distance = n.distance + 1;
            activate(j);
        } else if (m.inSinkTree != n.inSinkTree) {
            *middleArc = along;
            return j;
        } else if (m.stamp <= n.stamp && m.distance > n.distance) {
            // A shorter way to a terminal: keeps the trees shallow.
            m.parent = sister(a);
            m.stamp = n.stamp;
            m.distance = n.distance + 1;
        }
    }
    return -1;
}

void MaxFlow::augment(int32_t middleArc) {
    const int32_t sourceSide = _arcs[size_t(sister(middleArc))].head;
    const int32_t sinkSide = _arcs[size_t(middleArc)].head;
    float bottleneck = _arcs[size_t(middleArc)].capacity;
    int32_t i = sourceSide;
    for (int32_t p; (p = _nodes[size_t(i)].parent) != kTerminal; i = _arcs[size_t(p)].head)
        bottleneck = std::min(bottleneck, _arcs[size_t(sister(p))].capacity);
    bottleneck = std::min(bottleneck, _nodes[size_t(i)].residual);
    i = sinkSide;
    for (int32_t p; (p = _nodes[size_t(i)].parent) != kTerminal; i = _arcs[size_t(p)].head)
        bottleneck = std::min(bottleneck, _arcs[size_t(p)].capacity);
    bottleneck = std::min(bottleneck, -_nodes[size_t(i)].residual);

    _arcs[size_t(sister(middleArc))].capacity += bottleneck;
    _arcs[size_t(middleArc)].capacity -= bottleneck;
    i = sourceSide;
    for (int32_t p; (p = _nodes[size_t(i)].parent) != kTerminal;) {
        const int32_t up = _arcs[size_t(p)].head;
        _arcs[size_t(p)].capacity += bottleneck;
        if ((_arcs[size_t(sister(p))].capacity -= bottleneck) <= 0)
            addOrphan(i);
        i = up;
    }
    if ((_nodes[size_t(i)].residual -= bottleneck) <= 0)
        addOrphan(i);
    i = sinkSide;
    for (int32_t p; (p = _nodes[size_t(i)].parent) != kTerminal;) {
        const int32_t up = _arcs[size_t(p)].head;
        _arcs[size_t(sister(p))].capacity += bottleneck;
        if ((_arcs[size_t(p)].capacity -= bottleneck) <= 0)
            addOrphan(i);
        i = up;
    }
    if ((_nodes[size_t(i)].residual += bottleneck) >= 0)
        addOrphan(i);
    _flow += bottleneck;
}

// Whether `node` still reaches a terminal through its parents, and in how
// many steps. Nodes checked since the last growth step carry their distance.
bool MaxFlow::originDistance(int32_t node, int32_t* distance) {
    int32_t d = 0;
    for (int32_t i = node;;) {
        Node& n = _nodes[size_t(i)];
        if (n.stamp == _time) {
            d += n.distance;
            break;
        }
        ++d;
        if (n.parent == kTerminal) {
            n.stamp = _time;
            n.distance = 1;
            break;
        }
        if (n.parent < 0)
            return false;
        i = _arcs[size_t(n.parent)].head;
    }
    *distance = d;
    for (int32_t i = node; _nodes[size_t(i)].stamp != _time;) {
        Node& n = _nodes[size_t(i)];
        n.stamp = _time;
        n.distance = d--;
        i = _arcs[size_t(n.parent)].head;
    }
    return true;
}

void MaxFlow::adopt(int32_t node) {
    Node& n = _nodes[size_t(node)];
    int32_t best = -1;
    int32_t bestDistance = INT_MAX;
    const int32_t first = _firstArc[size_t(node)];
    const int32_t last = _firstArc[size_t(node) + 1];
    for (int32_t a = first; a < last; ++a) {
        const int32_t inward = n.inSinkTree ? a : sister(a);
        if (_arcs[size_t(inward)].capacity <= 0)
            continue;
        const Node& m = _nodes[size_t(_arcs[size_t(a)].head)];
        if (m.parent == kFree || m.inSinkTree != n.inSinkTree)
            continue;
        int32_t d = 0;
        if (originDistance(_arcs[size_t(a)].head, &d) && d < bestDistance) {
            best = a;
            bestDistance = d;
        }
    }
    if (best >= 0) {
        n.parent = best;
        n.stamp = _time;
        n.distance = bestDistance + 1;
        return;
    }
    n.parent = kFree;
    for (int32_t a = first; a < last; ++a) {
        const int32_t j = _arcs[size_t(a)].head;
        Node& m = _nodes[size_t(j)];
        if (m.parent == kFree || m.inSinkTree != n.inSinkTree)
            continue;
        // A neighbour that could reach this node again grows into it.
        if (_arcs[size_t(n.inSinkTree ? a : sister(a))].capacity > 0)
            activate(j);
        if (m.parent >= 0 && _arcs[size_t(m.parent)].head == node)
            addOrphan(j);
    }
}

void MaxFlow::adoptOrphans() {
    // An augmentation leaves its orphans from the middle of the path out to
    // the roots: those nearest a root go first, so that the ones below find
    // their ancestors settled instead of walking up to orphans again.
    std::reverse(_orphans.begin(), _orphans.end());
    for (size_t i = 0; i < _orphans.size(); ++i) {
        const int32_t node = _orphans[i];
        if (_nodes[size_t(node)].parent == kOrphan)
            adopt(node);
    }
    _orphans.clear();
}

double MaxFlow::solve() {
    if (!_built) {
        buildArcs();
        _solved = false;
    }
    if (_solved)
        repairTrees();
    else
        startTrees();
    int32_t current = -1;
    for (;;) {
        if (current < 0 || _nodes[size_t(current)].parent == kFree)
            current = nextActive();
        if (current < 0)
            break;
        int32_t middleArc = -1;
        const bool found = grow(current, &middleArc) >= 0;
        ++_time;
        if (found) {
            augment(middleArc);
            adoptOrphans();
            // The node may have more paths: it is grown again first.
        } else {
            current = -1;
        }
    }
    _solved = true;
    return _flow;
}

bool MaxFlow::onSourceSide(int32_t node) const {
    const Node& n = _nodes[size_t(node)];
    return n.parent != kFree && !n.inSinkTree;
}

} // namespace tessivo
