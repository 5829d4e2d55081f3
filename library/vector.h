/*
 * vector.h: a growable array whose element access checks the index.
 *
 * Indexes run from 0 to size() - 1; get, operator[], insert and remove raise
 * an ErrorException naming the bad index instead of touching memory outside
 * the elements. Copies are deep: changing a copy never changes the original.
 *
 *     Vector<string> names;
 *     names.add("Ada");
 *     for (string name : names) cout << name << endl;
 *
 * Design note: the elements live in one heap array of `capacity` slots, of
 * which the first `count` are in use. The capacity doubles when the array is
 * full (0 -> 1 -> 2 -> 4 ...), so appending is amortised constant time;
 * growth moves elements of plain types (ints, pointers, trivially copyable
 * records) as one block and any other element one by one. A copy is
 * exact-size, and a move hands the array over and leaves the source empty.
 * An iterator holds the vector and an index rather than a pointer into the
 * array, so it survives growth.
 */
#ifndef _vector_h
#define _vector_h

#include <algorithm>
#include <cstddef>
#include <cstdlib>      // malloc, realloc: plain elements grow in place
#include <cstring>      // memcpy: growth moves trivially copyable elements as one block
#include <new>          // bad_alloc
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "error.h"

template <typename ValueType>
class Vector {
public:
    class iterator {
    public:
        iterator(const Vector* container, int index) : container(container), index(index) {
        }

        bool operator==(const iterator& other) const {
            return container == other.container && index == other.index;
        }

        bool operator!=(const iterator& other) const {
            return !(*this == other);
        }

        // No bounds check: the caller walks from begin() to end().
        ValueType& operator*() const {
            return container->elements[index];
        }

        ValueType* operator->() const {
            return &container->elements[index];
        }

        iterator& operator++() {
            ++index;
            return *this;
        }

    private:
        const Vector* container;
        int index;
    };

    Vector() = default;

    // n copies of value, in an array of exactly n slots.
    Vector(int n, ValueType value) {
        if (n < 0) {
            error(negativeSizeMessage(n));
        }
        if (n > 0) {
            elements = newArray(n);
            capacity = n;
            try {
                for (int i = 0; i < n; i++) {
                    elements[i] = value;
                }
            } catch (...) {
                releaseArray();
                throw;
            }
            count = n;
        }
    }

    Vector(const Vector& src) {
        deepCopy(src);
    }

    Vector& operator=(const Vector& src) {
        if (this != &src) {
            Vector copy(src);   // built first, so a failed copy leaves this vector intact
            swapContents(copy);
        }
        return *this;
    }

    // Takes src's array; src is left empty (no array) and ready for reuse.
    Vector(Vector&& src) noexcept {
        swapContents(src);
    }

    Vector& operator=(Vector&& src) noexcept {
        if (this != &src) {
            releaseArray();
            swapContents(src);
        }
        return *this;
    }

    virtual ~Vector() {
        deleteArray(elements);
    }

    int size() const {
        return count;
    }

    bool isEmpty() const {
        return count == 0;
    }

    // insert at count, without the shifting loop that has nothing to move.
    void add(ValueType value) {
        if (count == capacity) {
            expandCapacity();
        }
        elements[count] = std::move(value);
        count++;
    }

    void insert(int index, ValueType value) {
        // Growth comes before the check, so a failed insert on a full vector
        // leaves it with the larger capacity and its elements unchanged.
        if (count == capacity) {
            expandCapacity();
        }
        if (index < 0 || index > count) {
            indexError("Vector::insert: Index of ", index, count);
        }
        for (int i = count; i > index; i--) {
            elements[i] = std::move(elements[i - 1]);
        }
        elements[index] = std::move(value);
        count++;
    }

    // The capacity stays: removing never shrinks the array.
    void remove(int index) {
        if (index < 0 || index >= count) {
            indexError("Vector::remove: Index of ", index, count - 1);
        }
        for (int i = index; i < count - 1; i++) {
            elements[i] = std::move(elements[i + 1]);
        }
        count--;
    }

    const ValueType& get(int index) const {
        if (index < 0 || index >= count) {
            indexError("Vector::get: Index of ", index, count - 1);
        }
        return elements[index];
    }

    ValueType& operator[](int index) {
        checkSelection(index);
        return elements[index];
    }

    const ValueType& operator[](int index) const {
        checkSelection(index);
        return elements[index];
    }

    // Back to the empty state: no array at all.
    void clear() {
        releaseArray();
    }

    iterator begin() const {
        return iterator(this, 0);
    }

    iterator end() const {
        return iterator(this, count);
    }

private:
    // Invariant: elements is null exactly when capacity is 0, and
    // 0 <= count <= capacity. Slots at count and beyond are never read.
    ValueType* elements = nullptr;
    int capacity = 0;
    int count = 0;

    void expandCapacity() {
        resizeArray(capacity == 0 ? 1 : 2 * capacity);
    }

