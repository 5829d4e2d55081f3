/*
 * hashmap.h: a map from keys to values in separately chained buckets.
 *
 *     HashMap<std::string, std::string> options;
 *     options.put("CPPFONT", "Monospaced-12");
 *     std::string font = options.get("CPPFONT");   // "" when absent
 *
 * A key's bucket comes from hashCode(key), so any key type with a hashCode
 * overload and == works. The table starts with 101 buckets and grows to
 * 2n + 1 buckets when a new key would find more entries than 70 percent of
 * the buckets. An absent key is never an error: get returns the default
 * value and remove does nothing. Copies are deep.
 */
#ifndef _hashmap_h
#define _hashmap_h

#include <cstdint>
#include <utility>

#include "hashcode.h"
#include "vector.h"

template <typename K, typename V>
class HashMap {
public:
    HashMap() : bucketCount(0), entryCount(0) { createBuckets(INITIAL_BUCKET_COUNT); }

    // The copy has the same bucket count and the same order in every chain.
    HashMap(const HashMap& src) : bucketCount(0), entryCount(0) {
        createBuckets(src.bucketCount);
        try {
            for (int b = 0; b < bucketCount; b++) {
                Cell** link = &buckets[b];
                for (const Cell* cell = src.buckets.get(b); cell != nullptr; cell = cell->next) {
                    *link = new Cell{cell->key, cell->value, nullptr};
                    link = &(*link)->next;
                    entryCount++;
                }
            }
        } catch (...) {
            deleteBuckets(buckets);
            throw;
        }
    }

    HashMap& operator=(const HashMap& src) {
        if (this != &src) {
            HashMap copy(src);  // built first, so a failed copy leaves this map as it was
            std::swap(buckets, copy.buckets);
            std::swap(bucketCount, copy.bucketCount);
            std::swap(entryCount, copy.entryCount);
        }
        return *this;
    }

    virtual ~HashMap() { deleteBuckets(buckets); }

    int size() const { return entryCount; }
    bool isEmpty() const { return entryCount == 0; }

    bool containsKey(K key) const { return findCell(bucketOf(key), key) != nullptr; }

    // Adds the key or overwrites its value. Both arguments are the call's
    // own copies, so a value read from this very map stays valid even when
    // the table grows underneath it.
    void put(K key, V value) { valueFor(key) = std::move(value); }

    // The key's value, added first as V() when the key is absent.
    V& operator[](K key) { return valueFor(key); }

    // A copy of the key's value, or V() when the key is absent.
    V get(K key) const {
        const Cell* cell = findCell(bucketOf(key), key);
        return cell == nullptr ? V() : cell->value;
    }

    void remove(K key) {
        int bucket = bucketOf(key);
        Cell* previous;
        Cell* cell = findCell(bucket, key, previous);
        if (cell == nullptr) return;
        if (previous == nullptr) {
            buckets[bucket] = cell->next;
        } else {
            previous->next = cell->next;
        }
        delete cell;
        entryCount--;
    }

private:
    static constexpr int INITIAL_BUCKET_COUNT = 101;
    static constexpr int LOAD_PERCENT = 70;

    // Cells lie scattered in memory, so walks over every bucket ask for the
    // head cell this many buckets ahead and seldom wait for one.
    static constexpr int PREFETCH_DISTANCE = 8;

    struct Cell {
        K key;
        V value;
        Cell* next;  // the next cell of the same chain; null for the last
    };

    // Invariants: buckets.size() == bucketCount >= 1; the cell of key k lies
    // in the chain of bucketOf(k); entryCount is the number of cells.
    Vector<Cell*> buckets;
    int bucketCount;
    int entryCount;

    // The value under key, which is the caller's own copy: a new cell takes
    // it over instead of copying it again.
    V& valueFor(K& key) {
        int bucket = bucketOf(key);
        Cell* cell = findCell(bucket, key);
        if (cell != nullptr) return cell->value;
        if (entryCount > (std::int64_t(bucketCount) * LOAD_PERCENT) / 100.0) {
            expandAndRehash();
            bucket = bucketOf(key);
        }
        cell = new Cell{std::move(key), V(), buckets[bucket]};
        buckets[bucket] = cell;  // a new key always goes to the front of its chain
        entryCount++;
        return cell->value;
    }

    // The hash is cleared of its sign bit first: a char key or a user's
    // hashCode may well be negative.
    int bucketOf(const K& key) const { return (hashCode(key) & HASH_MASK) % bucketCount; }

    Cell* findCell(int bucket, const K& key) const {
        Cell* previous;
        return findCell(bucket, key, previous);
    }

    Cell* findCell(int bucket, const K& key, Cell*& previous) const {
        previous = nullptr;
        Cell* cell = buckets.get(bucket);
        while (cell != nullptr && !(cell->key == key)) {
            previous = cell;
            cell = cell->next;
        }
        return cell;
    }

    // n empty buckets (at least one). The cells of the old heads are not
    // freed here: the callers hold them elsewhere or have none.
    void createBuckets(int n) {
        if (n == 0) n = 1;
        buckets = Vector<Cell*>(n, nullptr);
        bucketCount = n;
        entryCount = 0;
    }

    static void deleteBuckets(Vector<Cell*>& heads) {
        int count = heads.size();
        for (int b = 0; b < count; b++) {
            if (b + PREFETCH_DISTANCE < count) __builtin_prefetch(heads[b + PREFETCH_DISTANCE]);
            Cell* cell = heads[b];
            while (cell != nullptr) {
                Cell* next = cell->next;
                delete cell;
                cell = next;
            }
            heads[b] = nullptr;
        }
    }

    // Grows to 2n + 1 buckets. The old chains are walked bucket by bucket,
    // head to tail, and each cell is moved to the front of its new chain,
    // so two keys that share an old and a new chain swap their order. Both
    // arrays are allocated before any cell moves, so a failed allocation
    // leaves the table as it was; the cells are relinked, not copied.
    void expandAndRehash() {
        Vector<Cell*> oldHeads = buckets;
        int entries = entryCount;
        createBuckets(2 * bucketCount + 1);
        int oldCount = oldHeads.size();
        for (int b = 0; b < oldCount; b++) {
            if (b + PREFETCH_DISTANCE < oldCount) __builtin_prefetch(oldHeads[b + PREFETCH_DISTANCE]);
            Cell* cell = oldHeads[b];
            while (cell != nullptr) {
                Cell* next = cell->next;
                int bucket = bucketOf(cell->key);
                cell->next = buckets[bucket];
                buckets[bucket] = cell;
                cell = next;
            }
        }
        entryCount = entries;
    }

    friend struct CollectionsInspector;  // lets the unit tests read the chains
};

#endif // _hashmap_h
