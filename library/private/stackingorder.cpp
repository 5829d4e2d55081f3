/*
 * stackingorder.cpp: slots, the Fenwick tree that counts the filled ones,
 * and the table from each child to its slots.
 */
#include "private/stackingorder.h"

#include <utility>

namespace {

// The lowest set bit of i, so 12 gives 4; entry i of the tree covers that many slots. Zero gives
// 0, which would stall a walk of the tree, so the walks stay above entry 0.
int lowestBit(int i) {
    return i & -i;
}

int highestPowerOfTwoUpTo(int n) {
    int power = 1;
    while (power * 2 <= n) power *= 2;
    return power;
}

}  // namespace

int StackingOrder::size() const {
    return filled;
}

GObject* StackingOrder::at(int index) const {
    return slots[slotOf(index)];
}

int StackingOrder::indexOf(const GObject* child) const {
    // The child's entries need not come in slot order, as exchange rewrites slot numbers in place,
    // so each one is compared.
    auto range = slotsOf.equal_range(child);
    if (range.first == range.second) return -1;
    int lowest = range.first->second;
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second < lowest) lowest = it->second;
    }
    return indexOfSlot(lowest);
}

void StackingOrder::append(GObject* child) {
    if (filledCounts.empty()) filledCounts.push_back(0);    // entry 0 is unused
    int slot = int(slots.size());
    slots.push_back(child);
    // Entry i of the tree counts the filled slots i - lowestBit(i) .. i - 1.
    int i = slot + 1;
    // The new entry is the new child plus the filled slots below it in the entry's span, read from
    // entries already in the tree. With slots A, empty, B and a fourth child coming, i is 4, the
    // span starts at slot 0, and the entry is 1 + 2 - 0 = 3.
    filledCounts.push_back(1 + filledBefore(slot) - filledBefore(i - lowestBit(i)));
    slotsOf.emplace(child, slot);
    filled++;
}

GObject* StackingOrder::removeAt(int index) {
    int slot = slotOf(index);
    GObject* child = slots[slot];
    auto range = slotsOf.equal_range(child);
    for (auto it = range.first; it != range.second; ++it) {
        // A child held twice has two entries, and only the one for this slot may go.
        if (it->second == slot) {
            slotsOf.erase(it);
            break;
        }
    }
    vacate(slot);
    closeUpIfSparse();
    return child;
}

void StackingOrder::removeAll(const GObject* child) {
    auto range = slotsOf.equal_range(child);
    for (auto it = range.first; it != range.second; ++it) vacate(it->second);
    slotsOf.erase(range.first, range.second);
    // Closing up renumbers the slots, so it waits until the loop is done with the old numbers.
    closeUpIfSparse();
}

void StackingOrder::exchange(int index, int otherIndex) {
    int slot = slotOf(index);
    int otherSlot = slotOf(otherIndex);
    if (slots[slot] == slots[otherSlot]) return;
    // The table is changed while slots still tells which child was where. The tree needs no
    // change, since both slots stay filled.
    moveOccurrence(slots[slot], slot, otherSlot);
    moveOccurrence(slots[otherSlot], otherSlot, slot);
    std::swap(slots[slot], slots[otherSlot]);
}

void StackingOrder::moveToBottom(int index) {
    int moved = slotOf(index);
    std::vector<GObject*> order;
    order.reserve(filled);
    order.push_back(slots[moved]);
    for (int slot = 0; slot < slotCount(); slot++) {
        // Compares slots, not pointers, so another occurrence of the same child is kept: A, B, A
        // with index 2 moved becomes A, A, B.
        if (slot != moved && slots[slot] != nullptr) order.push_back(slots[slot]);
    }
    rebuild(std::move(order));
}

int StackingOrder::slotCount() const {
    return int(slots.size());
}

GObject* StackingOrder::inSlot(int slot) const {
    return slots[slot];
}

bool StackingOrder::hasGaps() const {
    return filled != slotCount();
}

// The filled slot with index filled slots below it: a descent of the tree.
int StackingOrder::slotOf(int index) const {
    if (!hasGaps()) return index;
    int n = slotCount();
    int below = 0;
    int remaining = index + 1;
    for (int step = highestPowerOfTwoUpTo(n); step > 0; step /= 2) {
        // A block is skipped only if it holds fewer filled slots than remain to be found, so the
        // descent stops just below the wanted slot. With A, empty, B, C and index 1, remaining is
        // 2: step 4 (count 3) is refused, step 2 (count 1) is taken, step 1 (count 1) is refused,
        // giving slot 2, B.
        if (below + step <= n && filledCounts[below + step] < remaining) {
            below += step;
            remaining -= filledCounts[below];
        }
    }
    return below;
}

int StackingOrder::indexOfSlot(int slot) const {
    return hasGaps() ? filledBefore(slot) : slot;
}

// How many of the slots 0 .. slot - 1 are filled.
int StackingOrder::filledBefore(int slot) const {
    int count = 0;
    for (int i = slot; i > 0; i -= lowestBit(i)) count += filledCounts[i];
    return count;
}

void StackingOrder::changeCount(int slot, int delta) {
    // Climbs through the entries whose span includes the slot: with four slots, slot 2 changes
    // entries 3 and 4.
    for (int i = slot + 1; i < int(filledCounts.size()); i += lowestBit(i)) filledCounts[i] += delta;
}

// Empties a slot whose table entry the caller takes out.
void StackingOrder::vacate(int slot) {
    slots[slot] = nullptr;
    changeCount(slot, -1);
    filled--;
}

void StackingOrder::moveOccurrence(const GObject* child, int fromSlot, int toSlot) {
    auto range = slotsOf.equal_range(child);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == fromSlot) {
            it->second = toSlot;
            return;
        }
    }
}

void StackingOrder::closeUpIfSparse() {
    // With 5 slots, 3 filled stay as they are, while 2 filled leave 3 empty and are closed up.
    if (slotCount() - filled <= filled) return;
    std::vector<GObject*> order;
    order.reserve(filled);
    for (GObject* child : slots) {
        if (child != nullptr) order.push_back(child);
    }
    rebuild(std::move(order));
}

// Every slot filled, in the given order.
void StackingOrder::rebuild(std::vector<GObject*> order) {
    slots = std::move(order);
    int n = slotCount();
    filledCounts.assign(n + 1, 0);
    // With no slot empty, an entry's count equals its span, so the tree is filled in one pass.
    for (int i = 1; i <= n; i++) filledCounts[i] = lowestBit(i);
    slotsOf.clear();
    for (int slot = 0; slot < n; slot++) slotsOf.emplace(slots[slot], slot);
    filled = n;
}
