/*
 * set.h: an ordered set of values, kept as the keys of a Map.
 *
 *     Set<std::string> seen;
 *     seen.add("b");
 *     seen.add("a");
 *     for (std::string word : seen) cout << word << endl;   // a, then b
 *
 * Elements come out in ascending order of std::less of the element type;
 * adding an element twice keeps one. Copies are deep.
 */
#ifndef _set_h
#define _set_h

#include "map.h"

template <typename T>
class Set {
public:
    Set() {}
    Set(const Set& src) : map(src.map) {}
    virtual ~Set() {}

    int size() const { return map.size(); }
    bool contains(const T& value) const { return map.containsKey(value); }
    void add(const T& value) { map.put(value, true); }
    void clear() { map.clear(); }

    Set& operator=(const Set& src) {
        map = src.map;  // the map ignores assignment to itself
        return *this;
    }

    // Walks the elements in ascending order; every operation is the
    // wrapped map iterator's.
    class iterator {
    public:
        iterator() {}
        explicit iterator(typename Map<T, bool>::iterator it) : mapIterator(it) {}
        iterator& operator++() {
            ++mapIterator;
            return *this;
        }
        T operator*() const { return *mapIterator; }
        bool operator==(const iterator& other) const { return mapIterator == other.mapIterator; }
        bool operator!=(const iterator& other) const { return mapIterator != other.mapIterator; }

    private:
        typename Map<T, bool>::iterator mapIterator;
    };

    iterator begin() const { return iterator(map.begin()); }
    iterator end() const { return iterator(map.end()); }

private:
    Map<T, bool> map;  // every element is a key with the value true

    // The least element that does not order before value, or null.
    const T* firstNotBefore(const T& value) const { return map.firstKeyNotBefore(value); }

    friend class Lexicon;  // its prefix search starts where the prefix would stand
};

#endif // _set_h
