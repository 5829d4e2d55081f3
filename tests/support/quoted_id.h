/*
 * quoted_id.h: the id argument form of an address, as protocol tests
 * expect it in a command line.
 *
 *     EXPECT_EQ("GWindow.clear(" + quotedId(&data) + ")", out.received[0]);
 */
#ifndef _quoted_id_h
#define _quoted_id_h

#include <string>

#include "private/link/commandline.h"

// The id text of the address between double quotes: "\"0x1a2b\"".
inline std::string quotedId(const void* address) {
    return "\"" + idText(address) + "\"";
}

#endif // _quoted_id_h
