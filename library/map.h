/*
 * map.h: an ordered map from keys to values on a height-balanced tree.
 *
 *     Map<std::string, int> ages;
 *     ages.put("Ada", 36);
 *     ages["Alan"] = 41;
 *     for (std::string name : ages) cout << name << " " << ages.get(name) << endl;
 *
 * Keys are kept in ascending order of std::less of the key type; lookups,
 * insertions and removals visit O(log n) nodes. An absent key is never an
 * error: get returns the default value, remove does nothing and operator[]
 * inserts the key with the default value. Copies are deep.
 */
#ifndef _map_h
#define _map_h

#include <functional>
#include <memory>
#include <utility>

#include "stack.h"

template <typename K, typename V>
class Map {
public:
    // The key ordering: lessThan(a, b) is true when a comes before b.
    class Comparator {
    public:
        virtual ~Comparator() {}
        virtual bool lessThan(const K& k1, const K& k2) const = 0;
        virtual Comparator* clone() const = 0;
    };

    // A comparator over any functor callable as fn(k1, k2) -> bool.
    template <typename Fn>
    class TemplateComparator : public Comparator {
    public:
        explicit TemplateComparator(Fn fn) : fn(new Fn(fn)) {}
        TemplateComparator(const TemplateComparator&) = delete;
        TemplateComparator& operator=(const TemplateComparator&) = delete;
        ~TemplateComparator() override { delete fn; }
        bool lessThan(const K& k1, const K& k2) const override { return (*fn)(k1, k2); }
        Comparator* clone() const override { return new TemplateComparator(*fn); }

    private:
        Fn* fn;
    };

    class iterator;

    Map() : root(nullptr), entryCount(0), comparator(new TemplateComparator<std::less<K>>(std::less<K>())) {}

    Map(const Map& src) : root(nullptr), entryCount(0), comparator(nullptr) { deepCopy(src); }

    virtual ~Map() {
        delete comparator;
        deleteTree(root);
    }

    int size() const { return entryCount; }

    bool containsKey(const K& key) const { return findNode(root, key) != nullptr; }

    // A copy of the value under key, or V() when the key is absent.
    V get(const K& key) const {
        const V* value = findNode(root, key);
        return value == nullptr ? V() : *value;
    }

    void put(const K& key, const V& value) {
        bool heightFlag;
        addNode(root, key, heightFlag) = value;
    }

    V& operator[](const K& key) {
        bool heightFlag;
        return addNode(root, key, heightFlag);
    }

    void remove(const K& key) { removeNode(root, key); }

    void clear() {
        deleteTree(root);
        root = nullptr;
        entryCount = 0;
    }

    Map& operator=(const Map& src) {
        if (this != &src) {
            Map copy(src);  // built first, so a failed copy leaves this map as it was
            std::swap(root, copy.root);
            std::swap(entryCount, copy.entryCount);
            std::swap(comparator, copy.comparator);
        }
        return *this;
    }

    iterator begin() const { return iterator(this, false); }
    iterator end() const { return iterator(this, true); }

private:
    struct BSTNode {
        K key;
        V value;
        BSTNode* left;
        BSTNode* right;
        int bf;  // height of right subtree minus height of left: -1, 0 or +1 between calls

        // The value is value-initialised (0, false, null, an empty record).
        explicit BSTNode(const K& key) : key(key), value(), left(nullptr), right(nullptr), bf(0) {}
        BSTNode(const K& key, const V& value, int bf)
            : key(key), value(value), left(nullptr), right(nullptr), bf(bf) {}
    };

public:
    // Walks the keys in ascending order. It stays valid while its map is
    // not changed; stepping or reading past the end raises the stack's error.
    class iterator {
    public:
        struct NodeMarker {
            BSTNode* node;
            bool done;  // the node and its left subtree are visited; the walk is in its right subtree
        };

        iterator() : map(nullptr), index(0) {}

