/*
 * stackingorder.h: the children of a compound in stacking order, kept so
 * that finding or taking out a child costs the same whatever the compound
 * holds. Index 0 is drawn first (bottom-most); a child may be held twice.
 *
 * Each child sits in a numbered slot, slots rising from bottom to top. A
 * child that leaves empties its slot instead of shifting those above it; a
 * count of the filled slots, kept in a Fenwick tree, turns an index in the
 * order into a slot and back in O(log n) steps, and a table from each child
 * to its slots finds it without a scan. Once more than half the slots are
 * empty they are closed up, which keeps the work per change constant on
 * average. Only moving a child to the bottom renumbers every slot at once.
 */
#ifndef _stackingorder_h
#define _stackingorder_h

#include <cstddef>
#include <vector>

class GObject;

// Which slots hold a child: an open-addressed table of (child, slot)
// entries, one per occurrence, kept in one array so that holding a child
// costs no allocation of its own. The pointer is only compared and hashed.
class SlotTable {
public:
    void insert(const GObject* child, int slot);
    int lowestSlot(const GObject* child) const;     // -1 when none
    void erase(const GObject* child, int slot);
    void moveEntry(const GObject* child, int fromSlot, int toSlot);
    void clear(int expected);                       // room for that many entries

private:
    struct Entry {
        const GObject* child = nullptr;   // null: a free place
        int slot = 0;
    };
    std::vector<Entry> entries;           // a power of two long, at most half full
    int used = 0;

    std::size_t home(const GObject* child) const;
    std::size_t find(const GObject* child, int slot) const;
    void grow();
};

class StackingOrder {
public:
    int size() const;

    // The child at index; 0 <= index < size().
    GObject* at(int index) const;

    // The index of child's lowest occurrence, or -1 when it is not held.
    // The pointer is only compared, never followed.
    int indexOf(const GObject* child) const;

    void append(GObject* child);

    // Takes out the child at index (0 <= index < size()) and returns it.
    GObject* removeAt(int index);

    // Takes out every occurrence of child.
    void removeAll(const GObject* child);

    // The children at two indexes change places.
    void exchange(int index, int otherIndex);

    // The child at index goes to the bottom; the others keep their order.
    void moveToBottom(int index);

    // Bottom to top, for walks: every slot, null where it is empty.
    int slotCount() const;
    GObject* inSlot(int slot) const;

private:
    std::vector<GObject*> slots;
    std::vector<int> filledCounts;      // Fenwick tree over the slots, 1-based
    SlotTable slotsOf;
    int filled = 0;

    bool hasGaps() const;
    int slotOf(int index) const;
    int indexOfSlot(int slot) const;
    int filledBefore(int slot) const;
    void changeCount(int slot, int delta);
    void vacate(int slot);
    void closeUpIfSparse();
    void rebuild(std::vector<GObject*> order);
};

#endif // _stackingorder_h
