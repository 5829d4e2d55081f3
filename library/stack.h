/*
 * stack.h: a last-in, first-out stack on a Vector.
 *
 *     Stack<int> pending;
 *     pending.push(1);
 *     pending.push(2);
 *     int top = pending.pop();   // 2
 *
 * pop and peek on an empty stack raise an ErrorException. Copies are deep.
 */
#ifndef _stack_h
#define _stack_h

#include <utility>

#include "error.h"
#include "vector.h"

template <typename T>
class Stack {
public:
    Stack() {}
    virtual ~Stack() {}

    int size() const { return elements.size(); }
    bool isEmpty() const { return elements.isEmpty(); }

    void push(T value) { elements.add(std::move(value)); }

    // A copy of the top element, which is removed.
    T pop() {
        if (isEmpty()) error("Stack::pop: Attempting to pop an empty stack");
        int top = elements.size() - 1;
        T value = elements.get(top);
        elements.remove(top);
        return value;
    }

    // A copy of the top element, which stays.
    T peek() const {
        if (isEmpty()) error("Stack::peek: Attempting to peek at an empty stack");
        return elements.get(elements.size() - 1);
    }

private:
    Vector<T> elements;  // bottom at index 0, top at the last index
};

#endif // _stack_h
