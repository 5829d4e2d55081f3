/*
 * queue.h: a first-in, first-out queue kept in a ring buffer.
 *
 *     Queue<std::string> lines;
 *     lines.enqueue("first");
 *     lines.enqueue("second");
 *     std::string oldest = lines.dequeue();   // "first"
 *
 * The ring starts with 10 slots and doubles whenever it would otherwise
 * become full. dequeue on an empty queue raises an ErrorException.
 * Copies are deep.
 */
#ifndef _queue_h
#define _queue_h

#include <utility>

#include "error.h"
#include "vector.h"

template <typename T>
class Queue {
public:
    Queue() { clear(); }
    virtual ~Queue() {}

    // Empties the queue and goes back to the initial ring of 10 slots.
    void clear() {
        capacity = INITIAL_CAPACITY;
        buffer = Vector<T>(capacity, T());
        head = 0;
        tail = 0;
        count = 0;
    }

    void enqueue(T value) {
        if (count >= capacity - 1) expandRingBufferCapacity();
        buffer[tail] = std::move(value);
        tail = nextSlot(tail);
        count++;
    }

    // Removes the oldest element and returns a copy of it; the slot keeps
    // its stale copy until a later enqueue overwrites it.
    T dequeue() {
        if (count == 0) error("Queue::dequeue: Attempting to dequeue an empty queue");
        T value = buffer[head];
        head = nextSlot(head);
        count--;
        return value;
    }

    bool isEmpty() const { return count == 0; }

private:
    static constexpr int INITIAL_CAPACITY = 10;

    // Invariants: buffer.size() == capacity; the live elements, oldest
    // first, are in slots head, head + 1, ... (mod capacity); tail is
    // (head + count) mod capacity; count <= capacity - 1 between calls.
    Vector<T> buffer;
    int count;
    int capacity;
    int head;
    int tail;

    // The slot after slot, round the ring. The capacity is 10 times a power
    // of two, so no mask can stand in for the modulus: a comparison spares
    // the division on every step. The wrap comes once a lap, so it is left
    // to a predicted branch; the out-of-line call keeps the compiler from
    // making it a conditional move, which would put the test on the chain
    // from each step to the next.
    int nextSlot(int slot) const {
        if (slot + 1 == capacity) return firstSlot();
        return slot + 1;
    }

    [[gnu::cold, gnu::noinline]] static int firstSlot() {
        return 0;
    }

    // Doubles the ring and puts the waiting elements in slots 0 .. count-1,
    // oldest first; the other slots hold T(). Only the waiting elements are
    // copied, and none when the ring of plain values can grow in place.
    void expandRingBufferCapacity() {
        // The queue changes only once the new ring is complete.
        buffer.regrowRing(head, count, 2 * capacity);
        head = 0;
        tail = count;
        capacity *= 2;
    }

    friend struct CollectionsInspector;  // lets the unit tests read the ring
};

#endif // _queue_h
