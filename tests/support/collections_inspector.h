/*
 * collections_inspector.h: read-only access to the containers' insides for
 * their unit tests (tree shape, ring slots, bucket chains, cell layout).
 * The containers name this struct as a friend; nothing in the library uses it.
 */
#ifndef _collections_inspector_h
#define _collections_inspector_h

#include <string>
#include <type_traits>
#include <vector>

struct CollectionsInspector {
    template <typename Container>
    static const void* cellAddress(const Container& grid, int index) {
        return grid.elements + index;
    }

    template <typename Q>
    static int capacity(const Q& queue) { return queue.capacity; }
    template <typename Q>
    static int head(const Q& queue) { return queue.head; }
    template <typename Q>
    static int tail(const Q& queue) { return queue.tail; }
    // Every ring slot, slot 0 first, live or not.
    template <typename Q>
    static auto ring(const Q& queue) -> std::vector<typename std::decay<decltype(queue.buffer.get(0))>::type> {
        std::vector<typename std::decay<decltype(queue.buffer.get(0))>::type> slots;
        for (int i = 0; i < queue.buffer.size(); i++) slots.push_back(queue.buffer.get(i));
        return slots;
    }

    template <typename M>
    static int bucketCount(const M& map) { return map.bucketCount; }

    // The keys of one bucket's chain, head first.
    template <typename M, typename K>
    static std::vector<K> chainOf(const M& map, const K& key) {
        std::vector<K> keys;
        for (auto cell = map.buckets.get(map.bucketOf(key)); cell != nullptr; cell = cell->next) {
            keys.push_back(cell->key);
        }
        return keys;
    }

    // The tree written as "key(left,right)" with "-" for an empty subtree
    // and ":bf" after every key, e.g. "2:0(1:0(-,-),3:0(-,-))".
    template <typename M>
    static std::string shape(const M& map) { return shapeOf(map.root); }

    // Checks the search order, every balance factor against the true heights
    // and the entry count; returns "" when all hold, else what failed.
    template <typename M>
    static std::string avlFault(const M& map) {
        int nodes = 0;
        std::string fault;
        heightOf(map, map.root, nodes, fault);
        if (fault.empty() && nodes != map.entryCount) fault = "entry count differs from node count";
        return fault;
    }

private:
    template <typename Node>
    static std::string shapeOf(const Node* node) {
        if (node == nullptr) return "-";
        std::string text = std::to_string(node->key) + ":" + std::to_string(node->bf);
        if (node->left == nullptr && node->right == nullptr) return text;
        return text + "(" + shapeOf(node->left) + "," + shapeOf(node->right) + ")";
    }

    template <typename M, typename Node>
    static int heightOf(const M& map, const Node* node, int& nodes, std::string& fault) {
        if (node == nullptr) return 0;
        nodes++;
        if (node->left != nullptr && !map.comparator->lessThan(node->left->key, node->key)) fault = "left child out of order";
        if (node->right != nullptr && !map.comparator->lessThan(node->key, node->right->key)) fault = "right child out of order";
        int left = heightOf(map, node->left, nodes, fault);
        int right = heightOf(map, node->right, nodes, fault);
        if (node->bf != right - left) fault = "balance factor differs from the heights";
        if (node->bf < -1 || node->bf > 1) fault = "node out of balance";
        return 1 + (left > right ? left : right);
    }
};

#endif // _collections_inspector_h
