/*
 * idtable.h: a table from id texts to the program's objects, so that an
 * event line naming an id can be turned back into the window, timer or
 * event source it names. Not for student code.
 *
 *     IdTable<GWindowData> windows;
 *     windows.enter(data);                       // before the line that introduces the id
 *     GWindowData* named = windows.lookup("0x1a2b");   // null for an id it does not hold
 *     windows.retire(data);                      // when the object goes
 *
 * The key is the id text of the object's address: an object that retires
 * before its memory is reused leaves the id free for the next object there.
 * Each call holds the link lock: threads that create and destroy objects
 * share the tables with the one that reads events.
 */
#ifndef _idtable_h
#define _idtable_h

#include <string>

#include "hashmap.h"
#include "private/link/commandline.h"    // idText: the key of an address
#include "private/link/linklock.h"

template <typename T>
class IdTable {
public:
    // Enters the object under its id, replacing what the id named before.
    void enter(T* object) {
        LinkGuard hold;
        entries.put(idText(object), object);
    }

    // The object the id names, or null when the table holds no such id.
    T* lookup(const std::string& id) const {
        LinkGuard hold;
        return entries.get(id);
    }

    // True when the table holds the object: it was entered and has not
    // retired since.
    bool isLive(const T* object) const {
        return object != nullptr && lookup(idText(object)) == object;
    }

    // Removes the object's entry; nothing when it has none. Never throws:
    // objects retire themselves from their destructors.
    void retire(const T* object) noexcept {
        try {
            LinkGuard hold;
            entries.remove(idText(object));
        } catch (...) {
            // Only an exhausted memory could fail here; the entry then stays.
        }
    }

private:
    HashMap<std::string, T*> entries;
};

#endif // _idtable_h
