/*
 * threadrecords.h: a look into the thread layer's table, for tests that
 * check that no thread record outlives both its handles and its thread.
 * Not for student code.
 */
#ifndef _threadrecords_h
#define _threadrecords_h

// How many thread records the thread table holds now.
int countThreadRecords();

#endif // _threadrecords_h
