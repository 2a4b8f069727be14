// An ordered set for sweeps, whose successive searches are for nearby coordinates: whatever is inserted or found moves
// to the root, just where single rotations would take it. The height is not bounded, so nothing here recurses.
#pragma once

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/Memory.h"

#include <memory>
#include <utility>

namespace Pagora {

template<class Node>
class CSplayTree;

// The base of a node class, which adds a public `int GetKey() const`. A Korv::CBlockPool<Node> that outlives the tree
// makes its nodes cheap.
template<class Node>
class CSplayTreeNode : public Korv::CBlockAllocated<Node> {
public:
    Node* Left() const { return children[LeftSide]; }
    Node* Right() const { return children[RightSide]; }
    // The neighbours in the order of the keys; null at the ends.
    Node* Prev() const { return neighbour(LeftSide); }
    Node* Next() const { return neighbour(RightSide); }

    // Called when the node's children have changed. A node that sums up its subtree hides this with its own.
    void Update() {}

protected:
    CSplayTreeNode() = default;
    CSplayTreeNode(const CSplayTreeNode&) = delete;
    CSplayTreeNode& operator=(const CSplayTreeNode&) = delete;
    ~CSplayTreeNode() = default;

private:
    friend class CSplayTree<Node>;
    enum TSide { LeftSide, RightSide };

    Node* children[2] = {};
    Node* parent = nullptr;

    static TSide opposite(TSide side) { return side == LeftSide ? RightSide : LeftSide; }
    TSide sideInParent() const { return parent->children[LeftSide] == this ? LeftSide : RightSide; }

    static Node* outermost(Node* node, TSide side)
    {
        while (node->children[side] != nullptr)
            node = node->children[side];
        return node;
    }

    Node* neighbour(TSide side) const
    {
        if (children[side] != nullptr)
            return outermost(children[side], opposite(side));
        const CSplayTreeNode* node = this;
        while (node->parent != nullptr && node->sideInParent() == side)
            node = node->parent;
        return node->parent;
    }

    void adopt(TSide side, Node* child)
    {
        children[side] = child;
        if (child != nullptr)
            child->parent = static_cast<Node*>(this);
    }
};

// Owns its nodes, which stay valid until they are removed. Keys may be equal.
template<class Node>
class CSplayTree {
public:
    CSplayTree() = default;
    CSplayTree(const CSplayTree&) = delete;
    CSplayTree& operator=(const CSplayTree&) = delete;
    ~CSplayTree();

    bool IsEmpty() const { return count == 0; }
    int Count() const { return count; }
    Node* Root() const { return root; }
    Node* First() const { return first; }
    Node* Last() const { return last; }

    // Among equal keys, the node lands directly after the one that is nearest to the root.
    Node& Insert(std::unique_ptr<Node> added);
    template<class... Args>
    Node& Emplace(Args&&... args)
    {
        return Insert(std::make_unique<Node>(std::forward<Args>(args)...));
    }
    // Destroys a node of this tree.
    void Remove(Node& node);
    void Splay(Node& node);

    // The node found becomes the root; when there is none, nothing moves. Of several nodes with the key in question,
    // FindGreatestLess gives the last and the other two the first.
    Node* FindGreatestLess(int key);
    Node* FindLeastGreater(int key);
    Node* FindEqual(int key);

private:
    using TSide = typename CSplayTreeNode<Node>::TSide;
    static constexpr TSide LeftSide = TSide::LeftSide;
    static constexpr TSide RightSide = TSide::RightSide;

    Node* root = nullptr;
    Node* first = nullptr;
    Node* last = nullptr;
    int count = 0;

