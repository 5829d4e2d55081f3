/*
 * stackingorder.cpp: slots, the Fenwick tree that counts the filled ones,
 * and the table from each child to its slots.
 */
#include "private/objects/stackingorder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

int lowestBit(int i) {
    return i & -i;
}

int highestPowerOfTwoUpTo(int n) {
    int power = 1;
    while (power * 2 <= n) power *= 2;
    return power;
}

}  // namespace

// ---- SlotTable ----

void SlotTable::insert(const GObject* child, int slot) {
    if (2 * (used + 1) > int(entries.size())) grow();
    std::size_t mask = entries.size() - 1;
    std::size_t i = home(child);
    while (entries[i].child != nullptr) i = (i + 1) & mask;
    entries[i] = {child, slot};
    used++;
}

int SlotTable::lowestSlot(const GObject* child) const {
    if (entries.empty()) return -1;
    std::size_t mask = entries.size() - 1;
    int lowest = -1;
    for (std::size_t i = home(child); entries[i].child != nullptr; i = (i + 1) & mask) {
        if (entries[i].child == child && (lowest == -1 || entries[i].slot < lowest)) lowest = entries[i].slot;
    }
    return lowest;
}

// Takes the entry out and moves later entries of its run back into the
// gap, so that every entry stays reachable from its home without markers.
void SlotTable::erase(const GObject* child, int slot) {
    std::size_t mask = entries.size() - 1;
    std::size_t gap = find(child, slot);
    for (std::size_t next = (gap + 1) & mask; entries[next].child != nullptr; next = (next + 1) & mask) {
        std::size_t wanted = home(entries[next].child);
        // The entry may fill the gap when its home does not lie after the
        // gap on the way round to where it stands.
        bool homeAfterGap = gap <= next ? (gap < wanted && wanted <= next) : (gap < wanted || wanted <= next);
        if (!homeAfterGap) {
            entries[gap] = entries[next];
            gap = next;
        }
    }
    entries[gap] = Entry();
    used--;
}

void SlotTable::moveEntry(const GObject* child, int fromSlot, int toSlot) {
    entries[find(child, fromSlot)].slot = toSlot;
}

void SlotTable::clear(int expected) {
    std::size_t size = 16;
    while (size < 2 * std::size_t(expected)) size *= 2;
    entries.assign(size, Entry());
    used = 0;
}

std::size_t SlotTable::home(const GObject* child) const {
    // Objects are aligned, so the low bits say little: a multiplicative
    // hash spreads the address and its high bits pick the place.
    std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(child)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(h >> 32) & (entries.size() - 1);
}

// The place of an entry known to be there.
std::size_t SlotTable::find(const GObject* child, int slot) const {
    std::size_t mask = entries.size() - 1;
    std::size_t i = home(child);
    while (entries[i].child != child || entries[i].slot != slot) i = (i + 1) & mask;
    return i;
}

void SlotTable::grow() {
    std::vector<Entry> old = std::move(entries);
    clear(std::max<int>(8, used) * 2);
    for (const Entry& entry : old) {
        if (entry.child != nullptr) insert(entry.child, entry.slot);
    }
}

// ---- StackingOrder ----

int StackingOrder::size() const {
    return filled;
}

GObject* StackingOrder::at(int index) const {
    return slots[slotOf(index)];
}

int StackingOrder::indexOf(const GObject* child) const {
    int lowest = slotsOf.lowestSlot(child);
    return lowest == -1 ? -1 : indexOfSlot(lowest);
}

void StackingOrder::append(GObject* child) {
    if (filledCounts.empty()) filledCounts.push_back(0);    // entry 0 is unused
    int slot = int(slots.size());
    slots.push_back(child);
    // Entry i of the tree counts the filled slots i - lowestBit(i) .. i - 1.
    int i = slot + 1;
    filledCounts.push_back(1 + filledBefore(slot) - filledBefore(i - lowestBit(i)));
    slotsOf.insert(child, slot);
    filled++;
}

GObject* StackingOrder::removeAt(int index) {
    int slot = slotOf(index);
    GObject* child = slots[slot];
    slotsOf.erase(child, slot);
    vacate(slot);
    closeUpIfSparse();
    return child;
}

void StackingOrder::removeAll(const GObject* child) {
    for (int slot = slotsOf.lowestSlot(child); slot != -1; slot = slotsOf.lowestSlot(child)) {
        slotsOf.erase(child, slot);
        vacate(slot);
    }
    closeUpIfSparse();
}

void StackingOrder::exchange(int index, int otherIndex) {
    int slot = slotOf(index);
    int otherSlot = slotOf(otherIndex);
    if (slots[slot] == slots[otherSlot]) return;
    slotsOf.moveEntry(slots[slot], slot, otherSlot);
    slotsOf.moveEntry(slots[otherSlot], otherSlot, slot);
    std::swap(slots[slot], slots[otherSlot]);
}

void StackingOrder::moveToBottom(int index) {
    int moved = slotOf(index);
    std::vector<GObject*> order;
    order.reserve(filled);
    order.push_back(slots[moved]);
    for (int slot = 0; slot < slotCount(); slot++) {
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
    for (int i = slot + 1; i < int(filledCounts.size()); i += lowestBit(i)) filledCounts[i] += delta;
}

// Empties a slot whose table entry the caller takes out.
void StackingOrder::vacate(int slot) {
    slots[slot] = nullptr;
    changeCount(slot, -1);
    filled--;
}

void StackingOrder::closeUpIfSparse() {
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
    for (int i = 1; i <= n; i++) filledCounts[i] = lowestBit(i);
    slotsOf.clear(n);
    for (int slot = 0; slot < n; slot++) slotsOf.insert(slots[slot], slot);
    filled = n;
}