    // Plain elements (trivial types of ordinary alignment: ints, pointers,
    // plain records) live in a block from malloc, whose new slots hold
    // nothing, as an array from new of such a type does; growth hands the
    // block to realloc, which extends it where it lies when it can and
    // otherwise moves it whole. Any other type lives in an array from new.
    static constexpr bool PLAIN_ELEMENTS =
        std::is_trivial<ValueType>::value && alignof(ValueType) <= alignof(std::max_align_t);

    static ValueType* newArray(int n) {
        if constexpr (PLAIN_ELEMENTS) {
            return static_cast<ValueType*>(checkedBlock(std::malloc(sizeof(ValueType) * std::size_t(n))));
        } else {
            return new ValueType[n];
        }
    }

    static void deleteArray(ValueType* array) {
        if constexpr (PLAIN_ELEMENTS) {
            std::free(array);
        } else {
            delete[] array;
        }
    }

    // A failed allocation reaches the caller as it does from new.
    static void* checkedBlock(void* block) {
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return block;
    }

    // The array gets n >= count slots and keeps the elements in theirs; on
    // a failure it is left as it was.
    void resizeArray(int n) {
        if constexpr (PLAIN_ELEMENTS) {
            elements = static_cast<ValueType*>(
                checkedBlock(std::realloc(elements, sizeof(ValueType) * std::size_t(n))));
        } else {
            ValueType* array = new ValueType[n];
            try {
                moveElementsInto(array);
            } catch (...) {
                delete[] array;
                throw;
            }
            delete[] elements;
            elements = array;
        }
        capacity = n;
    }

    // Elements whose bytes are their value go over as one block, as the
    // standard vector moves them; any other type element by element, in
    // index order.
    void moveElementsInto(ValueType* array) {
        if constexpr (std::is_trivially_copyable<ValueType>::value) {
            if (count > 0) {
                std::memcpy(static_cast<void*>(array), elements, sizeof(ValueType) * count);
            }
        } else {
            for (int i = 0; i < count; i++) {
                array[i] = moveIfSafe(elements[i]);
            }
        }
    }

    // Exact-size copy of src; assumes this vector holds no array.
    void deepCopy(const Vector& src) {
        if (src.count == 0) {
            return;
        }
        ValueType* array = newArray(src.count);
        try {
            for (int i = 0; i < src.count; i++) {
                array[i] = src.elements[i];
            }
        } catch (...) {
            deleteArray(array);
            throw;
        }
        elements = array;
        capacity = src.count;
        count = src.count;
    }

    void releaseArray() {
        deleteArray(elements);
        elements = nullptr;
        capacity = 0;
        count = 0;
    }

    void swapContents(Vector& other) {
        std::swap(elements, other.elements);
        std::swap(capacity, other.capacity);
        std::swap(count, other.count);
    }

    // Makes this vector, read as a ring, one of n slots (n >= size()) whose
    // first k slots hold its slots first, first + 1, ... wrapping round past
    // its last slot, and whose other slots are ValueType(). Queue grows its
    // ring this way. Only the k elements are copied, none at all when they
    // already begin at slot 0 and the block can grow where it lies; each
    // slot the copy does not fill gets the filler once. On a failure the
    // vector is left as it was.
    void regrowRing(int first, int k, int n) {
        if (PLAIN_ELEMENTS && first == 0) {
            resizeArray(n);
            std::fill(elements + k, elements + n, ValueType());
            count = n;
            return;
        }
        Vector made;
        made.elements = newArray(n);
        made.capacity = n;  // on a failed assignment, made's destructor releases the array
        int firstRun = std::min(k, count - first);
        ValueType* to = std::copy(elements + first, elements + first + firstRun, made.elements);
        std::copy(elements, elements + (k - firstRun), to);
        std::fill(made.elements + k, made.elements + n, ValueType());
        made.count = n;
        swapContents(made);
    }

    template <typename T> friend class Queue;

    void checkSelection(int index) const {
        if (index < 0 || index >= count) {
            indexError("Vector::operator []: Selection index of ", index, count - 1);
        }
    }

    // Moving during growth only when it cannot throw, so a failed growth
    // leaves the old elements untouched.
    static auto moveIfSafe(ValueType& value)
        -> typename std::conditional<std::is_nothrow_move_assignable<ValueType>::value,
                                     ValueType&&, const ValueType&>::type {
        return std::move(value);
    }

    // Messages are built only on the failure path.
    [[noreturn]] static void indexError(const char* operation, int index, int upperBound) {
        std::ostringstream message;
        message << operation << index << " is outside of valid range of [0.." << upperBound << "]";
        error(message.str());
    }

    static std::string negativeSizeMessage(int n) {
        std::ostringstream message;
        message << "Vector::Vector: Size of " << n << " is negative";
        return message.str();
    }
};

#endif // _vector_h
