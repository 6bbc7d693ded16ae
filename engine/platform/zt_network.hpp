// Network connections for scripts: connect, send and receive raw bytes, typed values, strings
// and packed data blocks, with or without waiting. The module keeps no state: every call goes to
// the platform's network operations (zt_driver_network...), which a host hook may supply; the
// console has none, so there every call fails cleanly with 0.
//
// Wire format, no framing and no type tags, least significant byte first: int8 and uint8 take
// 1 byte, int16 and uint16 2, int, float, long and void 4 (a long or a pointer goes as its low
// 32 bits and comes back sign-extended); a string is a 4-byte length L (its characters and the
// terminating zero, 1 to 512) and those L bytes; a data block is the caller's bytes, or their
// packing with method 1 to 5, with no header: both sides agree on its size and method.
//
// Transfers: on a connection whose status is 0 nothing moves and the result is 0. Without wait
// one platform transfer is tried and its result given; with wait it is tried again every 100 ms
// until it is done (the result is then the byte count) or the connection falls (0).
#pragma once

struct zt_tvek;

// Publishes the script functions zt_network_<verb> in the class (class 0: as plug-in
// callbacks). Answers 0.
int zt_network_ginstall(zt_tvek* vekclass);

// Receives a data block of size bytes into buffer. Method 0: the bytes as they come, and the
// transfer's result. Methods 1 to 5: the received bytes must unpack to exactly unpackedsize bytes
// in buffer; the result is size then, else 0. Other methods, sizes of 0 or less and a null
// buffer receive nothing and give 0.
int zt_network_readdata(void* connection, int size, int unpackedsize, void* buffer, int method, int wait);
