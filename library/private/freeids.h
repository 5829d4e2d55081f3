/*
 * freeids.h: how the thread layer numbers its thread and lock records.
 * Not for student code.
 *
 * Ids run from 1 to MAX_RECORD_ID and then start again at 1, so they are
 * never 0 (the id of a thread the layer did not start) nor negative (an
 * empty handle); an id still in use is skipped.
 */
#ifndef _freeids_h
#define _freeids_h

const int MAX_RECORD_ID = 0x7FFFFFFE;

inline int advanceRecordId(int id) {
    return id >= MAX_RECORD_ID ? 1 : id + 1;
}

// The first id from next on that the table does not hold; next moves past
// it. The caller guards both.
template <typename Table>
int chooseFreeId(int& next, const Table& table) {
    while (table.containsKey(next)) next = advanceRecordId(next);
    int id = next;
    next = advanceRecordId(next);
    return id;
}

#endif // _freeids_h