    void setRoot(Node* node);
    void attach(Node& node);
    template<class Predicate>
    Node* findOutermost(TSide side, Predicate matches) const;
    Node* splayFound(Node* node);
};

template<class Node>
CSplayTree<Node>::~CSplayTree()
{
    // Rotating the left children away leaves a chain to the right, which is deleted from its head.
    while (root != nullptr) {
        if (Node* left = root->Left()) {
            root->children[LeftSide] = std::exchange(left->children[RightSide], root);
            root = left;
        } else {
            delete std::exchange(root, root->Right());
        }
    }
}

template<class Node>
Node& CSplayTree<Node>::Insert(std::unique_ptr<Node> added)
{
    Node& node = Korv::NotNull(added.release());
    if (root == nullptr)
        root = first = last = &node;
    else
        attach(node);
    ++count;
    Splay(node);
    return node;
}

template<class Node>
void CSplayTree<Node>::Remove(Node& node)
{
    Splay(node);
    if (first == &node)
        first = node.Next();
    if (last == &node)
        last = node.Prev();

    Node* left = node.Left();
    Node* right = node.Right();
    setRoot(right != nullptr ? right : left);
    if (left != nullptr && right != nullptr) {
        Splay(*Node::outermost(right, LeftSide));
        root->adopt(LeftSide, left);
        root->Update();
    }
    --count;
    delete &node;
}

// Rotating the node up one step at a time leaves, on each side of it, the nodes of its old path that lie on that
// side, chained in the order of the path, each with its other subtree. Building the two chains in one climb gives
// the very same tree, and each parent is brought up to date with the same children as a rotation would give it.
template<class Node>
void CSplayTree<Node>::Splay(Node& node)
{
    if (&node == root)
        return;
    Node* smaller = node.children[LeftSide];
    Node* larger = node.children[RightSide];
    Node* child = &node;
    for (Node* parent = &Korv::NotNull(node.parent); parent != nullptr;) {
        // Read before anything above the child changes.
        const TSide side = child->sideInParent();
        Node* const above = parent->parent;
        if (side == LeftSide) {
            parent->adopt(LeftSide, larger);
            larger = parent;
        } else {
            parent->adopt(RightSide, smaller);
            smaller = parent;
        }
        parent->Update();
        child = parent;
        parent = above;
    }
    Korv::Assert(child == root);
    node.adopt(LeftSide, smaller);
    node.adopt(RightSide, larger);
    setRoot(&node);
    node.Update();
}

template<class Node>
Node* CSplayTree<Node>::FindGreatestLess(int key)
{
    return splayFound(findOutermost(RightSide, [=](int other) { return other < key; }));
}

template<class Node>
Node* CSplayTree<Node>::FindLeastGreater(int key)
{
    return splayFound(findOutermost(LeftSide, [=](int other) { return other > key; }));
}

template<class Node>
Node* CSplayTree<Node>::FindEqual(int key)
{
    Node* node = findOutermost(LeftSide, [=](int other) { return other >= key; });
    return splayFound(node != nullptr && node->GetKey() == key ? node : nullptr);
}

template<class Node>
void CSplayTree<Node>::setRoot(Node* node)
{
    root = node;
    if (node != nullptr)
        node->parent = nullptr;
}

template<class Node>
void CSplayTree<Node>::attach(Node& node)
{
    const int key = node.GetKey();
    const auto sideUnder = [=](const Node* other) { return key < other->GetKey() ? LeftSide : RightSide; };
    Node* parent = root;
    while (parent->GetKey() != key && parent->children[sideUnder(parent)] != nullptr)
        parent = parent->children[sideUnder(parent)];

    // The place is taken only under an equal key, and then the new node comes between.
    const TSide side = sideUnder(parent);
    node.adopt(RightSide, parent->children[side]);
    parent->adopt(side, &node);
    if (Node*& end = side == LeftSide ? first : last; end == parent)
        end = &node;
}

// The matching nodes must all lie to the other side of the rest.
template<class Node>
template<class Predicate>
Node* CSplayTree<Node>::findOutermost(TSide side, Predicate matches) const
{
    Node* found = nullptr;
    for (Node* node = root; node != nullptr;) {
        if (matches(node->GetKey()))
            found = node;
        node = node->children[node == found ? side : Node::opposite(side)];
    }
    return found;
}

template<class Node>
Node* CSplayTree<Node>::splayFound(Node* node)
{
    if (node != nullptr)
        Splay(*node);
    return node;
}

} // namespace Pagora