        iterator(const Map* map, bool end) : map(map), index(0) {
            if (end || map->entryCount == 0) {
                index = map->entryCount;
            } else {
                stack.push(NodeMarker{map->root, false});
                findLeftmostChild();
            }
        }

        iterator& operator++() {
            BSTNode* node = stack.pop().node;
            if (node->right != nullptr) {
                stack.push(NodeMarker{node, true});
                stack.push(NodeMarker{node->right, false});
                findLeftmostChild();
            } else {
                while (!stack.isEmpty() && stack.peek().done) stack.pop();
            }
            index++;
            return *this;
        }

        K operator*() const { return stack.peek().node->key; }

        bool operator==(const iterator& other) const { return map == other.map && index == other.index; }
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        const Map* map;
        int index;  // how many keys come before the current one
        Stack<NodeMarker> stack;  // the path still to visit; the top is the current node

        void findLeftmostChild() {
            if (stack.isEmpty()) return;
            BSTNode* node = stack.peek().node;
            while (node != nullptr && node->left != nullptr) {
                node = node->left;
                stack.push(NodeMarker{node, false});
            }
        }
    };

private:
    BSTNode* root;
    int entryCount;
    Comparator* comparator;  // owned; never null after construction

    // The least key that does not order before key, or null when every key
    // does: one descent from the root, one comparison per level.
    const K* firstKeyNotBefore(const K& key) const {
        const K* found = nullptr;
        for (BSTNode* node = root; node != nullptr;) {
            if (comparator->lessThan(node->key, key)) {
                node = node->right;
            } else {
                found = &node->key;
                node = node->left;
            }
        }
        return found;
    }

    V* findNode(BSTNode* node, const K& key) const {
        while (node != nullptr) {
            if (comparator->lessThan(key, node->key)) {
                node = node->left;
            } else if (comparator->lessThan(node->key, key)) {
                node = node->right;
            } else {
                return &node->value;
            }
        }
        return nullptr;
    }

    int compareKeys(const K& a, const K& b) const {
        if (comparator->lessThan(a, b)) return -1;
        if (comparator->lessThan(b, a)) return +1;
        return 0;
    }

    // Inserts key below node when absent; heightFlag tells the caller
    // whether the subtree grew taller. Returns the value under key.
    //
    // One comparison per level, as a search for the insertion place needs:
    // the descent goes left while key orders before the node and right
    // otherwise, passing down the last node it went right from (notAfter).
    // At the bottom key is already held exactly when that node does not
    // order before it; then nothing changes on the way back up.
    V& addNode(BSTNode*& node, const K& key, bool& heightFlag, BSTNode* notAfter = nullptr) {
        heightFlag = false;
        if (node == nullptr) {
            if (notAfter != nullptr && !comparator->lessThan(notAfter->key, key)) return notAfter->value;
            node = new BSTNode(key);
            node->value = V();
            heightFlag = true;
            entryCount++;
            return node->value;
        }
        int delta = 0;
        V* value;
        if (comparator->lessThan(key, node->key)) {
            value = &addNode(node->left, key, heightFlag, notAfter);
            if (heightFlag) delta = -1;
        } else {
            value = &addNode(node->right, key, heightFlag, node);
            if (heightFlag) delta = +1;
        }
        updateBF(node, delta);
        heightFlag = (delta != 0 && node->bf != 0);
        return *value;
    }

    // Removes key below node; returns whether the subtree became shorter.
    bool removeNode(BSTNode*& node, const K& key) {
        if (node == nullptr) return false;
        int c = compareKeys(key, node->key);
        if (c == 0) return removeTargetNode(node);
        int delta = 0;
        if (c < 0) {
            if (removeNode(node->left, key)) delta = +1;
        } else {
            if (removeNode(node->right, key)) delta = -1;
        }
        updateBF(node, delta);
        return delta != 0 && node->bf == 0;
    }

    // Removes node itself. With two children it takes over the key and value
    // of the rightmost node of its left subtree, which is removed instead.
    bool removeTargetNode(BSTNode*& node) {
        if (node->left != nullptr && node->right != nullptr) {
            BSTNode* rightmost = node->left;
            while (rightmost->right != nullptr) rightmost = rightmost->right;
            node->key = rightmost->key;
            node->value = std::move(rightmost->value);
            if (!removeNode(node->left, node->key)) return false;
            updateBF(node, +1);
            return node->bf == 0;
        }
        BSTNode* doomed = node;
        node = (node->left != nullptr) ? node->left : node->right;
        delete doomed;
        entryCount--;
        return true;
    }

    void updateBF(BSTNode*& node, int delta) {
        node->bf += delta;
        if (node->bf < -1) {
            fixLeftImbalance(node);
        } else if (node->bf > +1) {
            fixRightImbalance(node);
        }
    }

    // t leans two levels to the left.
    void fixLeftImbalance(BSTNode*& t) {
        BSTNode* child = t->left;
        if (child->bf == +1) {
            int grandBF = child->right->bf;
            rotateLeft(t->left);
            rotateRight(t);
            t->bf = 0;
            t->left->bf = (grandBF == +1) ? -1 : 0;
            t->right->bf = (grandBF == -1) ? +1 : 0;
        } else if (child->bf == 0) {  // only during removal
            rotateRight(t);
            t->bf = +1;
            t->right->bf = -1;
        } else {
            rotateRight(t);
            t->bf = 0;
            t->right->bf = 0;
        }
    }

    // t leans two levels to the right.
    void fixRightImbalance(BSTNode*& t) {
        BSTNode* child = t->right;
        if (child->bf == -1) {
            int grandBF = child->left->bf;
            rotateRight(t->right);
            rotateLeft(t);
            t->bf = 0;
            t->left->bf = (grandBF == +1) ? -1 : 0;
            t->right->bf = (grandBF == -1) ? +1 : 0;
        } else if (child->bf == 0) {  // only during removal
            rotateLeft(t);
            t->bf = -1;
            t->left->bf = +1;
        } else {
            rotateLeft(t);
            t->bf = 0;
            t->left->bf = 0;
        }
    }

    // Rotations leave the balances to their callers.
    static void rotateLeft(BSTNode*& t) {
        BSTNode* child = t->right;
        t->right = child->left;
        child->left = t;
        t = child;
    }

    static void rotateRight(BSTNode*& t) {
        BSTNode* child = t->left;
        t->left = child->right;
        child->right = t;
        t = child;
    }

    // Iterative, so that even a degenerate tree cannot exhaust the call stack.
    static void deleteTree(BSTNode* node) {
        while (node != nullptr) {
            if (node->left != nullptr) {
                BSTNode* left = node->left;  // rotate right to flatten, then walk the spine
                node->left = left->right;
                left->right = node;
                node = left;
            } else {
                BSTNode* right = node->right;
                delete node;
                node = right;
            }
        }
    }

    // A copy with the same shape and balances; a failure part-way frees
    // what was already copied.
    static BSTNode* copyTree(const BSTNode* node) {
        if (node == nullptr) return nullptr;
        std::unique_ptr<BSTNode> copy(new BSTNode(node->key, node->value, node->bf));
        try {
            copy->left = copyTree(node->left);
            copy->right = copyTree(node->right);
        } catch (...) {
            deleteTree(copy->left);
            throw;
        }
        return copy.release();
    }

    void deepCopy(const Map& src) {
        std::unique_ptr<Comparator> order(src.comparator->clone());
        root = copyTree(src.root);
        entryCount = src.entryCount;
        comparator = order.release();
    }

    template <typename T> friend class Set;  // for firstKeyNotBefore
    friend struct CollectionsInspector;  // lets the unit tests check the tree shape
};

#endif // _map_h
